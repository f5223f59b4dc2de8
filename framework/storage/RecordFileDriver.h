#pragma once

#include "framework/storage/FileKey.h"
#include "framework/storage/RecordTable.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vn {

// Hands out tables of record files and frames transactions over them. The file managers talk to
// this interface only, so that another store (a database server) could stand behind it.
class RecordFileDriver {
public:
    virtual ~RecordFileDriver() = default;

    // A closed table object for physicalName ("VN_DATA\!Users", "varnolt.syn"), encrypted with
    // key. Tables of one file share its connection, so one transaction covers all of them.
    virtual std::unique_ptr<RecordTable> table(TableDescriptionPtr description,
                                               std::string physicalName, FileKey key) = 0;

    // Starts one transaction on the files of the given open tables, waiting up to
    // timeoutSeconds for other writers. Until commit or rollback, every write through any table
    // of those files belongs to it.
    virtual int beginTransaction(std::span<RecordTable* const> tables, int timeoutSeconds) = 0;
    virtual int commit() = 0;
    virtual int rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Runs the store's own consistency check over the whole file that holds physicalName's
    // table. findings receives what is wrong (nothing: the file is sound); a file that cannot be
    // opened or read through answers its code, with what could be learnt in findings.
    virtual int checkFile(const std::string& physicalName, const FileKey& key,
                          std::vector<std::string>& findings) = 0;
};

} // namespace vn
