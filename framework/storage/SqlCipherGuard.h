#pragma once

#include <string>

namespace vn {

// SQLCipher and plain SQLite share one API. Linked against the wrong one, every "encrypted"
// database would be written in the clear without a single error, so both programs check the
// library they actually run on before touching any file.
struct SqlCipherCheck {
    bool ok = false;
    std::string version; // the cipher library's version when ok
    std::string message; // why the programs must not run when not ok
};

SqlCipherCheck checkSqlCipher();

} // namespace vn
