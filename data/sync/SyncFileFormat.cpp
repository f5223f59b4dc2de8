/*
 * Defines the two table layouts of a synchronisation file and the names that address each table in
 * a given file. Each layout is built once on first use and shared through a function-local static.
 * A table name is produced only when it parses back to exactly the file given.
 */
#include "data/sync/SyncFileFormat.h"

#include "data/sync/SyncSecrets.h"
#include "framework/storage/RecordFileName.h"

namespace vn::sync {
namespace {

TableDescriptionPtr makeHeader() {
    auto description = std::make_shared<TableDescription>(
        "Header",
        std::vector<FieldDescription>{
            longField("SH_:FORMAT"),
            textField("SH_:USER", kVerifierWidth),
            binaryField("SH_:SALT", kSaltBytes),
            longField("SH_:OPSLIMIT"),
            longField("SH_:MEMLIMITKIB"),
            longField("SH_:RECORDS"),
        },
        std::vector<KeyDescription>{{"SH_:KEYFORMAT", {{"SH_:FORMAT"}}, true}});
    return description;
}

TableDescriptionPtr makeSealed() {
    auto description = std::make_shared<TableDescription>(
        "Sealed",
        std::vector<FieldDescription>{
            longField("SE_:NUMBER"),
            binaryField("SE_:NONCE", kNonceBytes),
            blobField("SE_:BOX"),
        },
        std::vector<KeyDescription>{{"SE_:KEYNUMBER", {{"SE_:NUMBER"}}, true}});
    return description;
}

// Rejects an empty path and any path that the parser would not return unchanged as the file part.
std::optional<std::string> tableName(const std::string& file, const char* table) {
    // Naming the table explicitly keeps a "\!" inside the path part of the file name.
    const std::string candidate = file + "\\!" + table;
    RecordFileName parsed;
    if (file.empty() || !parseRecordFileName(candidate, parsed) || parsed.file != file)
        return std::nullopt;
    return candidate;
}

} // namespace

// Built on the first call; later calls return the same shared description.
const TableDescriptionPtr& headerDescription() {
    static const TableDescriptionPtr description = makeHeader();
    return description;
}

const TableDescriptionPtr& sealedDescription() {
    static const TableDescriptionPtr description = makeSealed();
    return description;
}

std::optional<std::string> headerTableName(const std::string& file) {
    return tableName(file, "Header");
}

std::optional<std::string> sealedTableName(const std::string& file) {
    return tableName(file, "Sealed");
}

} // namespace vn::sync
