/*
 * Checks the data files and then removes empty password records, with all removals made in one
 * transaction. checkFiles runs the database library's check on each requested file, and damage to
 * a file that holds passwords stops the work before any record is touched. After that,
 * PasswordFilesTransaction opens the Passwords and settings tables and locks them, and
 * readStoredCipher supplies the cipher. The table is then walked from its last record to its
 * first. Each record is deciphered in a copy to judge it, and the stored record is removed when it
 * is empty. Any failure rolls everything back through stopWith, and the removals take effect only
 * at commit.
 */
#include "crypto/maintenance/DatabaseValidation.h"

#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"
#include "crypto/maintenance/PasswordFilesTransaction.h"
#include "crypto/maintenance/StoredCipher.h"
#include "framework/messages/MessageManager.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

namespace vn {
namespace {

// An empty view also counts as blank, because find_first_not_of then returns npos. Only the space
// character is skipped, so a tab makes a text non-blank.
bool blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Damage is recorded for every damaged file, but only a file with holdsPasswords sets
// passwordsDamaged. A file that answers kOk but still has findings counts as damaged.
void checkFiles(RecordFileDriver& driver, const ValidationRequest& request,
                ValidationResult& result, bool& passwordsDamaged) {
    passwordsDamaged = false;
    for (const RecordFileToCheck& file : request.files) {
        std::vector<std::string> findings;
        const int code = driver.checkFile(file.physicalName, file.key, findings);
        // A file that is missing is not damaged; the program makes it when it is needed.
        if (code == file_code::kFileNotFound)
            continue;
        if (code == file_code::kOk && findings.empty())
            continue;
        // A failing check that returned no findings is described by the driver's current error
        // text instead.
        std::string finding = findings.empty() ? errorTextOf(currentErrors()) : findings.front();
        result.damaged.push_back({file.shownName, finding});
        passwordsDamaged = passwordsDamaged || file.holdsPasswords;
    }
}

} // namespace

// An ID of 0 makes the record empty on its own, whatever its texts hold.
bool isEmptyPasswordRecord(std::int64_t id, std::string_view service, std::string_view url,
                           std::string_view name, std::string_view password) {
    return id == 0 || (blank(service) && blank(url) && blank(name) && blank(password));
}

ValidationResult validateDatabase(RecordFileDriver& driver, const ValidationRequest& request,
                                  const ValidationProgress& progress) {
    ValidationResult result;
    bool passwordsDamaged = false;
    // Damage found only in files without passwords does not stop the pass; it stays in
    // result.damaged for the caller to report.
    checkFiles(driver, request, result, passwordsDamaged);
    if (passwordsDamaged) {
        result.stop = ValidationStop::PasswordsFileDamaged;
        return result;
    }

    PasswordFilesTransaction files(driver, request.fileKey);
    if (files.begin(request.lockWaitSeconds) != PasswordFilesTransaction::Step::Ok) {
        result.fileError = files.error();
        result.stop = files.error().code == file_code::kFileLocked ? ValidationStop::FilesBusy
                                                                   : ValidationStop::FilesNotOpened;
        return result;
    }
    // Rolls the transaction back, so removed is reset to 0 because none of the removals survive.
    // The error is read after fail() has stored it.
    const auto stopWith = [&](ValidationStop stop) {
        files.fail();
        result.stop = stop;
        result.fileError = files.error();
        result.removed = 0;
        return result;
    };

    // A missing EncType row reads as cipher 0 with kOk.
    int cipher = 0;
    if (readStoredCipher(files.settings(), cipher) != file_code::kOk)
        return stopWith(ValidationStop::ReadFailed);
    RecordTable& passwords = files.passwords();
    std::int64_t total = 0;
    if (passwords.recordCount(total) != file_code::kOk)
        return stopWith(ValidationStop::ReadFailed);
    passwords.sendOption("QUICKSCAN=on");
    // Position -1 places the table past its end, so each previous() call steps one record back
    // until kRecordNotAvailable ends the loop.
    if (passwords.setPosition({-1}) != file_code::kOk)
        return stopWith(ValidationStop::ReadFailed);

    RecordBuffer record(passwords.descriptionPtr());
    const int id = record.field("P_:ID");
    const int service = record.field("P_:SERVICE");
    const int url = record.field("P_:URL");
    const int name = record.field("P_:NAME");
    const int password = record.field("P_:PASSWORD");
    const int confirm = record.field("P_:CONFIRMPASSWORD");
    if (progress)
        progress(0, total);
    for (;;) {
        const int code = passwords.previous(record);
        if (code == file_code::kRecordNotAvailable)
            break;
        if (code != file_code::kOk)
            return stopWith(ValidationStop::ReadFailed);
        ++result.examined;
        // Deciphered in a copy: the stored record is only ever removed, never written.
        RecordBuffer plain = record;
        const bool deciphered = decryptPassword(PasswordFields{plain.mutableBytes(password),
                                                               plain.mutableBytes(confirm)},
                                                request.ownerKey, cipher) == FieldCipher::kOk;
        const std::int64_t number = record.integer(id);
        bool empty = false;
        if (deciphered) {
            empty = isEmptyPasswordRecord(number, record.text(service), record.text(url),
                                          record.text(name), plain.bytes(password));
        } else {
            // Whether its password is blank cannot be told; only a zero ID removes it.
            ++result.undecipherable;
            // An undecipherable record with a nonzero ID is always kept.
            empty = number == 0;
        }
        // This is passed the copy's fields, so the deciphered text does not outlive this pass; the
        // stored record was never changed.
        blankPasswordFields(
            PasswordFields{plain.mutableBytes(password), plain.mutableBytes(confirm)});
        if (empty) {
            // The removal uses record, the buffer as read, not the deciphered copy.
            if (passwords.remove(record) != file_code::kOk)
                return stopWith(ValidationStop::RemoveFailed);
            ++result.removed;
        }
        // For a total of 600, progress is reported at 0, 256, 512 and 600.
        if (progress && (result.examined % 256 == 0 || result.examined == total))
            progress(result.examined, total);
    }
    // The commit ends the transaction even when it fails, so fail() is not called. removed is
    // zeroed because no removal was saved.
    if (files.commit() != file_code::kOk) {
        result.stop = ValidationStop::CommitFailed;
        result.fileError = files.error();
        result.removed = 0;
    }
    return result;
}

} // namespace vn
