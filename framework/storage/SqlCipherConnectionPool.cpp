/*
 * Reuses an open connection whose canonical path, mode and key match, and otherwise opens one and
 * records it. The map holds weak pointers, so the lookup erases entries whose connection has
 * closed. The lock spans lookup, open and insert, so callers of one pool asking for the same file,
 * mode and key get one connection.
 */
#include "framework/storage/SqlCipherConnectionPool.h"

#include <filesystem>
#include <system_error>

namespace vn {
namespace {

// One spelling per file, so that "VN_DATA.TPS" and "./VN_DATA.TPS" share a connection.
std::string canonicalPath(const std::string& file) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(file, error);
    if (error) {
        return file;
    }
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    // weakly_canonical resolves the existing part of the path and keeps the rest, so a file not
    // yet created still gets a single spelling; on failure the lexical form is used.
    return error ? path.lexically_normal().string() : canonical.string();
}

} // namespace

FileStatus SqlCipherConnectionPool::acquire(const std::string& file, bool readOnly, bool create,
                                            const FileKey& key,
                                            std::shared_ptr<SqlCipherConnection>& connection) {
    const std::string path = canonicalPath(file);
    std::lock_guard lock(mutex_);
    auto [first, last] = open_.equal_range(path);
    for (auto it = first; it != last;) {
        std::shared_ptr<SqlCipherConnection> existing = it->second.lock();
        if (!existing) {
            it = open_.erase(it);
            continue;
        }
        if (existing->readOnly() == readOnly && existing->key().sameAs(key)) {
            connection = std::move(existing);
            return {};
        }
        ++it;
    }
    FileStatus status = SqlCipherConnection::open(path, readOnly, create, key, connection);
    if (status.code == file_code::kOk) {
        open_.emplace(path, connection);
    }
    return status;
}

} // namespace vn
