#pragma once

#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/FileKey.h"

#include <memory>
#include <string>
#include <vector>

namespace vn {
class SqlCipherConnection;
}

namespace vn::backup {

// Opens the record file at path with the first of keys that fits, for writing where allowed (a
// transaction a stopped program left half done is then rolled back first). A file under an
// earlier key keeps it.
FileStatus openRecordFile(const std::string& path, const std::vector<FileKey>& keys,
                          std::shared_ptr<SqlCipherConnection>& connection);
bool isWrongKey(const FileStatus& status);

struct SnapshotResult {
    bool ok = false;
    std::string error; // for the person, naming the file
};

// Copies the record file source into the new file target (mode 0600) through the database
// library's online backup, from one read transaction: the copy is the file as one committed
// state, whatever other processes write meanwhile, and is encrypted with the original's key.
// The first of keys that opens source is used; writers are waited for up to busySeconds. The
// copy is checked page by page before it counts.
SnapshotResult snapshotDatabase(const std::string& source, const std::string& target,
                                const std::vector<FileKey>& keys, int busySeconds);

// Opens path with the first of keys that fits and runs the library's integrity check. Blank
// when the file is sound; otherwise what is wrong.
std::string checkDatabase(const std::string& path, const std::vector<FileKey>& keys);

} // namespace vn::backup
