/*
 * Opens one table outside the file managers and mends what it can before giving up. A locked file
 * gets a recover option and a second open; a write-denied file gets an open with a reduced mode. A
 * missing file is created, and damaged keys are rebuilt, each followed by a fresh open. A file
 * that is already open counts as opened. Anything it cannot mend shows "File Access Error" and
 * halts.
 */
#include "framework/files/OpenCheck.h"

#include "framework/messages/Halt.h"
#include "framework/messages/LegacyMessages.h"
#include "framework/storage/FileErrorCodes.h"

namespace vn {
namespace {

// Sent to the driver only when the first open finds the file locked, just before the single retry.
constexpr const char* kRecoverOption = "Recover=10";

bool isOpen(int code) {
    return code == file_code::kOk || code == file_code::kFileAlreadyOpen;
}

} // namespace

void openCheck(RecordTable& table, const OpenCheckRequest& request, LegacyMessages& messages,
               Halt& halt) {
    const std::string name = request.fileName.empty() ? table.physicalName() : request.fileName;
    int code = table.open(request.mode);
    if (code == file_code::kFileLocked) {
        table.sendOption(kRecoverOption);
        code = table.open(request.mode);
    }
    if (isOpen(code)) {
        return;
    }
    // Without write access (a read-only folder or file) the table is still read.
    if (code == file_code::kAccessDenied && !isReadOnlyMode(request.mode)) {
        messages.show(LegacyMessage::WriteAccessDenied, name);
        // The retry keeps only the upper four bits of the mode. If it fails, its code is the one
        // the cases below examine.
        code = table.open(static_cast<std::uint8_t>(request.mode & 0xF0U));
        if (isOpen(code)) {
            return;
        }
    }
    switch (code) {
    case file_code::kFileNotFound: {
        if (!request.mayCreate) {
            messages.show(LegacyMessage::FileCreationError, name, currentErrors());
        }
        if (table.create() != file_code::kOk) {
            messages.show(LegacyMessage::FileCreationError, name, currentErrors());
        }
        code = table.open(request.mode);
        if (!isOpen(code)) {
            messages.show(LegacyMessage::CreatedFileOpenError, name, currentErrors());
        }
        return;
    }
    case file_code::kKeysNeedRebuilding: {
        // The errors are captured before the rebuild, so "Invalid Key" shows the errors of the
        // failed open rather than those of later calls.
        const ErrorSnapshot damaged = currentErrors();
        messages.show(LegacyMessage::InvalidKey, name, damaged); // No ends the program
        if (table.rebuildKeys() != file_code::kOk) {
            messages.show(LegacyMessage::KeyRebuildError, name, currentErrors());
        }
        code = table.open(request.mode);
        if (isOpen(code)) {
            return;
        }
        break;
    }
    case file_code::kInvalidRecordDeclaration:
        messages.show(LegacyMessage::InvalidFile, name, currentErrors());
        break;
    default:
        break;
    }
    // Every case that reaches this point ends the program, including a reopen that fails after a
    // key rebuild and an invalid record declaration after its own message.
    messages.show(LegacyMessage::FileAccessError, name, currentErrors());
    halt.halt(0, "Disk Error");
}

} // namespace vn
