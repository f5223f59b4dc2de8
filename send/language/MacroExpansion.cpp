#include "send/language/MacroExpansion.h"

#include "send/language/TextScan.h"

#include <array>

namespace vn {
namespace {

constexpr std::array<SendMacro, 6> kMacros{{
    {"[PASSWORD]", &SendFields::password},
    {"[NAME]", &SendFields::name},
    {"[URL]", &SendFields::url},
    {"[SERVICE]", &SendFields::service},
    {"[NOTES]", &SendFields::notes},
    {"[MORENOTES]", &SendFields::moreNotes},
}};

// Case-insensitive search in place, so that no upper-case copy of the buffer (which may hold
// a password by now) is ever made.
std::size_t findUpper(std::string_view text, std::string_view upperNeedle, std::size_t from) {
    if (upperNeedle.size() > text.size())
        return std::string_view::npos;
    for (std::size_t pos = from; pos + upperNeedle.size() <= text.size(); ++pos) {
        if (startsWithUpper(text.substr(pos), upperNeedle))
            return pos;
    }
    return std::string_view::npos;
}

void cutToLimit(std::string& buffer) {
    buffer.resize(utf8PrefixLength(buffer, kPushTextLimit));
}

void replaceAll(std::string& buffer, const SendMacro& macro, std::string_view value) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t pos = findUpper(buffer, macro.text, from);
        if (pos == std::string::npos)
            return;
        const std::size_t room = kPushTextLimit - pos;
        if (value.size() >= room) {
            // The value fills the buffer: whatever followed the macro is lost.
            buffer.resize(pos);
            buffer.append(value.substr(0, utf8PrefixLength(value, room)));
            return;
        }
        buffer.replace(pos, macro.text.size(), value);
        cutToLimit(buffer);
        // Search on after the value, so that a value holding its own macro cannot loop.
        from = pos + value.size();
    }
}

} // namespace

std::span<const SendMacro> sendMacros() {
    return kMacros;
}

std::string expandMacros(std::string_view sendText, const SendFields& fields) {
    std::string buffer;
    // Room for the largest intermediate state, so that the buffer is never reallocated and
    // leaves no stray copies of a password behind in freed memory.
    buffer.reserve(2 * kPushTextLimit + 1);
    buffer.assign(sendText.substr(0, utf8PrefixLength(sendText, kPushTextLimit)));

    for (const SendMacro& macro : kMacros)
        replaceAll(buffer, macro, withoutTrailingBlanks(fields.*macro.field));

    buffer.resize(withoutTrailingBlanks(buffer).size());
    return buffer;
}

} // namespace vn
