#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vn {

class FileManager;
class UserInterface;

// The send-text favourites of the password form, kept in the ScriptPaste table. Each call
// works through the table's file manager and its record buffer; the table must be open on the
// calling thread.

// Every stored favourite, in key order.
std::vector<std::string> loadFavourites(FileManager& scriptPaste);

// Stores the default favourites when none is stored yet; true when it added them.
bool addDefaultFavouritesOnce(FileManager& scriptPaste);

enum class AddToDefaults {
    NothingToAdd,  // the send text is blank
    AlreadyStored, // told so
    Declined,      // the person answered No
    Failed,        // the access layer refused the record (and said why)
    Added,
};

// "Add to Defaults": asks, then stores the send text as a favourite.
AddToDefaults addToDefaults(FileManager& scriptPaste, UserInterface& ui, std::string_view sendText);

} // namespace vn
