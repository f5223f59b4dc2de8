/*
 * Carries out the Shell seam with Qt. Each command line is first split into words. run either
 * starts the first word detached or waits for it to end. start hands a detached start to a
 * DetachedStartWatch parented to m_watches and reports through done. openFile gives the file to
 * the opener program under an OpenerWatch parented to the same object. Failures found before any
 * process exists still reach done later, queued on the event loop, so the caller sees the same
 * order either way.
 */
#include "framework/ui/QtShell.h"

#include "framework/runtime/HelperPrograms.h"
#include "framework/ui/DetachedStartWatch.h"
#include "framework/ui/OpenerWatch.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace vn {

QtShell::QtShell() : QtShell(Opener{}) {}

QtShell::QtShell(Opener opener) : QtShell(std::move(opener), Programs{}) {}

// m_watches is the parent of every watch made here, so the watches go when the shell does; as
// OpenerWatch states, the opener itself is never killed by that.
QtShell::QtShell(Opener opener, Programs programs)
    : m_opener(std::move(opener)), m_programs(std::move(programs)),
      m_watches(std::make_unique<QObject>()) {}

QtShell::~QtShell() = default;

// Every failure path sets error. started stays false unless a process began, and exitCode is -1
// when the program did not exit normally, for example when it crashed or was ended by a signal.
ProgramResult QtShell::run(const std::string& commandLine, bool waitForExit) {
    ProgramResult result;
    const std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) {
        result.error = "No program was named.";
        return result;
    }
    // A delivered program goes by its other name only in command lines; on disk it has its own.
    QString program = QString::fromStdString(words.front());
    // Only delivered programs are resolved here; any other word goes to QProcess as it is, and
    // QProcess looks it up itself.
    if (deliveredProgramFile(words.front())) {
        program = QString::fromStdString(programFile(words.front()));
        if (program.isEmpty()) {
            result.error = "The program " + words.front() + " is not installed.";
            return result;
        }
    }
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments << QString::fromStdString(words[i]);

    // Detached: the call returns at once, and only whether the start succeeded is known.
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
    // -1 means no time limit, so the calling thread blocks until the program ends.
    process.waitForFinished(-1);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

std::string QtShell::programFile(const std::string& word) const {
    if (const std::optional<std::string> delivered = deliveredProgramFile(word)) {
        const std::string running =
            m_programs.runningProgram.empty() ? runningProgramPath() : m_programs.runningProgram;
        return findHelperProgram(running, *delivered);
    }
    // A word containing a slash, relative or absolute, is returned without checking that it
    // exists.
    if (word.find('/') != std::string::npos)
        return word;
    return QStandardPaths::findExecutable(QString::fromStdString(word)).toStdString();
}

void QtShell::start(const std::string& commandLine,
                    std::function<void(const ProgramResult&)> done) {
    // done is captured by reference, so tell must only be used before done is moved into the watch
    // below; the queued lambda takes its own copy.
    const auto tell = [this, &done](std::string error) {
        ProgramResult failed;
        failed.error = std::move(error);
        // Told later, on this thread, as a start that ran would be.
        QMetaObject::invokeMethod(
            m_watches.get(),
            [done, failed] {
                if (done)
                    done(failed);
            },
            Qt::QueuedConnection);
    };
    std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) {
        tell("No program was named.");
        return;
    }
    // Unlike run, start resolves every program word through programFile, so an unknown plain name
    // fails here rather than at launch.
    const std::string file = programFile(words.front());
    if (file.empty()) {
        tell("The program " + words.front() + " is not installed.");
        return;
    }
    std::string error;
    // begin fills error when it returns null; the whole word list, program word included, is
    // passed on.
    std::unique_ptr<DetachedStart> started = DetachedStart::begin(file, words, error);
    if (!started) {
        tell("The program " + words.front() + " could not be started: " + error + ".");
        return;
    }
    DetachedStartWatch::watch(m_watches.get(), std::move(started),
                              m_programs.startLimitMilliseconds, words.front(), std::move(done));
}

// Answers false for blank text and for text that QUrl cannot turn into a valid URL; otherwise it
// answers with the desktop's result.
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

// True only when the opener was started; a later failing exit arrives through failed instead. A
// blank or missing path answers false at once, and failed is never called.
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
