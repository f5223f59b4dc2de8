#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

class Clipboard;
class RecordBuffer;

// The vault's own form, or the smaller one of the monitor program.
enum class PasswordFormVariant { Vault, MonitorProgram };

// Where the focus goes after a refused check.
enum class EntryFocus { None, OkButton, Service, Name, Url, WindowTitle };

struct EntryProblem {
    std::string title;
    std::string text;
    EntryFocus focus = EntryFocus::None;
    bool operator==(const EntryProblem&) const = default;
};

// The unique key another stored entry already holds with the values of this one (its index in
// the table's description), -1 when none. The record being changed never counts.
using DuplicateKeyLookup = std::function<int(const RecordBuffer&)>;

// The checks of OK, in order, up to the duplicate keys, with the change stamp where the
// variant puts it. On success the confirmation holds the password and the record is stamped
// with today and now.
std::optional<EntryProblem> checkEntryForSave(RecordBuffer& entry, PasswordFormVariant variant,
                                              const DuplicateKeyLookup& duplicateKey, long today,
                                              long timeOfDay);

// The last check before encryption: the required service and name.
std::optional<EntryProblem> missingRequiredEntry(const RecordBuffer& entry);

// The window title checked when it is left: a monitored entry needs one.
std::optional<EntryProblem> monitorWithoutTitle(const RecordBuffer& entry);

// A password field as plain text: up to its first NUL, without trailing blanks.
std::string plainPasswordText(std::string_view field);

// The web address a text offers: from "http:" (or else "www.") on, up to the first blank,
// control character or double quote. Empty when there is none.
std::string webAddressIn(std::string_view text);
// The first address any window title offers, else the one on the clipboard.
std::string offeredUrl(const std::vector<std::string>& windowTitles,
                       std::string_view clipboardText);

// "Added December 13, 2026  10:30AM", the note a new entry starts with.
std::string addedNote(long today, long timeOfDay);
// What a fresh entry starts with: the owner, the added note and two seconds' wait.
void setNewEntryDefaults(RecordBuffer& entry, std::string_view user, long today, long timeOfDay);
inline constexpr std::string_view kDefaultSendText = "[Name][Tab][Password][Enter]";
// Fills a blank send text with the default.
void setDefaultSendText(RecordBuffer& entry);
// The send texts offered when no favourite is stored yet, in order.
const std::vector<std::string>& defaultFavourites();

// A copy button: 512 blanks first, so that whatever was on the clipboard is overwritten before
// it is replaced, then the right-trimmed text. Passwords go as secrets.
void copyToClipboard(Clipboard& clipboard, std::string_view text, bool secret);

// "Last changed December 13, 2026 10:30AM"; empty while the entry has no change date.
std::string lastChangedLine(const RecordBuffer& entry);

} // namespace vn
