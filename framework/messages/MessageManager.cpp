/*
 * Keeps the message table and the context that placeholders read, then resolves and shows numbered
 * messages. Entries are appended under one mutex, and a later entry with a number overrides an
 * earlier one; throwing snapshots the current errors, then copies and fills the entry under the
 * lock, and only after the lock is released shows the box and decides by kind whether to return an
 * answer or halt.
 */
#include "framework/messages/MessageManager.h"

#include "framework/messages/Halt.h"
#include "framework/messages/ProcedureNames.h"
#include "framework/runtime/Utf8.h"

#include <array>
#include <utility>

namespace vn {
namespace {

constexpr std::size_t kContextWidth = 255;

// Cutting comes before trimming, so blanks left at the end by the cut are removed as well.
std::string contextValue(const std::string& text) {
    return trimRight(cutToWidth(text, kContextWidth));
}

} // namespace

// For a driver error with fileText "X" and fileCode "7" the result is "X (7)"; the runtime's own
// text and code are not used then.
std::string errorTextOf(const ErrorSnapshot& errors) {
    if (errors.code == kFileDriverErrorCode)
        return errors.fileText + " (" + errors.fileCode + ")";
    return errors.text + " (" + std::to_string(errors.code) + ")";
}

std::string fillPlaceholders(const std::string& text, const PlaceholderValues& v,
                             std::size_t limit) {
    // A placeholder that begins with another one's name comes first.
    const std::array<std::pair<const char*, const std::string*>, 10> placeholders = {{
        {"%FileErrorCode", &v.fileErrorCode},
        {"%FileError", &v.fileError},
        {"%File", &v.file},
        {"%ErrorCode", &v.errorCode},
        {"%ErrorText", &v.errorText},
        {"%Error", &v.error},
        {"%Message", &v.message},
        {"%Field", &v.field},
        {"%Procedure", &v.procedure},
        {"%Previous", &v.previous},
    }};
    std::string out;
    std::size_t i = 0;
    // The scan stops once the output reaches the limit, but one inserted value can carry it past,
    // which the final cut removes.
    while (i < text.size() && out.size() < limit) {
        bool replaced = false;
        if (text[i] == '%') {
            const std::string_view rest(text.data() + i, text.size() - i);
            for (const auto& [name, value] : placeholders) {
                const std::string_view placeholder(name);
                // Case is ignored and the first name in list order wins, so "%fileerrorcode"
                // becomes the file error code, not the file name followed by "errorcode".
                if (startsWithIgnoreCase(rest, placeholder)) {
                    out += *value;
                    i += placeholder.size();
                    replaced = true;
                    break;
                }
            }
        }
        // A '%' that starts no known name, such as "%%" or "%Foo", is copied as it stands and the
        // scan moves one character on.
        if (!replaced)
            out += text[i++];
    }
    return cutToWidth(out, limit);
}

MessageManager::MessageManager(UserInterface& ui, Halt& halt) : m_ui(ui), m_halt(halt) {}

void MessageManager::add(const MessageEntry& entry) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
}

void MessageManager::add(const std::vector<MessageEntry>& entries) {
    std::lock_guard lock(m_mutex);
    m_entries.insert(m_entries.end(), entries.begin(), entries.end());
}

bool MessageManager::addPacked(const std::uint8_t* data, std::size_t size) {
    auto entries = unpackMessages(data, size);
    if (!entries)
        return false;
    add(*entries);
    return true;
}

void MessageManager::setFile(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_file = contextValue(name);
}

void MessageManager::setField(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_field = contextValue(name);
}

void MessageManager::setMessageText(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_message = contextValue(text);
}

MessageManager::Found MessageManager::find(int number) const {
    Found found;
    // The entry added last wins; the one before it with the same number is "%Previous".
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->number != number)
            continue;
        // Only the first two matches from the end are used; older entries with the number are
        // never reached.
        if (found.entry == nullptr) {
            found.entry = &*it;
        } else {
            found.previous = &*it;
            break;
        }
    }
    return found;
}

MessageEntry MessageManager::unknownEntry(int number) const {
    return {static_cast<std::uint16_t>(number), KindNotice, "Unknown Message",
            "Message number " + std::to_string(number) + " is not in the message table."};
}

std::string MessageManager::expand(const Found& found, const ErrorSnapshot& errors) const {
    PlaceholderValues values;
    values.fileErrorCode = errors.fileCode;
    values.fileError = errors.fileText;
    values.file = m_file;
    values.errorCode = std::to_string(errors.code);
    values.errorText = errorTextOf(errors);
    values.error = errors.text;
    values.message = m_message;
    values.field = m_field;
    values.procedure = currentProcedure();
    // %Previous takes the overridden entry's raw text, so its own placeholders stay unfilled.
    values.previous = found.previous != nullptr ? found.previous->text : std::string();
    return fillPlaceholders(found.entry->text, values, kWorkingLimit);
}

MessageEntry MessageManager::resolved(int number, const ErrorSnapshot& errors) const {
    // The lock covers lookup and expansion, so the table and the three context strings are read as
    // one set while other threads add entries or set context.
    std::lock_guard lock(m_mutex);
    Found found = find(number);
    // The fallback entry is a local, so found.entry may point at it only until the copy two lines
    // below.
    const MessageEntry unknown = unknownEntry(number);
    if (found.entry == nullptr)
        found.entry = &unknown;
    MessageEntry entry = *found.entry;
    entry.text = expand(found, errors);
    return entry;
}

std::string MessageManager::expandedText(int number, const ErrorSnapshot& errors) const {
    return resolved(number, errors).text;
}

MessageEntry MessageManager::prepared(int number) const {
    // The error context belongs to this throw: captured once, before anything is shown.
    return resolved(number, currentErrors());
}

int MessageManager::throwMessage(int number) {
    // prepared returns a copy and has released the lock, so showing the box never blocks other
    // threads.
    const MessageEntry shown = prepared(number);
    switch (shown.kind) {
    case KindSilent:
        return ResultGoOn;
    // Kinds 1 and 4 both ask Yes/No with Yes as default; No gives ResultDeclined.
    case 1:
    case 4: {
        const Button answer = m_ui.message(
            {shown.title, shown.text, Icon::Question, ButtonYes | ButtonNo, ButtonYes});
        return answer == ButtonYes ? ResultGoOn : ResultDeclined;
    }
    case KindNotice:
        m_ui.message({shown.title, shown.text, Icon::Exclamation, ButtonOk, ButtonOk});
        return ResultNoticed;
    // Kinds 2, 3 and every unlisted value end the program; halt never returns, so no return
    // follows.
    default:
        m_ui.message({shown.title, shown.text + "  Press OK to end this application",
                      Icon::Exclamation, ButtonOk, ButtonOk});
        m_halt.halt(0, shown.title);
    }
}

// The text stays stored as %Message for every later message until it is set again.
int MessageManager::throwWithText(const std::string& text, int number) {
    setMessageText(text);
    return throwMessage(number);
}

int MessageManager::throwFile(int number, const std::string& tableName) {
    setFile(tableName);
    return throwMessage(number);
}

// Resolves like throwMessage but ignores the entry's kind, so even a silent or fatal entry just
// shows its box and returns the button.
Button MessageManager::message(int number, Buttons buttons, Button defaultButton) {
    const MessageEntry shown = prepared(number);
    return m_ui.message({shown.title, shown.text, Icon::Question, buttons, defaultButton});
}

} // namespace vn
