/*
 * These numbers are passed to FileManager::report and to the MessageManager throws, and are stored
 * in RelationManager's Failure records. FileManager keeps the last one reported as lastError.
 */
#pragma once

namespace vn::file_message {

// Numbers of the standard messages the file and relation managers throw.
inline constexpr int kRecordRetrievalError = 1;
inline constexpr int kAccessDenied = 2;
inline constexpr int kRecordInsertError = 4;
inline constexpr int kRecordChanged = 6;
// Reported instead of kRecordChanged when the update is made with UpdateNotice::Form.
inline constexpr int kRecordChangedForm = 7;
inline constexpr int kConfirmDelete = 9;
inline constexpr int kFileCreationError = 10;
inline constexpr int kRecordNotDeleted = 11;
inline constexpr int kDuplicateKey = 13;
inline constexpr int kRangeBetween = 16;
inline constexpr int kTransactionCancelled = 21;
inline constexpr int kFileAccessError = 23;
inline constexpr int kRecordNotUpdated = 25;
inline constexpr int kKeyNotBuilt = 26;
inline constexpr int kInvalidKey = 27;
inline constexpr int kRecordNotRead = 28;
inline constexpr int kReferencedDelete = 30;
// When a link refuses an update with this number, RelationManager::update puts the old linking
// values back into the buffer.
inline constexpr int kReferencedUpdate = 31;
inline constexpr int kAutoIncrementError = 32;
inline constexpr int kRecordDeleteError = 33;
inline constexpr int kFileUsageError = 39;

} // namespace vn::file_message
