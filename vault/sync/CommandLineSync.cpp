#include "vault/sync/CommandLineSync.h"

#include "data/VaultDatabase.h"
#include "data/sync/SyncEngine.h"
#include "framework/files/FileManager.h"
#include "framework/seams/UserInterface.h"
#include "vault/signin/UserDirectory.h"
#include "vault/signin/UserPasswords.h"
#include "vault/startup/StartupOptions.h"

#include <istream>

namespace vn {
namespace {

constexpr const char* kCancelledTitle = "Synchonization cancelled";
constexpr const char* kParametersText = "Synchonization parameters incorrect.  Check command line.";
constexpr std::size_t kPasswordWidth = 128;

void tell(UserInterface& ui, const std::string& title, const std::string& text) {
    ui.message({title, text, Icon::Exclamation, ButtonOk, ButtonOk});
}

// "-" names standard input: one line, so that the password need not stand in the process list.
bool passwordGiven(const SecretText& given, std::istream& input, SecretText& password) {
    if (given.str() != "-") {
        password = given;
        return true;
    }
    std::string line;
    if (!std::getline(input, line)) {
        wipe(line);
        return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = SecretText(cutToWidth(std::string(withoutTrailingBlanks(line)), kPasswordWidth));
    wipe(line);
    return !password.empty();
}

class SilentProgress : public sync::Progress {
public:
    void start(std::int64_t, const std::string&) override {}
    bool advance(std::int64_t) override { return true; }
};

// The user named on the command line, proved by the password given there. True with the
// user's stored name and the password that goes into the file.
bool proveUser(FileManager& users, UserInterface& ui, const std::string& name,
               const SecretText& typed, sync::Party& party) {
    // As the user selection does: an empty Users table gets its automatic first user.
    if (user_directory::ensureFirstUser(users) != FileLevel::Ok)
        return false; // reported by the file manager
    if (!user_directory::load(users, name)) {
        tell(ui, kCancelledTitle, "There is no user \"" + name + "\" in this vault.");
        return false;
    }
    const RecordBuffer& user = users.record();
    party.userName = std::string(user.text(user.field("U_:NAME")));
    if (needsNoPassword(user)) {
        // A user without a password is never asked for one.
        party.password = SecretText(std::string(kNoPassword));
        return true;
    }
    switch (checkPassword(user, typed.str())) {
    case PasswordMatch::Exact:
        party.password = SecretText(std::string(withoutTrailingBlanks(typed.str())));
        return true;
    case PasswordMatch::CaseDiffers:
        tell(ui, "Access Denied", "Invalid password.  Case does not match.");
        return false;
    case PasswordMatch::Wrong:
        break;
    }
    tell(ui, "Access Denied", "Invalid password");
    return false;
}

} // namespace

int runCommandLineSync(const StartupOptions& options, VaultDatabase& database,
                       RecordFileDriver& driver, UserInterface& ui, std::istream& input) {
    SecretText password;
    if (options.syncParametersIncomplete() || !passwordGiven(options.password, input, password)) {
        tell(ui, kCancelledTitle, kParametersText);
        return kSyncExitParameters;
    }
    FileManager& users = database.users();
    if (users.open() != FileLevel::Ok)
        return kSyncExitRefused; // reported by the file manager
    sync::Party party;
    const bool proved = proveUser(users, ui, options.user, password, party);
    users.record().clear();
    users.close();
    if (!proved)
        return kSyncExitRefused;

    sync::Services services{database, driver, ui};
    SilentProgress progress;
    const sync::Outcome outcome =
        options.sync == SyncDirection::Export
            ? sync::sendEntries(services, options.file, party, progress)
            : sync::receiveEntries(services, options.file, party, progress);
    switch (outcome.status) {
    case sync::Outcome::Status::Completed:
        return outcome.failed == 0 ? kSyncExitDone : kSyncExitIncomplete;
    case sync::Outcome::Status::Cancelled:
        return kSyncExitIncomplete;
    case sync::Outcome::Status::Failed:
    case sync::Outcome::Status::PasswordMismatch:
        break;
    }
    return kSyncExitRefused;
}

} // namespace vn
