#pragma once

#include "framework/storage/SqlCipherConnection.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vn {

// Hands out one connection per database file, mode and key, so that the tables of one file share
// it (and so one transaction). Connections close when their last table lets go.
class SqlCipherConnectionPool {
public:
    FileStatus acquire(const std::string& file, bool readOnly, bool create, const FileKey& key,
                       std::shared_ptr<SqlCipherConnection>& connection);

private:
    std::mutex mutex_;
    std::multimap<std::string, std::weak_ptr<SqlCipherConnection>> open_;
};

} // namespace vn
