/*
 * Runs the vault program: builds the Qt application and its message seam, and stops with 1 when
 * encryptedStorageAvailable reports failure. It then switches to desktop formats and enters the
 * data folder named on the command line, and only after that does the main window open and the
 * event loop run until exit.
 */
#include "vault/VaultApplication.h"

#include "framework/runtime/CommandLine.h"
#include "framework/ui/LocaleFormats.h"
#include "framework/ui/QtUserInterface.h"
#include "framework/ui/StartupChecks.h"
#include "vault/MainFrame.h"

#include <QApplication>
#include <QDir>

namespace vn {
namespace {

// "Data=<folder>" makes that folder current: every data file and POSITION.INI live there.
bool enterDataFolder(const CommandLine& commandLine, UserInterface& ui) {
    const std::string folder = commandLine.valueOr("Data");
    // No Data value, or one made only of spaces, keeps the current directory.
    if (folder.find_first_not_of(' ') == std::string::npos)
        return true;
    const QString path = QString::fromStdString(folder);
    // mkpath also creates any missing parent folders; if either step fails, the start is reported
    // and stopped.
    if (!QDir().mkpath(path) || !QDir::setCurrent(path)) {
        ui.message({"Varnolt", "The data folder " + folder + " cannot be opened.", Icon::Hand,
                    ButtonOk, ButtonOk});
        return false;
    }
    return true;
}

} // namespace

int runVault(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnolt"));
    QtUserInterface ui;
    if (!encryptedStorageAvailable(ui, "Varnolt"))
        return 1;
    useDesktopFormats();
    const CommandLine commandLine = CommandLine::fromArgs(argc, argv);
    if (!enterDataFolder(commandLine, ui))
        return 1;

    MainFrame frame;
    frame.show();
    return QApplication::exec();
}

} // namespace vn
