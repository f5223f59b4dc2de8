/*
 * Runs the options window's two database jobs the same way. Each fills a request from the open
 * database's owner key and file keys, runs the work on a worker thread behind a ProgressWindow
 * with a SqlCipherDriver of its own, wipes the copied owner key, and reports the outcome as
 * OK-only messages. The cipher change also reloads the stored settings so that the program's
 * cipher follows them. When a record write fails, it hands the file error on before showing the
 * stopped message.
 */
#include "vault/options/DatabaseMaintenance.h"

#include "crypto/maintenance/CipherChange.h"
#include "crypto/maintenance/DatabaseValidation.h"
#include "crypto/maintenance/MaintenanceTexts.h"
#include "data/TableInfo.h"
#include "framework/messages/MessageManager.h"
#include "framework/seams/Clock.h"
#include "framework/storage/RecordFileName.h"
#include "framework/storage/SqlCipherDriver.h"
#include "vault/VaultState.h"
#include "vault/options/ProgressWindow.h"

namespace vn {
namespace {

// The message number handed to throwFile, together with the passwords table's name, when a record
// write fails.
constexpr int kMessageRecordNotUpdated = 25;

void tell(VaultState& state, const std::string& title, const std::string& text, Icon icon) {
    state.ui.message({title, text, icon, ButtonOk, ButtonOk});
}

// The program goes on with what is stored now: after a change, or when another program
// changed the cipher in between.
void followStoredSettings(VaultState& state) {
    // The settings are reloaded before the cipher is set, so setMethod gets the encType just read
    // from the store.
    state.settings = state.settingsStore.reload();
    state.cipher.setMethod(state.settings.encType);
}

RecordFileToCheck fileToCheck(const TableInfo& table, const FileKey& key, bool passwords) {
    RecordFileName name;
    // name.file is whatever parseRecordFileName fills in from the table's physical name.
    parseRecordFileName(table.physicalName, name);
    return {name.file, table.physicalName, key, passwords};
}

} // namespace

bool convertEncryptionType(VaultState& state, QWidget* parent, int oldCipher, int newCipher) {
    CipherChangeRequest request;
    request.oldCipher = oldCipher;
    request.newCipher = newCipher;
    request.ownerKey = state.database.ownerKey().str();
    request.fileKey = state.database.ownerFileKey();
    request.today = state.clock.today();
    CipherChangeResult result;
    {
        ProgressWindow progress(QStringLiteral("Processing Records"),
                                QStringLiteral("Updating Encryption Method"), parent);
        // runToTheEnd returns only after the work has finished on its thread, so result is written
        // before it is read below.
        progress.runToTheEnd([&](const auto& report) {
            // A driver of its own: the work's connection and transaction stay apart from the
            // tables the program's windows use meanwhile.
            SqlCipherDriver driver;
            result = reencipherPasswords(driver, request, report);
        });
    }
    // The key copy is wiped whatever the outcome, and the settings are reloaded even when the
    // change stopped part-way.
    wipe(request.ownerKey);
    followStoredSettings(state);
    // Same old and new cipher: nothing to tell, and false.
    if (result.stop == CipherChangeStop::SameCipher)
        return false;
    if (result.completed()) {
        tell(state, "Conversion Complete",
             conversionSummary(result.converted, oldCipher, newCipher), Icon::Information);
        return true;
    }
    // Only a failed record write records the runtime and file errors and raises the file message;
    // the stopped text follows in every unfinished case.
    if (result.stop == CipherChangeStop::PutFailed) {
        setRuntimeError(result.fileError.code, result.fileError.text);
        setFileError(result.fileError.fileCode, result.fileError.fileText);
        state.messages.throwFile(kMessageRecordNotUpdated, passwordsTable().displayName);
    }
    tell(state, "Conversion Stopped", conversionStoppedText(result, oldCipher, newCipher),
         Icon::Exclamation);
    return false;
}

void runDatabaseValidation(VaultState& state, QWidget* parent) {
    ValidationRequest request;
    request.ownerKey = state.database.ownerKey().str();
    request.fileKey = state.database.ownerFileKey();
    const FileKey& owner = state.database.ownerFileKey();
    request.files = {
        fileToCheck(passwordsTable(), owner, true),
        fileToCheck(levelsTable(), owner, false),
        fileToCheck(wordsTable(), state.database.wordListFileKey(), false),
        fileToCheck(scriptPasteTable(), FileKey::none(), false),
    };
    ValidationResult result;
    {
        ProgressWindow progress(QStringLiteral("Validate database"),
                                QStringLiteral("Checking the database files"), parent);
        progress.runToTheEnd([&](const auto& report) {
            SqlCipherDriver driver;
            result = vn::validateDatabase(driver, request, report);
        });
    }
    wipe(request.ownerKey);
    // Damaged files are reported first, then either the summary or, when there is one, the stopped
    // text.
    if (const std::string damaged = damagedFilesText(result); !damaged.empty())
        tell(state, "Damaged Database File", damaged, Icon::Hand);
    if (result.completed())
        tell(state, "Status", validationSummary(result.removed), Icon::Information);
    else if (const std::string stopped = validationStoppedText(result); !stopped.empty())
        tell(state, "Validation Stopped", stopped, Icon::Exclamation);
}

} // namespace vn
