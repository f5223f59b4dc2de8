/*
 * Turns driver result codes into the thread's runtime error state. fileErrorText gives the fixed
 * text for each known code. publishFileStatus stores the code and that text, and adds the driver's
 * own code and text only for code 90.
 */
#include "framework/storage/FileErrorCodes.h"

#include "framework/runtime/RuntimeErrors.h"

namespace vn {

const char* fileErrorText(int code) {
    switch (code) {
    case file_code::kOk:
        return "No Error";
    case file_code::kFileNotFound:
        return "File Not Found";
    case file_code::kPathNotFound:
        return "Path Not Found";
    case file_code::kAccessDenied:
        return "Access Denied";
    case file_code::kEntryNotFound:
        return "Entry Not Found";
    case file_code::kFileLocked:
        return "File Is Locked";
    case file_code::kRecordNotAvailable:
        return "Record Not Available";
    case file_code::kRecordNotFound:
        return "Record Not Found";
    case file_code::kFileNotOpen:
        return "File Not Open";
    case file_code::kDuplicateKey:
        return "Creates Duplicate Key";
    case file_code::kRecordChanged:
        return "Record Changed By Another Station";
    case file_code::kKeysNeedRebuilding:
        return "Keys Need Rebuilding";
    case file_code::kInvalidRecordDeclaration:
        return "Invalid Record Declaration";
    case file_code::kFileAlreadyOpen:
        return "File Already Open";
    case file_code::kTransactionActive:
        return "Transaction Already Active";
    case file_code::kNoTransaction:
        return "No Transaction Active";
    case file_code::kDriverError:
        return "File Driver Error";
    // Codes outside the table, negative ones included, get this text instead of null, so the
    // result can be printed directly.
    default:
        return "Unknown Error";
    }
}

int publishFileStatus(const FileStatus& status) {
    if (status.code == file_code::kOk) {
        // Success clears both halves instead of recording code 0.
        clearRuntimeErrors();
        return status.code;
    }
    setRuntimeError(status.code, fileErrorText(status.code));
    // Every other failure blanks the file-error half, so a driver code left by an earlier 90 does
    // not linger beside a new code. Example: {90, 26, text} publishes 90 "File Driver Error" with
    // "26" and text in the file-error half.
    if (status.code == file_code::kDriverError) {
        setFileError(std::to_string(status.driverCode), status.driverText);
    } else {
        setFileError(std::string(), std::string());
    }
    return status.code;
}

} // namespace vn
