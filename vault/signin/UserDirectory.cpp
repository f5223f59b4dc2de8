/*
 * Reads and seeds the Users table through a FileManager whose record buffer is shared with
 * callers. readNames walks the table through a key, either the name key or kStoredOrder. It copies
 * the buffer before the walk and restores it afterwards, so listing never disturbs a loaded user.
 * load, by contrast, replaces the buffer with the fetched user or clears it.
 */
#include "vault/signin/UserDirectory.h"

#include "framework/files/FileManager.h"
#include "vault/signin/UserPasswords.h"

namespace vn::user_directory {
namespace {

// Key value that namesInStoredOrder passes to setRange in place of a real key index.
constexpr int kStoredOrder = -1;

int nameKey(FileManager& users) {
    return users.description().keyIndex("U_:KEYNAME");
}

// Reads up to limit names through the given key, then puts the record buffer back.
std::vector<std::string> readNames(FileManager& users, int key, std::size_t limit) {
    RecordBuffer& record = users.record();
    const RecordBuffer kept = record;
    std::vector<std::string> names;
    if (users.setRange(key) == FileLevel::Ok) {
        const int name = record.field("U_:NAME");
        while (names.size() < limit && users.next() == FileLevel::Ok) {
            names.emplace_back(record.text(name));
        }
    }
    record = kept;
    return names;
}

} // namespace

FileLevel ensureFirstUser(FileManager& users) {
    // Reading a single name is enough to tell that the table is not empty.
    if (!readNames(users, nameKey(users), 1).empty()) {
        return FileLevel::Ok;
    }
    if (const FileLevel primed = users.prime(); primed != FileLevel::Ok) {
        return primed;
    }
    RecordBuffer& record = users.record();
    record.setText(record.field("U_:NAME"), kFirstUserName);
    // The first user is stored with the no-password text, so it passes the security check without
    // a prompt.
    storePassword(record, kNoPassword);
    const FileLevel inserted = users.insert();
    // The buffer is cleared whether or not the insert succeeded.
    record.clear();
    return inserted;
}

std::vector<std::string> namesInOrder(FileManager& users) {
    // size_t(-1) is the largest size, so the limit never stops the walk.
    return readNames(users, nameKey(users), static_cast<std::size_t>(-1));
}

std::vector<std::string> namesInStoredOrder(FileManager& users, std::size_t limit) {
    return readNames(users, kStoredOrder, limit);
}

std::size_t count(FileManager& users) {
    return namesInOrder(users).size();
}

bool load(FileManager& users, const std::string& name, bool forChange) {
    RecordBuffer& record = users.record();
    record.clear();
    record.setText(record.field("U_:NAME"), name);
    // Only the name field is set before the fetch by name key. On failure the buffer is cleared so
    // that no partial record remains.
    if (users.fetch(nameKey(users), forChange) == FileLevel::Ok) {
        return true;
    }
    record.clear();
    return false;
}

} // namespace vn::user_directory
