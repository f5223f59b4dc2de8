#pragma once

#include "data/TableInfo.h"
#include "framework/storage/FileKey.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace vn {

class RecordFileDriver;
class RecordTable;

// Each record file remembers the structure version of every table it holds (in a small table
// "Versions" of its own). A file written with an older version is brought up to date by the
// upgrade steps registered for it before the table is used; a file from a newer program is
// refused instead of being damaged.
using UpgradeStep = std::function<int(RecordTable& table)>;
// Keyed by dictionary name and the version the step upgrades from.
using UpgradeSteps = std::map<std::pair<std::string, int>, UpgradeStep>;

enum class VersionStatus {
    Current,  // the stored version is this program's
    Recorded, // a new table: its version was written
    Upgraded, // older: upgraded step by step
    Newer,    // written by a newer program: not to be used
    Failed,   // the versions could not be read or written, or an upgrade step is missing
};

struct VersionResult {
    VersionStatus status = VersionStatus::Failed;
    int storedVersion = 0;
    int code = 0; // the driver's code when Failed
};

// The physical name of the versions table in the file that holds physicalName.
std::string versionsTableName(const std::string& physicalName);

// Checks (and records or upgrades) the table's structure version. The table itself must exist;
// it is opened for the upgrade steps only.
VersionResult checkStructureVersion(RecordFileDriver& driver, const TableInfo& table,
                                    const std::string& physicalName, const FileKey& key,
                                    const UpgradeSteps& steps = {});

// The same check for a file that may not be written: nothing is recorded or upgraded. A table
// whose version was never recorded counts as current; an older one answers Failed with its
// stored version, since it cannot be upgraded.
VersionResult readStructureVersion(RecordFileDriver& driver, const TableInfo& table,
                                   const std::string& physicalName, const FileKey& key);

} // namespace vn
