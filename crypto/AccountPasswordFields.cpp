/*
 * Finds an account record's password and confirmation fields under the first prefix that has both,
 * returning them as writable spans.
 */
#include "crypto/AccountPasswordFields.h"

#include "framework/storage/RecordBuffer.h"

namespace vn {

PasswordFields passwordFieldsOf(RecordBuffer& record) {
    // The prefixes are tried in order, so a record with both sets gives the "P_:" pair; a negative
    // index counts as missing.
    for (const char* prefix : {"P_:", "SF_:"}) {
        const int password = record.field(std::string(prefix) + "PASSWORD");
        const int confirm = record.field(std::string(prefix) + "CONFIRMPASSWORD");
        if (password >= 0 && confirm >= 0)
            return {record.mutableBytes(password), record.mutableBytes(confirm)};
    }
    return {};
}

} // namespace vn
