#include "monitor/MonitorApplication.h"

#include "data/DatabaseSecrets.h"
#include "framework/messages/Halt.h"
#include "framework/messages/LegacyMessages.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/ProcedureNames.h"
#include "framework/runtime/CommandLine.h"
#include "framework/storage/SqlCipherDriver.h"
#include "framework/ui/EventLoopClock.h"
#include "framework/ui/LocaleFormats.h"
#include "framework/ui/ProgramIcon.h"
#include "framework/ui/QtClipboard.h"
#include "framework/ui/QtShell.h"
#include "framework/ui/QtUserInterface.h"
#include "framework/ui/SessionEndWatcher.h"
#include "framework/ui/StartupChecks.h"
#include "monitor/MonitorDatabase.h"
#include "monitor/MonitorPictures.h"
#include "monitor/MonitorState.h"
#include "monitor/MonitorWindow.h"
#include "monitor/SystemTrayArea.h"
#include "send/monitor/FileMonitorClaims.h"
#include "send/x11/SystemDesktop.h"
#include "vault/help/HelpTopics.h"

#include <QApplication>
#include <QDir>

namespace vn {
namespace {

constexpr const char* kProgramTitle = "Varnolt Monitor";

void tell(UserInterface& ui, const std::string& text) {
    ui.message({kProgramTitle, text, Icon::Exclamation, ButtonOk, ButtonOk});
}

// "Data=<folder>" makes that folder current. The monitor never makes a data folder: only the
// vault sets one up.
bool enterDataFolder(const std::string& folder, UserInterface& ui) {
    if (folder.find_first_not_of(' ') == std::string::npos)
        return true;
    if (!QDir::setCurrent(QString::fromStdString(folder))) {
        tell(ui, "The data folder " + folder + " cannot be opened.");
        return false;
    }
    return true;
}

} // namespace

int runMonitor(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnolt Monitor"));
    // The program lives on while its window is in the tray and its dialogs close.
    QApplication::setQuitOnLastWindowClosed(false);
    useProgramIcon();
    // F1 opens the manual at the topic of the window it is pressed in.
    installHelpKey(&app);
    QtUserInterface ui;
    if (!encryptedStorageAvailable(ui, kProgramTitle))
        return 1;
    useDesktopFormats();

    if (!enterDataFolder(CommandLine::fromArgs(argc, argv).valueOr("Data"), ui))
        return 1;
    const SecretsResult secrets = loadDatabaseSecrets();
    if (!secrets.secrets) {
        tell(ui, secrets.error);
        return 1;
    }

    ProcessHalt halt;
    MessageManager messages(ui, halt);
    messages.add(standardMessages());
    ProcedureScope mainProcedure("Main");
    EventLoopClock clock;
    QtClipboard clipboard;
    QtShell shell;
    SqlCipherDriver driver;
    MonitorDatabase database(driver, messages, *secrets.secrets, clock, ui, halt);
    if (!database.open())
        return 1;

    SettingsStore& store = database.settings();
    const MonitorSettings settings = monitor_settings::readAtStartup(store);
    const std::unique_ptr<Desktop> desktop = openSystemDesktop(clock);
    MonitorState state(ui, clock, clipboard, shell, *desktop, driver, database.database(), store,
                       settings, store.reload());
    state.places.load();
    // The data folder is the current folder by now. Another program of this session watching
    // the same user's entries (the vault, a second monitor) types them; this one then waits.
    const std::unique_ptr<MonitorClaims> monitorClaims = openSessionMonitorClaims();
    state.monitorClaims = monitorClaims.get();

    SystemTrayArea tray;
    MonitorWindow window(state, tray);
    QObject::connect(&window, &MonitorWindow::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Once every dialog is closed the window closes in order; should it refuse, the event loop
    // ends anyway.
    SessionEndWatcher sessionEnd([&window] {
        if (!window.close())
            QApplication::exit(0);
    });
    window.start();
    const int code = QApplication::exec();

    // Shutdown in order: the window has removed the tray icon and saved its list and place;
    // the tables close as the database goes.
    state.places.save();
    return code;
}

} // namespace vn
