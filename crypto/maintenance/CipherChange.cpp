/*
 * Re-enciphers the password and confirmation fields of every record in the passwords table from
 * one cipher method to another under the owner key. It checks that both methods are known and
 * differ, and that each survives a round trip on blank fields. It then opens the files in a
 * PasswordFilesTransaction, confirms that the stored cipher setting equals the old method, and
 * walks the table, decrypting and re-encrypting each record in scratch fields registered with
 * FieldCipher. The new setting is stored and the transaction committed only after every record was
 * put; a failure after opening calls files.fail() and reports where the work stopped.
 */
#include "crypto/maintenance/CipherChange.h"

#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"
#include "crypto/maintenance/PasswordFilesTransaction.h"
#include "crypto/maintenance/StoredCipher.h"
#include "framework/storage/FileErrorCodes.h"

#include <algorithm>
#include <array>
#include <sodium.h>

namespace vn {
namespace {

// Both password fields are 128 bytes wide; copyIn refuses a field of any other width.
constexpr std::size_t kFieldWidth = 128;

// The two fields a record's passwords pass through, registered once with the field cipher and
// wiped when the work ends (they hold plain text for a moment per record).
struct Scratch {
    std::array<char, kFieldWidth> password{};
    std::array<char, kFieldWidth> confirm{};
    ~Scratch() {
        // sodium_memzero is not removed as a dead store, so the plain text really is cleared.
        sodium_memzero(password.data(), password.size());
        sodium_memzero(confirm.data(), confirm.size());
    }
};

// Sets the cipher object up as every owner does: the owner key, Blowfish in CFB mode, both
// fields registered (password first).
bool setUp(FieldCipher& cipher, const std::string& ownerKey, Scratch& scratch) {
    if (cipher.init(ownerKey, kCipherBlowfish, kModeCfb) != FieldCipher::kOk)
        return false;
    // The cipher works on these arrays in place: copyIn fills them before decrypt or encrypt, and
    // copyOut takes the result.
    cipher.addField(scratch.password, true);
    cipher.addField(scratch.confirm, true);
    return true;
}

// A round trip on blank fields: a cipher that cannot run (key size, library) is found before
// any record is touched.
bool cipherRuns(const std::string& ownerKey, int method, CipherChangeResult& result) {
    FieldCipher cipher;
    Scratch scratch;
    scratch.password.fill(' ');
    scratch.confirm.fill(' ');
    // The blank copy is the expected result: a round trip must give back exactly the bytes it
    // started with.
    const Scratch blank = scratch;
    bool ok = setUp(cipher, ownerKey, scratch);
    if (ok) {
        // The method under test is chosen after setUp, which always initialises the same way.
        cipher.setMethod(method);
        ok = cipher.encrypt(true) == FieldCipher::kOk && cipher.decrypt(true) == FieldCipher::kOk &&
             scratch.password == blank.password && scratch.confirm == blank.confirm;
    }
    if (!ok) {
        result.stop = CipherChangeStop::CipherSetup;
        result.cipherError = cipher.lastError();
        result.cipherStep = cipher.lastErrorEvent();
    }
    return ok;
}

bool copyIn(const RecordBuffer& record, int field, std::array<char, kFieldWidth>& scratch) {
    const std::string_view bytes = record.bytes(field);
    // A field of another width makes the caller stop with ReadFailed.
    if (bytes.size() != kFieldWidth)
        return false;
    std::copy(bytes.begin(), bytes.end(), scratch.begin());
    return true;
}

void copyOut(const std::array<char, kFieldWidth>& scratch, RecordBuffer& record, int field) {
    const std::span<char> target = record.mutableBytes(field);
    std::copy(scratch.begin(), scratch.end(), target.begin());
}

CipherChangeStop openingStop(const ErrorSnapshot& error) {
    // A locked file is reported as busy; any other opening error as not opened.
    return error.code == file_code::kFileLocked ? CipherChangeStop::FilesBusy
                                                : CipherChangeStop::FilesNotOpened;
}

// Reports whenever the whole percentage moves, so that a long table does not flood the caller.
class ProgressSteps {
public:
    ProgressSteps(const CipherChangeProgress& report, std::int64_t total)
        : m_report(report), m_total(total) {}
    void reached(std::int64_t done) {
        if (!m_report)
            return;
        // With 1000 records, done values 1 to 9 all give 0% and cause no report; with 3 records,
        // each record moves the percentage (33, 66, 100); with 0 records, the percentage is 100.
        const std::int64_t percent = m_total > 0 ? done * 100 / m_total : 100;
        if (percent != m_lastPercent || done == m_total) {
            m_lastPercent = percent;
            m_report(done, m_total);
        }
    }

private:
    const CipherChangeProgress& m_report;
    std::int64_t m_total;
    std::int64_t m_lastPercent = -1;
};

} // namespace

CipherChangeResult reencipherPasswords(RecordFileDriver& driver, const CipherChangeRequest& request,
                                       const CipherChangeProgress& progress) {
    CipherChangeResult result;
    const auto known = [](int cipher) {
        // Known methods lie between kCipherNormal and kCipherLast inclusive.
        return cipher >= kCipherNormal && cipher <= kCipherLast;
    };
    if (!known(request.oldCipher) || !known(request.newCipher)) {
        result.stop = CipherChangeStop::UnknownCipher;
        return result;
    }
    if (request.oldCipher == request.newCipher) {
        result.stop = CipherChangeStop::SameCipher;
        return result;
    }
    // Both methods are tested before any file is opened, so a cipher that cannot run changes
    // nothing.
    if (!cipherRuns(request.ownerKey, request.oldCipher, result) ||
        !cipherRuns(request.ownerKey, request.newCipher, result))
        return result;

    Scratch scratch;
    FieldCipher cipher;
    if (!setUp(cipher, request.ownerKey, scratch)) {
        result.stop = CipherChangeStop::CipherSetup;
        result.cipherError = cipher.lastError();
        result.cipherStep = cipher.lastErrorEvent();
        return result;
    }

    PasswordFilesTransaction files(driver, request.fileKey);
    // begin waits up to lockWaitSeconds for the files.
    if (files.begin(request.lockWaitSeconds) != PasswordFilesTransaction::Step::Ok) {
        result.stop = openingStop(files.error());
        result.fileError = files.error();
        return result;
    }
    // Marks the transaction failed and returns a copy of result with the file error.
    const auto stopWith = [&](CipherChangeStop stop) {
        files.fail();
        result.stop = stop;
        result.fileError = files.error();
        return result;
    };

    // Deciphering under a cipher the records are not under would garble every password.
    int stored = 0;
    if (readStoredCipher(files.settings(), stored) != file_code::kOk)
        return stopWith(CipherChangeStop::ReadFailed);
    // The setting differs from the method the caller expected, e.g. after another change was made
    // since the request.
    if (stored != request.oldCipher)
        return stopWith(CipherChangeStop::CipherChanged);

    RecordTable& passwords = files.passwords();
    // The count sets the total that progress is reported against.
    if (passwords.recordCount(result.total) != file_code::kOk)
        return stopWith(CipherChangeStop::ReadFailed);
    passwords.sendOption("QUICKSCAN=on");
    if (passwords.setPosition({-1}) != file_code::kOk)
        return stopWith(CipherChangeStop::ReadFailed);

    RecordBuffer record(passwords.descriptionPtr());
    const int id = record.field("P_:ID");
    const int password = record.field("P_:PASSWORD");
    const int confirm = record.field("P_:CONFIRMPASSWORD");
    ProgressSteps steps(progress, result.total);
    steps.reached(0);
    for (;;) {
        const int code = passwords.next(record);
        if (code == file_code::kRecordNotAvailable)
            break;
        if (code != file_code::kOk)
            return stopWith(CipherChangeStop::ReadFailed);
        // Recorded before the work on the record, so any stop reports the record it stopped at;
        // reset to 0 once the loop ends.
        result.stoppedAtId = record.integer(id);
        if (!copyIn(record, password, scratch.password) ||
            !copyIn(record, confirm, scratch.confirm))
            return stopWith(CipherChangeStop::ReadFailed);
        // The method is switched for each record: the scratch fields are decrypted under the old
        // method, then encrypted under the new one, in place.
        cipher.setMethod(request.oldCipher);
        if (cipher.decrypt(true) != FieldCipher::kOk) {
            result.cipherError = cipher.lastError();
            result.cipherStep = cipher.lastErrorEvent();
            return stopWith(CipherChangeStop::DecryptFailed);
        }
        cipher.setMethod(request.newCipher);
        if (cipher.encrypt(true) != FieldCipher::kOk) {
            result.cipherError = cipher.lastError();
            result.cipherStep = cipher.lastErrorEvent();
            return stopWith(CipherChangeStop::EncryptFailed);
        }
        copyOut(scratch.password, record, password);
        copyOut(scratch.confirm, record, confirm);
        // Writes back the record that next() just read, with both fields replaced.
        if (passwords.put(record) != file_code::kOk)
            return stopWith(CipherChangeStop::PutFailed);
        ++result.handled;
        // Clamped so progress never passes 100% when the table holds more records than were
        // counted.
        steps.reached(std::min(result.handled, result.total));
    }
    result.stoppedAtId = 0;

    // The setting is stored in the same transaction as the records, before the commit.
    if (storeCipher(files.settings(), request.newCipher, request.today) != file_code::kOk)
        return stopWith(CipherChangeStop::SettingNotStored);
    if (files.commit() != file_code::kOk) {
        result.stop = CipherChangeStop::CommitFailed;
        result.fileError = files.error();
        return result;
    }
    // converted is set only after the commit; handled alone may be nonzero when the work stopped.
    result.converted = result.handled;
    return result;
}

} // namespace vn
