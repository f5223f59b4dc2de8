/*
 * Turns the results of a cipher change and of a validation into the texts shown to the person.
 * Each stop reason maps to one sentence. File failures add the driver's error text, with "unknown
 * error" used when that text is empty. Cipher failures add the field cipher's step and status, and
 * record failures add the record's ID. Fixed closing sentences state that nothing was changed. The
 * cipher numbers 0 to 6 are named through a table of seven names.
 */
#include "crypto/maintenance/MaintenanceTexts.h"

#include "framework/messages/MessageManager.h"

namespace vn {
namespace {

std::string fileErrorText(const ErrorSnapshot& error) {
    const std::string text = errorTextOf(error);
    return text.empty() ? std::string("unknown error") : text;
}

// cipherFault is just the status number when no step was given. With a step, it is the step, a
// space, then the number, so status 3 at step S gives "S 3". The record suffix is only used by the
// record failures.
std::string whyConversionStopped(const CipherChangeResult& r, int oldCipher, int newCipher) {
    const std::string record = " (record " + std::to_string(r.stoppedAtId) + ")";
    const std::string cipherFault = r.cipherStep.empty()
                                        ? std::to_string(r.cipherError)
                                        : r.cipherStep + " " + std::to_string(r.cipherError);
    switch (r.stop) {
    case CipherChangeStop::None:
    case CipherChangeStop::SameCipher:
        // These give no reason. conversionStoppedText then runs straight from its first sentence
        // into the closing one.
        return {};
    case CipherChangeStop::UnknownCipher:
        return "The encryption type is not one of the seven this program knows.";
    case CipherChangeStop::CipherSetup:
        return "The encryption could not be set up: " + cipherFault + ".";
    case CipherChangeStop::FilesNotOpened:
        return "The password file could not be opened for writing: " + fileErrorText(r.fileError) +
               ".";
    case CipherChangeStop::FilesBusy:
        return "Another program is using the password file and did not let go of it in time. "
               "Close all other copies of Varnolt and the Varnolt Monitor, then try again.";
    case CipherChangeStop::CipherChanged:
        return "Another program has changed the encryption type since this window was "
               "opened. Open the options again to see the type now in force.";
    case CipherChangeStop::ReadFailed:
        return "A record could not be read: " + fileErrorText(r.fileError) + ".";
    case CipherChangeStop::DecryptFailed:
        return "A record could not be deciphered with the old encryption type (" +
               conversionCipherName(oldCipher) + ")" + record + ": " + cipherFault + ".";
    case CipherChangeStop::EncryptFailed:
        return "A record could not be enciphered with the new encryption type (" +
               conversionCipherName(newCipher) + ")" + record + ": " + cipherFault + ".";
    case CipherChangeStop::PutFailed:
        return "A record could not be written back" + record + ": " + fileErrorText(r.fileError) +
               ".";
    case CipherChangeStop::SettingNotStored:
        return "The new encryption type could not be stored in the settings: " +
               fileErrorText(r.fileError) + ".";
    case CipherChangeStop::CommitFailed:
        return "The changes could not be saved: " + fileErrorText(r.fileError) + ".";
    }
    // Reached only by a value outside the listed enumerators.
    return {};
}

} // namespace

// The table is indexed by cipher number, matching the range 0 to 6 that UnknownCipher checks. A
// number such as 7 or -1 gives "", which shows as empty parentheses in the texts that use it.
std::string conversionCipherName(int cipher) {
    static const char* const names[] = {"Normal",  "Blowfish", "Triple DES", "DES",
                                        "MDH/SHS", "RC4",      "Safer"};
    return cipher >= 0 && cipher < 7 ? names[cipher] : "";
}

std::string conversionSummary(std::int64_t converted, int oldCipher, int newCipher) {
    return std::to_string(converted) + " records converted" + " from the old encryption type (" +
           conversionCipherName(oldCipher) + ")" + " to the new encryption type (" +
           conversionCipherName(newCipher) + ")" + ".";
}

// It does not look at completed(), so the caller chooses when to show it. The closing sentence
// always names the old cipher.
std::string conversionStoppedText(const CipherChangeResult& result, int oldCipher, int newCipher) {
    return "The encryption type was not changed. " +
           whyConversionStopped(result, oldCipher, newCipher) +
           "\n\nNo record was converted: every record and the encryption type setting are as "
           "they were, readable with the old encryption type (" +
           conversionCipherName(oldCipher) + ").";
}

std::string validationSummary(std::int64_t removed) {
    return "Validation complete.  " + std::to_string(removed) + " empty record(s) removed.";
}

// The singular or plural wording follows the number of damaged files. The list can be non-empty
// after a completed validation, because damage to files without passwords does not stop it.
std::string damagedFilesText(const ValidationResult& result) {
    if (result.damaged.empty())
        return {};
    std::string text = result.damaged.size() == 1 ? "This database file is damaged:\n"
                                                  : "These database files are damaged:\n";
    for (const FileDamage& damage : result.damaged)
        text += "\n" + damage.shownName + ": " + damage.finding;
    text += "\n\nClose Varnolt and the Varnolt Monitor and restore ";
    text += result.damaged.size() == 1 ? "the file" : "these files";
    text += " from a backup.";
    // The extra sentence appears only when the password file's damage is what stopped the work.
    if (result.stop == ValidationStop::PasswordsFileDamaged)
        text += " No record was removed from the damaged password file.";
    return text;
}

std::string validationStoppedText(const ValidationResult& result) {
    std::string why;
    switch (result.stop) {
    case ValidationStop::None:
    // PasswordsFileDamaged is told by damagedFilesText, so no second text is made here.
    case ValidationStop::PasswordsFileDamaged:
        return {};
    case ValidationStop::FilesNotOpened:
        why = "The password file could not be opened for writing: " +
              fileErrorText(result.fileError) + ".";
        break;
    case ValidationStop::FilesBusy:
        why = "Another program is using the password file and did not let go of it in time.";
        break;
    case ValidationStop::ReadFailed:
        why = "A record could not be read: " + fileErrorText(result.fileError) + ".";
        break;
    case ValidationStop::RemoveFailed:
        why = "An empty record could not be removed: " + fileErrorText(result.fileError) + ".";
        break;
    case ValidationStop::CommitFailed:
        why = "The removals could not be saved: " + fileErrorText(result.fileError) + ".";
        break;
    }
    // The closing sentence holds for every stop listed here, because removed is 0 after any stop.
    return "The validation was stopped. " + why + " No record was removed.";
}

} // namespace vn
