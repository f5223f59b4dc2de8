/*
 * Splits a physical table name at its last "\!" into a file part and a table part, using
 * kSingleTableName when there is no mark. It rejects an empty part, a path ending in a slash and
 * any embedded NUL, and appends kDefaultExtension when the last path component has no extension.
 */
#include "framework/storage/RecordFileName.h"

namespace vn {
namespace {

bool hasExtension(std::string_view file) {
    const std::size_t slash = file.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? file : file.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    return dot != std::string_view::npos && dot > 0 && dot + 1 < base.size();
}

} // namespace

bool parseRecordFileName(std::string_view physicalName, RecordFileName& result) {
    std::string_view file = physicalName;
    std::string_view table = kSingleTableName;
    // rfind takes the last mark, so "A\!B\!C" gives the file "A\!B" and the table "C".
    if (const std::size_t mark = physicalName.rfind("\\!"); mark != std::string_view::npos) {
        file = physicalName.substr(0, mark);
        table = physicalName.substr(mark + 2);
        if (table.empty()) {
            return false;
        }
    }
    if (file.empty() || file.back() == '/' || file.find('\0') != std::string_view::npos ||
        table.find('\0') != std::string_view::npos) {
        return false;
    }
    result.file.assign(file);
    if (!hasExtension(file)) {
        result.file += kDefaultExtension;
    }
    result.table.assign(table);
    return true;
}

} // namespace vn
