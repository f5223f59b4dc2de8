/*
 * Fixed titles and messages shown by the send and receive paths.
 */
#pragma once

namespace vn::sync::text {

inline constexpr const char* kDoneTitle = "Done";
// The count labels end in spaces because the number is appended straight after them, as in
// "Records added:  " followed by the added count.
inline constexpr const char* kSentCount = "Records added to the synchonization file:  ";
inline constexpr const char* kAddedCount = "Records added:  ";
inline constexpr const char* kUpdatedCount = "Records updated:  ";
inline constexpr const char* kRecordErrorTitle = "ERROR";
inline constexpr const char* kAddError = "Disk error adding password record.";
inline constexpr const char* kUpdateError = "Disk error updating password record.";
inline constexpr const char* kMismatchTitle = "Password mismatch";
// Shown under kMismatchTitle when the reader reports WrongPassword.
inline constexpr const char* kMismatchText = "The user receiving the synchronization file must "
                                             "have the same password as the user that created "
                                             "the file.";
inline constexpr const char* kErrorTitle = "Error";
inline constexpr const char* kSending = "Sending";

} // namespace vn::sync::text
