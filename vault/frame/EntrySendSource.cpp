/*
 * Turns a password entry held in a record buffer into the SendSource a send works from. The
 * window, text and timing settings are copied into owned strings and numbers. The fields block
 * keeps views into the buffer.
 */
#include "vault/frame/EntrySendSource.h"

#include "framework/runtime/Utf8.h"
#include "framework/storage/RecordBuffer.h"

#include <algorithm>

namespace vn {

std::string_view plainPassword(std::span<const char> field) {
    std::string_view text(field.data(), field.size());
    // find gives npos when the field has no NUL, so min keeps the whole field; a field holding a,
    // b, NUL, NUL becomes "ab" before trailing blanks are dropped.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    return withoutTrailingBlanks(text);
}

SendSource sendSourceOf(const RecordBuffer& entry, const std::string& user) {
    auto text = [&entry](const char* field) {
        return entry.text(entry.field(field));
    };
    auto number = [&entry](const char* field) {
        return static_cast<long>(entry.integer(entry.field(field)));
    };
    SendSource source;
    source.windowTitle = std::string(text("P_:WINDOWTITLETOLOCATE"));
    source.windowContents = std::string(text("P_:WINDOWCONTENTS"));
    source.sendText = std::string(text("P_:PASTE"));
    source.user = user;
    source.service = std::string(text("P_:SERVICE"));
    source.secondsToWait = number("P_:SECONDSTOWAIT");
    source.doNotRepeatSeconds = number("P_:DONOTREPEATSECONDS");
    source.directSend = number("P_:DIRECTSEND") != 0;
    source.recordId = entry.integer(entry.field("P_:ID"));
    // The password is read as raw bytes rather than as text, so the cut at its first NUL in
    // plainPassword is what ends it.
    source.fields.password = plainPassword(entry.bytes(entry.field("P_:PASSWORD")));
    source.fields.name = text("P_:NAME");
    source.fields.url = text("P_:URL");
    source.fields.service = text("P_:SERVICE");
    source.fields.notes = text("P_:NOTES");
    source.fields.moreNotes = text("P_:MORENOTES");
    return source;
}

} // namespace vn
