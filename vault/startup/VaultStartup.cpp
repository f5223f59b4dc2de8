#include "vault/startup/VaultStartup.h"

#include "data/DatabaseSecrets.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/settings/SettingsStore.h"
#include "framework/files/OpenCheck.h"
#include "framework/messages/Halt.h"
#include "framework/messages/LegacyMessages.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/ProcedureNames.h"
#include "framework/runtime/PrivateFiles.h"
#include "framework/seams/ConsoleUserInterface.h"
#include "framework/storage/SqlCipherDriver.h"
#include "framework/ui/EventLoopClock.h"
#include "framework/ui/LocaleFormats.h"
#include "framework/ui/ProgramIcon.h"
#include "framework/ui/QtClipboard.h"
#include "framework/ui/QtShell.h"
#include "framework/ui/QtUserInterface.h"
#include "framework/ui/SessionEndWatcher.h"
#include "framework/ui/StartupChecks.h"
#include "send/monitor/FileMonitorClaims.h"
#include "send/x11/SystemDesktop.h"
#include "vault/MainFrame.h"
#include "vault/VaultState.h"
#include "vault/help/HelpTopics.h"
#include "vault/passwords/PasswordListOpener.h"
#include "vault/passwords/PasswordServices.h"
#include "vault/reports/ReportCenter.h"
#include "vault/startup/StartupOptions.h"
#include "vault/sync/CommandLineSync.h"
#include "vault/users/UsersWindow.h"
#include "vault/wizard/WindowTextsReader.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <iostream>
#include <memory>

namespace vn {
namespace {

constexpr const char* kProgramTitle = "Varnolt";

void tell(UserInterface& ui, const std::string& title, const std::string& text) {
    ui.message({title, text, Icon::Exclamation, ButtonOk, ButtonOk});
}

// "Data=<folder>" makes that folder current: every data file and POSITION.INI live there.
bool enterDataFolder(const std::string& folder, UserInterface& ui) {
    if (folder.find_first_not_of(' ') == std::string::npos)
        return true;
    // A folder made here is the owner's alone; one that exists keeps its mode.
    std::string reason;
    if (!makePrivateFolder(folder, reason) || !QDir::setCurrent(QString::fromStdString(folder))) {
        tell(ui, kProgramTitle, "The data folder " + folder + " cannot be opened.");
        return false;
    }
    return true;
}

} // namespace

int runVaultProgram(int argc, char** argv) {
    // A synchronisation asked for on the command line runs without any window: it needs no
    // display, and every message is printed instead of waiting in a box nobody sees.
    const bool unattended =
        readStartupOptions(CommandLine::fromArgs(argc, argv)).sync != SyncDirection::None;
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<UserInterface> userInterface;
    if (unattended) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        userInterface = std::make_unique<ConsoleUserInterface>();
    } else {
        auto windowed = std::make_unique<QApplication>(argc, argv);
        useProgramIcon();
        // F1 opens the manual at the topic of the window it is pressed in.
        installHelpKey(windowed.get());
        app = std::move(windowed);
        userInterface = std::make_unique<QtUserInterface>();
    }
    QCoreApplication::setApplicationName(QStringLiteral("Varnolt"));
    UserInterface& ui = *userInterface;
    if (!encryptedStorageAvailable(ui, kProgramTitle))
        return 1;
    useDesktopFormats();

    const StartupOptions options = readStartupOptions(CommandLine::fromArgs(argc, argv));
    if (!enterDataFolder(options.dataFolder, ui))
        return 1;

    const SecretsResult secrets = loadDatabaseSecrets();
    if (!secrets.secrets) {
        tell(ui, kProgramTitle, secrets.error);
        return 1;
    }

    ProcessHalt halt;
    MessageManager messages(ui, halt);
    messages.add(standardMessages());
    ProcedureScope mainProcedure("Main");
    EventLoopClock clock;

