#pragma once

#include <string>

namespace vn {

// Result codes of the record-file driver. Every driver call returns one of these and also leaves
// it as the calling thread's runtime error (framework/runtime/RuntimeErrors.h).
//
// code  text                                 when
//    0  "No Error"                           success
//    2  "File Not Found"                     the file, or the table inside the file, is missing
//    3  "Path Not Found"                     the folder of the file does not exist
//    5  "Access Denied"                      no permission; a write on a read-only table
//   30  "Entry Not Found"                    a key or field the description lacks
//   32  "File Is Locked"                     another process held its lock past the timeout
//   33  "Record Not Available"               end of file or range; no current record
//   35  "Record Not Found"                   get by key value found nothing
//   37  "File Not Open"                      the call needs an open table
//   40  "Creates Duplicate Key"              a unique key would hold a value twice
//   43  "Record Changed By Another Station"  a watched record was changed or deleted
//   46  "Keys Need Rebuilding"               an index is missing or differs from its key
//   47  "Invalid Record Declaration"         the stored layout differs from the description
//   52  "File Already Open"                  open or create on an open table
//   56  "Transaction Already Active"         begin while a transaction is active
//   57  "No Transaction Active"              commit or roll back without a transaction
//   90  "File Driver Error"                  the database library failed; its own code and
//                                            text are in the file-error half (26: wrong key
//                                            or not a database, 11: damaged, 13: disk full)
namespace file_code {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kEntryNotFound = 30;
inline constexpr int kFileLocked = 32;
inline constexpr int kRecordNotAvailable = 33;
inline constexpr int kRecordNotFound = 35;
inline constexpr int kFileNotOpen = 37;
inline constexpr int kDuplicateKey = 40;
inline constexpr int kRecordChanged = 43;
inline constexpr int kKeysNeedRebuilding = 46;
inline constexpr int kInvalidRecordDeclaration = 47;
inline constexpr int kFileAlreadyOpen = 52;
inline constexpr int kTransactionActive = 56;
inline constexpr int kNoTransaction = 57;
inline constexpr int kDriverError = 90;
} // namespace file_code

// Driver-level codes carried in the file-error half together with code 90.
namespace driver_code {
inline constexpr int kNotADatabase = 26; // wrong key, or not a database file at all
inline constexpr int kDamaged = 11;
inline constexpr int kInvalidArgument = 1000; // a malformed option, mode or name
} // namespace driver_code

const char* fileErrorText(int code);

// What the last driver call reported.
struct FileStatus {
    int code = file_code::kOk;
    int driverCode = 0; // meaningful with code 90
    std::string driverText;
};

// Records the status as the thread's runtime error (code 90 with the driver's code and text in
// the file-error half; on success both halves are cleared) and returns its code.
int publishFileStatus(const FileStatus& status);

} // namespace vn
