// Starting programs detached through the Qt shell: delivered programs by their other names, the
// answer told later on the event loop.
#include "framework/ui/QtShell.h"
#include "support/QtApplicationEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace vn {
namespace {

class QtShellStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath(QStringLiteral("bin"));
        QDir(folder.path()).mkpath(QStringLiteral("libexec"));
    }

    // The shell of a program installed at <folder>/bin/varnolt.
    std::unique_ptr<QtShell> shell() {
        // No opener is given. The program path names bin/varnolt, which is never created; the
        // tests expect the backup utility to be found beside it, in bin or in libexec.
        return std::make_unique<QtShell>(
            QtShell::Opener{},
            QtShell::Programs{folder.filePath(QStringLiteral("bin/varnolt")).toStdString(), 5000});
    }

    void installUtility(const QString& where) {
        QFile file(folder.filePath(where));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes each argument followed by a space, then appends its working directory,
        // so a finished record ends in a newline; the tests wait for that newline before
        // comparing.
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s ' \"$@\" > '%1'\npwd >> '%1'\n")
                       .arg(folder.filePath(QStringLiteral("seen")))
                       .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Polls the event loop up to 1000 times for 10 ms each, about 10 seconds. An empty optional
    // means no answer arrived in that time.
    std::optional<ProgramResult> startAndWait(QtShell& s, const std::string& commandLine) {
        std::optional<ProgramResult> told;
        s.start(commandLine, [&](const ProgramResult& result) { told = result; });
        // Checked right after start() returns: an answer already set would mean the callback ran
        // synchronously.
        EXPECT_FALSE(told) << "told later, never from inside start()";
        for (int i = 0; i < 1000 && !told; ++i)
            QTest::qWait(10);
        return told;
    }

    QString seen() {
        QFile file(folder.filePath(QStringLiteral("seen")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
};

TEST_F(QtShellStartTest, TheBackupUtilityStartsUnderItsOwnFileNameWhateverTheSpelling) {
    for (const QString& where :
         {QStringLiteral("bin/vnbackup"), QStringLiteral("libexec/vnbackup")}) {
        SCOPED_TRACE(where.toStdString());
        // Removes the bin copy left by the first pass, so the libexec pass can succeed only by
        // finding the utility in libexec.
        QDir(folder.path()).remove(QStringLiteral("bin/vnbackup"));
        installUtility(where);
        auto s = shell();
        // Two spellings of the same name, differing in case, must both start vnbackup.
        for (const char* commandLine : {"RARIved.EXE BACKUP=ENCCHG.ZIP", "RARIVED.EXE *.TPS"}) {
            QFile::remove(folder.filePath(QStringLiteral("seen")));
            const std::optional<ProgramResult> told = startAndWait(*s, commandLine);
            ASSERT_TRUE(told);
            EXPECT_TRUE(told->started) << told->error;
            QTRY_VERIFY_WITH_TIMEOUT(seen().endsWith(QLatin1Char('\n')), 10000);
            // section(' ', 1) drops the program name and keeps for example "BACKUP=ENCCHG.ZIP".
            // The expected record is those words, a space, and the test's current folder printed
            // by pwd.
            const QString words = QString::fromUtf8(commandLine).section(QLatin1Char(' '), 1);
            EXPECT_EQ(seen(), words + QLatin1Char(' ') + QDir::currentPath() + QLatin1Char('\n'))
                << "the arguments as written (no shell expands *.TPS), in our folder";
        }
    }
}

TEST_F(QtShellStartTest, AMissingUtilityIsReportedAsNotStarted) {
    auto s = shell();
    const std::optional<ProgramResult> told = startAndWait(*s, "RARIved.EXE BACKUP=ENCCHG.ZIP");
    ASSERT_TRUE(told);
    EXPECT_FALSE(told->started);
    // With no vnbackup installed, the answer still comes through the callback, with started false
    // and an error naming the program as spelled on the command line.
    EXPECT_NE(told->error.find("RARIved.EXE is not installed"), std::string::npos) << told->error;
    // The same with the waiting form used for other programs.
    EXPECT_FALSE(s->run("RARIVED.EXE *.TPS", false).started);
}

TEST_F(QtShellStartTest, OtherProgramsAreLookedUpAsUsual) {
    auto s = shell();
    std::optional<ProgramResult> told = startAndWait(*s, "true");
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->started) << told->error;
    told = startAndWait(*s, "no-such-program-here");
    ASSERT_TRUE(told);
    EXPECT_FALSE(told->started);
    // An empty command line is answered through the callback as well, with started false.
    told = startAndWait(*s, "");
    ASSERT_TRUE(told);
    EXPECT_FALSE(told->started);
}

} // namespace
} // namespace vn