    SqlCipherDriver driver;
    VaultDatabase database(driver, messages, *secrets.secrets, clock);
    const std::vector<VaultDatabase::Problem> problems = database.prepareDataFolder();
    if (!problems.empty()) {
        std::string text;
        for (const auto& problem : problems)
            text += problem.table + ": " + problem.text + "\n";
        tell(ui, "File Access Error", text + "Varnolt cannot use this data folder.");
        return 1;
    }

    // The settings table is opened with the older open check, which ends the program with
    // "Disk Error" when the table can be neither opened nor created.
    const TableInfo& settingsInfo = configurationTable();
    auto settingsTable =
        driver.table(settingsInfo.description, settingsInfo.physicalName, database.ownerFileKey());
    LegacyMessages legacy(ui, halt);
    OpenCheckRequest request;
    request.fileName = settingsInfo.physicalName;
    openCheck(*settingsTable, request, legacy, halt);
    SettingsStore settingsStore(driver, *settingsTable, ui, clock, [&] {
        openCheck(*settingsTable, request, legacy, halt);
        return true;
    });
    const SettingsValues settings = settingsStore.loadAtStartup();

    if (options.sync != SyncDirection::None)
        return runCommandLineSync(options, database, driver, ui, std::cin);

    QtClipboard clipboard;
    QtShell shell;
    VaultState state(ui, clock, clipboard, shell, messages, halt, driver, database, *settingsTable,
                     settingsStore, settings);
    database.configuration().open();
    database.passwords().open();
    database.users().open();
    if (state.cipher.init(database.ownerKey().str(), 1, 4) != FieldCipher::kOk) {
        tell(ui, kProgramTitle,
             "The field cipher could not be set up: " + state.cipher.lastErrorEvent());
        return 1;
    }
    state.cipher.setMethod(settings.encType);
    // The data folder is the current folder by now.
    const std::unique_ptr<MonitorClaims> monitorClaims = openSessionMonitorClaims();
    state.monitorClaims = monitorClaims.get();

    const std::unique_ptr<Desktop> desktop = openSystemDesktop(clock);
    MainFrame frame(state, *desktop);
    // Other windows' inner texts are read on a thread of their own, through a desktop of its
    // own, so that a slow program never holds up the wizard.
    ThreadedWindowTexts windowTexts([] {
        static SystemClock readerClock;
        return openSystemDesktop(readerClock);
    });
    const PasswordServices passwordServices{state, *desktop, frame.monitor(),
                                            [&frame] { return frame.lastForegroundWindow(); },
                                            &windowTexts};
    frame.setPasswordListOpener([&passwordServices, &frame](std::optional<int> userButton) {
        openPasswordList(passwordServices, frame.documentArea(), userButton);
        // Choosing a user may have made the first one.
        frame.refreshUserButtons();
    });
    frame.setUserSetupOpener([&state, &frame] {
        // The toolbar's user buttons follow the users as they are added, renamed or deleted.
        if (QMdiSubWindow* users = openUsersList(state, frame.documentArea()))
            QObject::connect(users, &QObject::destroyed, &frame,
                             [&frame] { frame.refreshUserButtons(); });
    });
    ReportCenter reports(state, &frame);
    frame.setReportOpeners([&reports](ReportKind kind) { reports.run(kind); },
                           [&reports] { reports.printSetup(); });
    // Once every dialog is closed: the windows close in order; should one still refuse, the
    // event loop ends anyway and the windows are taken down with the frame below.
    SessionEndWatcher sessionEnd([&frame] {
        if (!frame.close())
            QApplication::exit(0);
    });
    frame.show();
    const int code = QApplication::exec();

    // Shutdown in order: the main window has closed and saved its place; the places are
    // written, then every table is closed and the cipher let go.
    state.positions.save();
    database.users().close();
    database.passwords().close();
    database.configuration().close();
    state.cipher.kill();
    return code;
}

} // namespace vn
