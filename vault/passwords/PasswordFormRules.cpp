/*
 * Holds the password form's checks and value rules that need no widgets: they read and write a
 * Passwords record buffer by field name and format dates and times with picture strings.
 * checkEntryForSave runs the OK checks in a fixed order and writes the confirmation and change
 * stamp into the buffer; missingRequiredEntry and monitorWithoutTitle are smaller, separate
 * checks. The rest derive texts for the form: plain passwords, offered web addresses, the added
 * and last-changed lines, default send texts and the clipboard copy.
 */
#include "vault/passwords/PasswordFormRules.h"

#include "framework/runtime/Picture.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clipboard.h"
#include "framework/storage/RecordBuffer.h"

#include <algorithm>
#include <cctype>

namespace vn {
namespace {

constexpr long kNewEntrySecondsToWait = 2;
constexpr std::size_t kClipboardOverwrite = 512;

std::string textOf(const RecordBuffer& entry, const char* field) {
    return std::string(entry.text(entry.field(field)));
}

// Reads the raw bytes rather than the text, since the field may hold a NUL and trailing blanks
// that plainPasswordText removes.
std::string passwordOf(const RecordBuffer& entry, const char* field) {
    return plainPasswordText(entry.bytes(entry.field(field)));
}

void stamp(RecordBuffer& entry, long today, long timeOfDay) {
    entry.setInteger(entry.field("P_:LASTCHANGEDATE"), today);
    entry.setInteger(entry.field("P_:LASTCHANGETIME"), timeOfDay);
}

EntryProblem error(std::string text, EntryFocus focus) {
    return {"Error", std::move(text), focus};
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char keeps bytes above 127, such as UTF-8 lead bytes, from reaching
    // tolower as negative values; the length is unchanged, so offsets into the lowered copy match
    // the original.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The duplicate message for a key of the form, or nothing for a key the form leaves to the
// access layer.
std::optional<EntryProblem> duplicateProblem(const RecordBuffer& entry, int key) {
    const TableDescription& table = entry.description();
    const std::string lead = "This entry duplicates another already entered.\n";
    if (key == table.keyIndex("P_:KEYSERVICE")) {
        return error(lead + "Service:  " + textOf(entry, "P_:SERVICE") + ".", EntryFocus::Service);
    }
    if (key == table.keyIndex("P_:KEYNAME")) {
        return error(lead + "Name:  " + textOf(entry, "P_:NAME") + ".", EntryFocus::Name);
    }
    if (key == table.keyIndex("P_:KEYURL")) {
        return error(lead + "URL:  " + textOf(entry, "P_:URL") + ".", EntryFocus::Url);
    }
    return std::nullopt;
}

} // namespace

std::optional<EntryProblem> checkEntryForSave(RecordBuffer& entry, PasswordFormVariant variant,
                                              const DuplicateKeyLookup& duplicateKey, long today,
                                              long timeOfDay) {
    const bool monitorProgram = variant == PasswordFormVariant::MonitorProgram;
    // Both plain copies are wiped before any return, so neither outlives the comparison.
    std::string password = passwordOf(entry, "P_:PASSWORD");
    std::string confirmation = passwordOf(entry, "P_:CONFIRMPASSWORD");
    const bool match = password == confirmation;
    wipe(password);
    wipe(confirmation);
    if (!match) {
        return EntryProblem{monitorProgram ? "Cannot Save Changes" : "Error",
                            "Passwords do not match.", EntryFocus::OkButton};
    }
    const int passwordField = entry.field("P_:PASSWORD");
    // Once they match, the raw password bytes overwrite the confirmation, so the fields are
    // byte-equal even where they differed after a NUL or in trailing blanks.
    entry.setBytes(entry.field("P_:CONFIRMPASSWORD"), entry.bytes(passwordField));

    // The monitor program stamps before the service and name checks, so an entry refused there
    // still carries the new date and time; the vault stamps only after every check has passed.
    if (monitorProgram) {
        stamp(entry, today, timeOfDay);
    }
    if (textOf(entry, "P_:SERVICE").empty()) {
        return error("To identify this record, a service must be entered.\n", EntryFocus::Service);
    }
    if (textOf(entry, "P_:NAME").empty()) {
        return error("To identify this record, a name must be entered.\n", EntryFocus::Name);
    }
    if (const int key = duplicateKey(entry); key >= 0) {
        // A key without a message of its own falls through, and the entry is then stamped and
        // passes. Example: the lookup answers the name key's index; the message then quotes the
        // name and sends focus to Name.
        if (auto problem = duplicateProblem(entry, key)) {
            return problem;
        }
    }
    if (!monitorProgram) {
        stamp(entry, today, timeOfDay);
    }
    return std::nullopt;
}

std::optional<EntryProblem> missingRequiredEntry(const RecordBuffer& entry) {
    const std::pair<const char*, const char*> required[] = {{"P_:SERVICE", "Service"},
                                                            {"P_:NAME", "Name"}};
    // Service is checked first, so with both blank only the service is reported.
    for (const auto& [field, prompt] : required) {
        if (textOf(entry, field).empty()) {
            return EntryProblem{
                "Missing Information", "\"" + std::string(prompt) + "\" must be entered.",
                std::string_view(field) == "P_:SERVICE" ? EntryFocus::Service : EntryFocus::Name};
        }
    }
    return std::nullopt;
}

std::optional<EntryProblem> monitorWithoutTitle(const RecordBuffer& entry) {
    // Zero in P_:MONITOR means the entry is not watched; either that or a nonblank title passes.
    if (entry.integer(entry.field("P_:MONITOR")) == 0 ||
        !textOf(entry, "P_:WINDOWTITLETOLOCATE").empty()) {
        return std::nullopt;
    }
    return EntryProblem{"Information Required",
                        "If you check the Monitor checkbox, you must enter a Window Title.",
                        EntryFocus::WindowTitle};
}

std::string plainPasswordText(std::string_view field) {
    // find answers npos when there is no NUL and min then keeps the whole field; e.g. "ab  \0zz"
    // gives "ab".
    field = field.substr(0, std::min(field.size(), field.find('\0')));
    return std::string(withoutTrailingBlanks(field));
}

std::string webAddressIn(std::string_view text) {
    const std::string lower = lowerAscii(text);
    std::size_t start = lower.find("http:");
    if (start == std::string::npos) {
        start = lower.find("www.");
    }
    if (start == std::string::npos) {
        return {};
    }
    std::string_view address = text.substr(start);
    // A blank ends the address, and so does any other white space: a line break on the
    // clipboard must not end up inside a one-line field.
    const auto end = std::find_if(address.begin(), address.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '"';
    });
    return std::string(address.substr(0, static_cast<std::size_t>(end - address.begin())));
}

std::string offeredUrl(const std::vector<std::string>& windowTitles,
                       std::string_view clipboardText) {
    // Titles are tried in the list's order; the clipboard is looked at only when none of them
    // offers an address.
    for (const std::string& title : windowTitles) {
        if (std::string address = webAddressIn(title); !address.empty()) {
            return address;
        }
    }
    return webAddressIn(clipboardText);
}

std::string addedNote(long today, long timeOfDay) {
    // trimRight and trim drop the blanks the pictures leave; two blanks separate date and time
    // here, one in lastChangedLine.
    return "Added " + trimRight(formatDate("@d4", today)) + "  " +
           trim(formatTime("@t3", timeOfDay));
}

void setNewEntryDefaults(RecordBuffer& entry, std::string_view user, long today, long timeOfDay) {
    // User, notes and wait are overwritten whatever the record held.
    entry.setText(entry.field("P_:USER"), user);
    entry.setText(entry.field("P_:MORENOTES"), addedNote(today, timeOfDay));
    entry.setInteger(entry.field("P_:SECONDSTOWAIT"), kNewEntrySecondsToWait);
}

void setDefaultSendText(RecordBuffer& entry) {
    const int paste = entry.field("P_:PASTE");
    // Only a blank send text is replaced; e.g. "[Name][Enter]" stays.
    if (entry.text(paste).empty()) {
        entry.setText(paste, kDefaultSendText);
    }
}

const std::vector<std::string>& defaultFavourites() {
    // Built once on the first call and kept; its first entry equals kDefaultSendText.
    static const std::vector<std::string> favourites = {
        "[Name][Tab][Password][Enter]",
        "[Name][Tab]",
        "[Password][Enter]",
        "[URL][Tab]",
        "[Service][Enter][Password][Enter]",
        "[Name][Enter][Password][Enter]",
        "[Notes][Tab]",
        "[Password][Tab]",
    };
    return favourites;
}

void copyToClipboard(Clipboard& clipboard, std::string_view text, bool secret) {
    // secret goes with both calls, so the blank text is handled as the password itself would be.
    clipboard.setText(std::string(kClipboardOverwrite, ' '), secret);
    clipboard.setText(trimRight(text), secret);
}

std::string lastChangedLine(const RecordBuffer& entry) {
    const long day = static_cast<long>(entry.integer(entry.field("P_:LASTCHANGEDATE")));
    // A zero date means no change is recorded; the time is not read then.
    if (day == 0) {
        return {};
    }
    const long time = static_cast<long>(entry.integer(entry.field("P_:LASTCHANGETIME")));
    return "Last changed " + trimRight(formatDate("@d4", day)) + " " +
           trim(formatTime("@t3", time));
}

} // namespace vn
