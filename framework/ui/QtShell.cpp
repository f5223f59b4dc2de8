#include "framework/ui/QtShell.h"

#include "framework/ui/OpenerWatch.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace vn {

QtShell::QtShell() : QtShell(Opener{}) {}

QtShell::QtShell(Opener opener)
    : m_opener(std::move(opener)), m_watches(std::make_unique<QObject>()) {}

QtShell::~QtShell() = default;

ProgramResult QtShell::run(const std::string& commandLine, bool waitForExit) {
    ProgramResult result;
    const std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) {
        result.error = "No program was named.";
        return result;
    }
    const QString program = QString::fromStdString(words.front());
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments << QString::fromStdString(words[i]);

    if (!waitForExit) {
        result.started = QProcess::startDetached(program, arguments);
        if (!result.started)
            result.error = "The program " + words.front() + " could not be started.";
        return result;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        result.error = process.errorString().toStdString();
        return result;
    }
    result.started = true;
    process.waitForFinished(-1);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool QtShell::openDocument(const std::string& urlOrPath) {
    const QString text = QString::fromStdString(urlOrPath).trimmed();
    if (text.isEmpty())
        return false;
    // A local file is opened as a file; anything with a scheme (http:, mailto:) as a URL;
    // a bare host name such as www.example.com gets http:// in front.
    if (QFileInfo::exists(text))
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()));
    QUrl url = QUrl::fromUserInput(text);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool QtShell::openFile(const std::string& path, std::function<void()> failed) {
    const QString text = QString::fromStdString(path);
    const QFileInfo file(text);
    if (text.trimmed().isEmpty() || !file.exists())
        return false;
    return OpenerWatch::start(m_watches.get(), QString::fromStdString(m_opener.program),
                              file.absoluteFilePath(), m_opener.watchMilliseconds,
                              std::move(failed)) != nullptr;
}

} // namespace vn
