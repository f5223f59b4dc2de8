/*
 * Supplies the built-in message entries and converts entry lists to and from a compact byte form.
 * The table is built on the first call and returned by reference; packMessages writes counts and
 * numbers low byte first with one length byte per string, and unpackMessages reads that form back,
 * rejecting input that ends early or has bytes left over.
 */
#include "framework/messages/MessageTable.h"

namespace vn {

const std::vector<MessageEntry>& standardMessages() {
    // Each row is number, kind, title, text; kinds follow MessageKind, so 1 asks Yes/No, 2 and 3
    // end the program, and 5 shows OK. Placeholders stay in the texts and are filled only when a
    // message is thrown.
    static const std::vector<MessageEntry> table = {
        {1, 5, "Record Retrieval Error",
         "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to "
         "previous window."},
        {2, 5, "Access Denied", "Could not get write access to %File so trying read-only."},
        {3, 1, "Record Added",
         "This record has been added to the file. Do you want to add another record?"},
        {4, 5, "Record Insert Error",
         "An error was experienced during the creation of a record. Error: %ErrorText."},
        {5, 5, "Add New Record?", "Record match not found, do you wish to add a new one?"},
        {6, 5, "Record Was Not Updated", "This record was changed by another station."},
        {7, 5, "Record Was Not Updated",
         "This record was changed by another station. Those changes will now be displayed. Use "
         "the Ditto Button or Ctrl+' to recall your changes."},
        {8, 1, "Changes will be lost!", "Are you sure you want to cancel?"},
        {9, 1, "Confirm Delete", "Are you sure you want to delete the highlighted record?"},
        {10, 3, "File Creation Error", "Error: (%ErrorText) creating %File."},
        {11, 5, "Record was not deleted",
         "An error (%ErrorText) was experienced when deleting a record from the %File file."},
        {12, 5, "Invalid Request", "This form cannot be used to delete a record"},
        {13, 5, "Duplicate Key Error",
         "Adding this record creates a duplicate entry for the key: %Message"},
        {14, 5, "Field contents error", "The value of %Field must be found in the %Message file."},
        {15, 5, "Value Error", "The value of %Field must be in the list : %Message."},
        {16, 5, "Range Error", "The value of %Field must be between %Message."},
        {17, 5, "Range Error", "The value of %Field must be lower than %Message."},
        {18, 5, "Range Error", "The value of %Field must be higher than %Message."},
        {19, 5, "File Load Error", "%File File Load Error.  Error: %ErrorText."},
        {20, 5, "Invalid Request", "This form cannot be used to insert a record"},
        {21, 5, "Transaction cancelled",
         "Error: (%ErrorText) attempting to frame the transaction on %File."},
        {22, 5, "No Records", "There are no records available to process."},
        {23, 3, "File Access Error", "File (%File) could not be opened.  Error: %ErrorText."},
        {24, 5, "Procedure not defined", "The Procedure %Message has not been defined."},
        {25, 5, "Record was not updated",
         "An error (%ErrorText) was experienced when making changes to the %File file."},
        {26, 3, "Key was not built", "Error: (%ErrorText) repairing key for %File."},
        {27, 5, "Invalid Key", "%File key file is invalid. Key must be rebuilt."},
        {28, 5, "Record not read",
         "A record held by another station was encountered reading from the %File file."},
        {30, 5, "Referential Integrity Delete Error",
         "This record is referenced from the file %File. This record cannot be deleted while "
         "these references exist."},
        {31, 5, "Referential Integrity Update Error",
         "This record is referenced from the file %File. Linking field(s) have been restricted "
         "from change and have been reset to original values."},
        {32, 1, "Auto Increment Error",
         "Attempts to automatically number this record have failed.  Error: %ErrorText. Try "
         "Again?"},
        {33, 1, "Record Delete Error",
         "An error was experienced deleting this record. Do you want to try to delete it again?"},
        {34, 1, "Record Update Error",
         "An error was experienced changing this record. Do you want to try to save again?"},
        {35, 1, "Save Record", "Do you want to save the changes to this record?"},
        {36, 1, "Beginning of File Error",
         "The beginning of the file was encountered. Do you want to start again from the end of "
         "the file?"},
        {37, 1, "End of File Error",
         "The end of the file was encountered. Do you want to start again from the beginning?"},
        {38, 5, "Invalid Request", "This form cannot be used to update a record"},
        {39, 2, "File Usage Error", "Attempt to use file (%File) before it was opened"},
        {40, 5, "View Open Error",
         "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits "
         "ignored."},
        {41, 5, "Unsupported QBE Column",
         "The saved QBE column, %Field is not supported. It will be dropped from the query."},
    };
    // Callers share this one static table; the language makes sure only one thread builds it.
    return table;
}

std::vector<std::uint8_t> packMessages(const std::vector<MessageEntry>& entries) {
    std::vector<std::uint8_t> out;
    // The count is written low byte first, so 300 entries become the bytes 0x2C, 0x01.
    const auto count = static_cast<std::uint16_t>(entries.size());
    out.push_back(static_cast<std::uint8_t>(count & 0xFF));
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    auto putText = [&out](const std::string& text) {
        // Each string is cut to 255 bytes so its length fits in one byte; a longer title or text
        // unpacks shorter than it was packed.
        const std::size_t length = text.size() < 255 ? text.size() : 255;
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    };
    for (const MessageEntry& e : entries) {
        // Same low-byte-first order as the count: message 35 packs as 0x23, 0x00.
        out.push_back(static_cast<std::uint8_t>(e.number & 0xFF));
        out.push_back(static_cast<std::uint8_t>(e.number >> 8));
        // The kind byte is written as it is, so a kind outside MessageKind survives the round trip
        // and is treated as fatal when thrown.
        out.push_back(e.kind);
        putText(e.title);
        putText(e.text);
    }
    return out;
}

std::optional<std::vector<MessageEntry>> unpackMessages(const std::uint8_t* data,
                                                        std::size_t size) {
    std::size_t pos = 0;
    // Hands out the next n bytes or null; pos never passes size, so size - pos cannot wrap, and a
    // failed take leaves pos unchanged.
    auto take = [&](std::size_t n) -> const std::uint8_t* {
        if (size - pos < n)
            return nullptr;
        const std::uint8_t* at = data + pos;
        pos += n;
        return at;
    };
    auto takeText = [&](std::string& text) {
        const std::uint8_t* length = take(1);
        if (length == nullptr)
            return false;
        // A zero length byte gives an empty string, since take(0) succeeds even at the very end of
        // the data.
        const std::uint8_t* bytes = take(*length);
        if (bytes == nullptr)
            return false;
        text.assign(reinterpret_cast<const char*>(bytes), *length);
        return true;
    };
    const std::uint8_t* head = take(2);
    if (head == nullptr)
        return std::nullopt;
    // Bytes 1, 0, 3, 0, 5, 2, 'H', 'i', 0 give count 1 and one entry with number 3, kind 5, title
    // "Hi" and empty text, using all nine bytes.
    const unsigned count = head[0] | (head[1] << 8);
    std::vector<MessageEntry> entries;
    for (unsigned i = 0; i < count; ++i) {
        MessageEntry e;
        const std::uint8_t* fixed = take(3);
        // A cut inside any entry discards the entries read so far; the caller gets nothing rather
        // than a partial list.
        if (fixed == nullptr)
            return std::nullopt;
        e.number = static_cast<std::uint16_t>(fixed[0] | (fixed[1] << 8));
        e.kind = fixed[2];
        if (!takeText(e.title) || !takeText(e.text))
            return std::nullopt;
        entries.push_back(std::move(e));
    }
    // Bytes left after the declared count make the whole data invalid, so a count that is too low
    // is caught as well.
    if (pos != size)
        return std::nullopt;
    return entries;
}

} // namespace vn
