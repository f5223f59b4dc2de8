/*
 * Reads and writes favourites as ScriptPaste records on the paste key. loadFavourites and
 * addDefaultFavouritesOnce set a range on that key and walk it with next(); addToDefaults fills
 * the record buffer and fetches on the same key to find a stored copy before asking.
 * storeFavourite primes a fresh record and inserts it. Every function works through the file
 * manager's single record buffer, so each call overwrites what the buffer held.
 */
#include "vault/passwords/PasswordFormFavourites.h"

#include "framework/files/FileManager.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/UserInterface.h"
#include "vault/passwords/PasswordFormRules.h"

namespace vn {
namespace {

constexpr const char* kPasteField = "SP_:PASTE";
constexpr const char* kPasteKey = "SP_:KEYPASTE";
constexpr const char* kTitle = "Add to Defaults";

int pasteKey(FileManager& scriptPaste) {
    return scriptPaste.description().keyIndex(kPasteKey);
}

bool storeFavourite(FileManager& scriptPaste, std::string_view text) {
    if (scriptPaste.prime() != FileLevel::Ok) {
        return false;
    }
    RecordBuffer& record = scriptPaste.record();
    record.setText(record.field(kPasteField), text);
    return scriptPaste.insert() == FileLevel::Ok;
}

} // namespace

std::vector<std::string> loadFavourites(FileManager& scriptPaste) {
    std::vector<std::string> favourites;
    if (scriptPaste.setRange(pasteKey(scriptPaste)) != FileLevel::Ok) {
        return favourites;
    }
    RecordBuffer& record = scriptPaste.record();
    // next() fills the shared record buffer, which is why the field is read from record after each
    // step.
    while (scriptPaste.next() == FileLevel::Ok) {
        favourites.emplace_back(record.text(record.field(kPasteField)));
    }
    return favourites;
}

bool addDefaultFavouritesOnce(FileManager& scriptPaste) {
    // A range that cannot be set, or one that yields a first record, both answer false: defaults
    // go only into a table with no favourites.
    if (scriptPaste.setRange(pasteKey(scriptPaste)) != FileLevel::Ok ||
        scriptPaste.next() == FileLevel::Ok) {
        return false;
    }
    for (const std::string& favourite : defaultFavourites()) {
        // Stops at the first refused insert, keeping those already stored; the next call then
        // finds a record and adds no more.
        if (!storeFavourite(scriptPaste, favourite)) {
            return false;
        }
    }
    return true;
}

AddToDefaults addToDefaults(FileManager& scriptPaste, UserInterface& ui,
                            std::string_view sendText) {
    const std::string text = trimRight(sendText);
    if (text.empty()) {
        return AddToDefaults::NothingToAdd;
    }
    RecordBuffer& record = scriptPaste.record();
    // Cleared first so only the trimmed send text is set when fetch looks it up on the paste key.
    record.clear();
    record.setText(record.field(kPasteField), text);
    if (scriptPaste.fetch(pasteKey(scriptPaste)) == FileLevel::Ok) {
        ui.message({kTitle, "This text is already in the list of defaults.", Icon::Information,
                    ButtonOk, ButtonOk});
        return AddToDefaults::AlreadyStored;
    }
    if (ui.message({kTitle, "Add current \"Send Text\" contents to list of defaults?",
                    Icon::Question, ButtonYes | ButtonNo, ButtonYes}) != ButtonYes) {
        return AddToDefaults::Declined;
    }
    // Failed comes when storeFavourite gave up at prime or at insert.
    return storeFavourite(scriptPaste, text) ? AddToDefaults::Added : AddToDefaults::Failed;
}

} // namespace vn
