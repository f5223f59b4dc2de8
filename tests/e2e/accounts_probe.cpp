// Prints a user's accounts from a data folder, one line each, passwords deciphered:
//   vn_e2e_accounts <data folder> <user>
//   service|name|url|password|notes   (line breaks in notes shown as \n)
// The end-to-end tests read what the vault stored with it after the vault has ended.
#include "crypto/AccountPasswordFields.h"
#include "crypto/PasswordFields.h"
#include "data/DatabaseSecrets.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/settings/SettingsStore.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/MessageTable.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/SqlCipherDriver.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    using namespace vn;
    if (argc != 3) {
        std::cerr << "usage: vn_e2e_accounts <data folder> <user>\n";
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    const SecretsResult secrets = loadDatabaseSecrets();
    if (!secrets.secrets) {
        std::cerr << secrets.error << "\n";
        return 1;
    }
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages(ui, halt);
    messages.add(standardMessages());
    SystemClock clock;
    SqlCipherDriver driver;
    VaultDatabase db(driver, messages, *secrets.secrets, clock);
    const TableInfo& info = configurationTable();
    auto settingsTable = driver.table(info.description, info.physicalName, db.ownerFileKey());
    if (settingsTable->open(kModeReadOnlyShared) != 0) {
        std::cerr << "no settings\n";
        return 1;
    }
    SettingsStore store(driver, *settingsTable, ui, clock);
    const int encType = store.reload().encType;

    FileManager& passwords = db.passwords();
    if (passwords.open() != FileLevel::Ok || passwords.use() != FileLevel::Ok) {
        std::cerr << "no passwords\n";
        return 1;
    }
    RecordTable& table = passwords.table();
    RecordBuffer start(table.descriptionPtr());
    start.setText(start.field("P_:USER"), argv[2]);
    table.setPosition({table.description().keyIndex("P_:KEYSERVICE"), &start, 1, true});
    RecordBuffer record(table.descriptionPtr());
    while (table.next(record) == 0) {
        decryptPassword(passwordFieldsOf(record), db.ownerKey().str(), encType);
        std::string password(record.bytes(record.field("P_:PASSWORD")));
        password.erase(password.find_last_not_of(' ') + 1);
        std::cout << record.text(record.field("P_:SERVICE")) << "|"
                  << record.text(record.field("P_:NAME")) << "|"
                  << record.text(record.field("P_:URL")) << "|" << shown(password) << "|"
                  << shown(record.text(record.field("P_:NOTES"))) << "\n";
    }
    passwords.close();
    return 0;
}
