/*
 * Maps windows and ids to places in the HTML manual, finds the manual's folder on disk, and routes
 * every help request through one replaceable opener. showHelp looks the id up in the topic table
 * and hands the topic to the opener, which by default opens HelpWindow; setHelpOpener swaps that
 * opener out. installHelpKey puts an event filter on the application that turns F1 into showHelp
 * for the window holding the pressed widget.
 */
#include "vault/help/HelpTopics.h"

#include "vault/help/HelpWindow.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

namespace vn {
namespace {

HelpOpener& currentOpener() {
    // A function-local static exists from the first call on, starts as the HelpWindow opener, and
    // is the one object that showHelp and setHelpOpener share.
    static HelpOpener opener = [](const HelpTopic& topic, QWidget* from) {
        HelpWindow::showTopic(topic, from);
    };
    return opener;
}

// F1 is taken before the focused control sees it: no control of ours uses it.
class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, this filter sees key presses meant for every object. Returning
    // true consumes F1 so the widget never gets it; presses sent to non-widget objects are passed
    // on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // The topic is chosen from the pressed widget itself, while the help opens from its
            // top-level window, which showTopic checks for modality.
            showHelp(helpTopicFor(widget).id, widget->window());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

const std::vector<HelpTopic>& helpTopics() {
    // The views point at string literals, which last for the whole run. The contents topic must
    // stay first, because helpTopic and helpTopicFor fall back to front(). Entries with an empty
    // window can be reached only by id.
    static const std::vector<HelpTopic> kTopics = {
        {"contents", "index.html", "", ""},
        {"about", "vault.html", "", ""},
        {"first-start", "vault.html", "first-start", ""},
        {"configuration", "vault.html", "configuration", ""},
        {"main-window", "main-window.html", "", "Main"},
        {"monitor-switch", "main-window.html", "monitor-switch", ""},
        {"clipboard-clearing", "main-window.html", "clipboard", ""},
        {"close-down", "main-window.html", "close-down", "Countdown"},
        {"options", "main-window.html", "options", "Options"},
        {"sign-in", "users.html", "sign-in", "SelectUsers"},
        {"password-check", "users.html", "password-check", "SecurityCheck"},
        {"users", "users.html", "user-list", "BrowseUsers"},
        {"user-form", "users.html", "user-form", "UpdateUsers"},
        {"password-list", "passwords.html", "", "BrowsePasswords"},
        {"display-all", "passwords.html", "display-all", "DisplayAll"},
        {"password-form", "form.html", "", "UpdatePasswords"},
        {"send-settings", "form.html", "send", ""},
        {"advanced-settings", "form.html", "advanced", "UpdatePasswordAdvSet"},
        {"key-language", "keys.html", "", ""},
        {"key-list", "keys.html", "key-names", "SelectKeys"},
        {"wizard", "wizard.html", "", "AddPassword"},
        {"generator", "generator.html", "", "GeneratePassword"},
        {"file-encryption", "file-encryption.html", "", ""},
        {"encrypt-file", "file-encryption.html", "encrypt", "EncryptionWizard"},
        {"decrypt-file", "file-encryption.html", "decrypt", "DecryptionWizard"},
        {"import-export", "import-export.html", "", ""},
        {"export", "import-export.html", "export", "ExportPasswords"},
        {"import", "import-export.html", "import", "ImportPasswords"},
        {"import-progress", "import-export.html", "import", "ImportingRecords"},
        {"pictures", "import-export.html", "pictures", "EnterPicture"},
        {"synchronisation", "synchronisation.html", "window", "Synchronize"},
        {"sync-progress", "synchronisation.html", "window", "ProcessingRecords"},
        {"sync-command-line", "synchronisation.html", "command-line", ""},
        {"encryption-type", "cipher-change.html", "change", "EncType"},
        {"cipher-progress", "cipher-change.html", "change", "Progress"},
        {"validate-database", "cipher-change.html", "validate", ""},
        {"backup", "backup.html", "", ""},
        {"restore", "backup.html", "restore", ""},
        {"reports", "reports.html", "", ""},
        {"report-progress", "reports.html", "running", "ReportProgress"},
        {"report-preview", "reports.html", "preview", "ReportPreview"},
        {"custom-report", "reports.html", "custom", "CustomReport"},
        {"monitor-program", "monitor.html", "", "VarnoltMonitor"},
        {"monitor-options", "monitor.html", "options", "MonitorOptions"},
        {"monitor-claims", "monitor.html", "claims", ""},
    };
    return kTopics;
}

const HelpTopic& helpTopic(std::string_view id) {
    for (const HelpTopic& topic : helpTopics()) {
        if (topic.id == id)
            return topic;
    }
    // An unknown id gives the contents page rather than failing.
    return helpTopics().front();
}

const HelpTopic& helpTopicFor(const QWidget* widget) {
    // The walk starts at the widget itself and climbs through its parents, so the innermost named
    // window with a topic wins. A field inside a widget named GeneratePassword gives the generator
    // topic, even if an outer window has a topic too.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        for (const HelpTopic& topic : helpTopics()) {
            // Topics with an empty window are skipped, so an unnamed widget never matches; the
            // window name is compared as Latin-1 text.
            if (!topic.window.empty() &&
                name == QLatin1String(topic.window.data(), qsizetype(topic.window.size())))
                return topic;
        }
    }
    return helpTopics().front();
}

std::string helpFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    // A set, non-empty VARNOLT_HELP decides alone: if it is not a directory, the result is empty
    // and the other places are not tried.
    if (const char* configured = std::getenv("VARNOLT_HELP");
        configured != nullptr && *configured != '\0')
        return fs::is_directory(configured, error) ? std::string(configured) : std::string();
    // On Linux, /proc/self/exe links to the running program. The error_code overloads report
    // failure through error instead of throwing.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // build/vault/varnolt and build/monitor/vnmon, or bin/ of an installation.
        const fs::path beside = program.parent_path().parent_path() / "share/varnolt/help";
        // A folder counts only if it holds index.html, the contents page.
        if (fs::is_regular_file(beside / "index.html", error))
            return beside.string();
    }
    const fs::path system = "/usr/share/varnolt/help";
    return fs::is_regular_file(system / "index.html", error) ? system.string() : std::string();
}

void showHelp(std::string_view topicId, QWidget* from) {
    // An empty opener, which setHelpOpener accepts, makes F1 and every help request do nothing.
    if (currentOpener())
        currentOpener()(helpTopic(topicId), from);
}

HelpOpener setHelpOpener(HelpOpener opener) {
    // The old opener is moved out before the new one is moved in, so the caller can put the old
    // one back later.
    HelpOpener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

void installHelpKey(QObject* application) {
    // The filter is parented to the application object, which deletes it along with itself.
    application->installEventFilter(new HelpKey(application));
}

} // namespace vn
