/*
 * Reads and maintains the Versions table kept in each record file, which holds, per dictionary
 * name, the structure version the file was written with. checkStructureVersion opens or creates
 * that table and records a table it has not seen before. It reports a current or newer version as
 * is, and for an older one runs the registered upgrade steps one version at a time, saving
 * progress after each step. readStructureVersion does the same lookup read-only and reports an
 * older version as a failure instead of upgrading it.
 */
#include "data/StructureVersions.h"

#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"
#include "framework/storage/RecordFileName.h"

#include <memory>

namespace vn {
namespace {

using namespace file_code;

TableDescriptionPtr versionsDescription() {
    // Built once and shared by every call. Its single unique key on VS:TABLE lets get(0, row) find
    // a table's row by its name.
    static const TableDescriptionPtr description = [] {
        auto d = std::make_shared<TableDescription>(
            "Versions",
            std::vector<FieldDescription>{textField("VS:TABLE", 40), longField("VS:VERSION")},
            std::vector<KeyDescription>{{"VS:KEYTABLE", {{"VS:TABLE", false}}, true, true}});
        return d;
    }();
    return description;
}

VersionResult failed(int code, int stored = 0) {
    return {VersionStatus::Failed, stored, code};
}

} // namespace

std::string versionsTableName(const std::string& physicalName) {
    RecordFileName name;
    // A name that cannot be parsed gives an empty string, which is then passed to the driver as
    // the versions table name.
    if (!parseRecordFileName(physicalName, name))
        return {};
    return name.file + "\\!Versions";
}

VersionResult checkStructureVersion(RecordFileDriver& driver, const TableInfo& table,
                                    const std::string& physicalName, const FileKey& key,
                                    const UpgradeSteps& steps) {
    auto versions = driver.table(versionsDescription(), versionsTableName(physicalName), key);
    int code = versions->open(kModeReadWriteShared);
    // A file that has no versions table yet gets one created and then opened.
    if (code == kFileNotFound) {
        code = versions->create();
        if (code == kOk)
            code = versions->open(kModeReadWriteShared);
    }
    if (code != kOk)
        return failed(code);

    RecordBuffer row(versions->descriptionPtr());
    row.setText(0, table.dictionaryName);
    code = versions->get(0, row);
    // A table not yet listed is taken to be at this program's version, and that version is written
    // for it.
    if (code == kRecordNotFound) {
        row.clear();
        row.setText(0, table.dictionaryName);
        row.setInteger(1, table.structureVersion);
        code = versions->add(row);
        versions->close();
        return code == kOk ? VersionResult{VersionStatus::Recorded, table.structureVersion, 0}
                           : failed(code);
    }
    if (code != kOk)
        return failed(code);

    const int stored = static_cast<int>(row.integer(1));
    if (stored == table.structureVersion) {
        versions->close();
        return {VersionStatus::Current, stored, 0};
    }
    if (stored > table.structureVersion) {
        versions->close();
        return {VersionStatus::Newer, stored, 0};
    }

    // The target table is opened only when an upgrade is needed.
    auto target = driver.table(table.description, physicalName, key);
    code = target->open(kModeReadWriteShared);
    if (code != kOk)
        return failed(code, stored);
    // Example: stored 7 and program version 10 runs the steps registered for 7, 8 and 9, writing
    // 8, 9 and 10 as each one succeeds.
    for (int from = stored; from < table.structureVersion; ++from) {
        const auto step = steps.find({table.dictionaryName, from});
        // A missing step fails with code kOk, so the Failed status, not the code, tells the caller
        // that something went wrong.
        if (step == steps.end())
            return failed(kOk, stored);
        code = step->second(*target);
        if (code != kOk)
            return failed(code, stored);
        // Record each step as it succeeds, so an interrupted upgrade resumes where it stopped.
        row.setInteger(1, from + 1);
        code = versions->put(row);
        if (code != kOk)
            return failed(code, stored);
    }
    return {VersionStatus::Upgraded, stored, 0};
}

VersionResult readStructureVersion(RecordFileDriver& driver, const TableInfo& table,
                                   const std::string& physicalName, const FileKey& key) {
    auto versions = driver.table(versionsDescription(), versionsTableName(physicalName), key);
    int code = versions->open(kModeReadOnlyShared);
    // A missing versions table or row counts as current, since nothing can be recorded without
    // writing.
    if (code == kFileNotFound)
        return {VersionStatus::Current, table.structureVersion, 0};
    if (code != kOk)
        return failed(code);
    RecordBuffer row(versions->descriptionPtr());
    row.setText(0, table.dictionaryName);
    code = versions->get(0, row);
    versions->close();
    if (code == kRecordNotFound)
        return {VersionStatus::Current, table.structureVersion, 0};
    if (code != kOk)
        return failed(code);
    const int stored = static_cast<int>(row.integer(1));
    if (stored == table.structureVersion)
        return {VersionStatus::Current, stored, 0};
    if (stored > table.structureVersion)
        return {VersionStatus::Newer, stored, 0};
    // Older: kAccessDenied shows that only write access could upgrade this file.
    return failed(kAccessDenied, stored);
}

} // namespace vn
