// Handing files to the desktop's opener: what counts as opened, and what is reported later.
#include "framework/ui/QtShell.h"
#include "support/QtApplicationEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>

namespace vn {
namespace {

class QtShellOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        document = writeFile("My report; $(rm -rf ~).txt", "text", false);
    }

    // A file in the test folder; an executable one serves as a stand-in opener.
    std::string writeFile(const QString& name, const QByteArray& contents, bool executable) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        if (executable)
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName().toStdString();
    }

    // An opener script that notes what it was given and ends with the exit code, after a pause.
    std::string opener(int exitCode, const char* pause = "0") {
        const QString seen = folder.filePath("seen");
        return writeFile(QStringLiteral("opener%1").arg(++openers),
                         QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nsleep %2\nexit %3\n")
                             .arg(seen, pause)
                             .arg(exitCode)
                             .toUtf8(),
                         true);
    }

    std::string seenByOpener() {
        QFile file(folder.filePath("seen"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir folder;
    std::string document;
    int openers = 0;
    int failures = 0;
    std::function<void()> countFailure = [this] {
        ++failures;
    };
};

TEST_F(QtShellOpenerTest, AFileThatIsNotThereOrAnOpenerThatCannotStartFailsAtOnce) {
    QtShell shell({opener(0), 5000});
    EXPECT_FALSE(shell.openFile(folder.filePath("missing.txt").toStdString(), countFailure));
    EXPECT_FALSE(shell.openFile("missing-tool --fast", countFailure));
    EXPECT_FALSE(shell.openFile("   ", countFailure));
    QtShell noOpener({folder.filePath("no-such-opener").toStdString(), 5000});
    EXPECT_FALSE(noOpener.openFile(document, countFailure));
    QTest::qWait(100);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(seenByOpener(), ""); // nothing was run
}

TEST_F(QtShellOpenerTest, AnOpenerThatFailsIsReportedLaterAndOneThatWorksIsNot) {
    struct Case {
        int exitCode;
        int expectedFailures;
    };
    for (const Case c : {Case{3, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.exitCode);
        failures = 0;
        QFile::remove(folder.filePath("seen"));
        QtShell shell({opener(c.exitCode), 5000});
        ASSERT_TRUE(shell.openFile(document, countFailure));
        // The file is handed over as one argument, untouched by any shell.
        QTRY_COMPARE_WITH_TIMEOUT(seenByOpener(), document, 5000);
        QTest::qWait(300);
        EXPECT_EQ(failures, c.expectedFailures);
    }
}

TEST_F(QtShellOpenerTest, AnOpenerThatKeepsRunningIsNeitherWaitedForNorReportedAfterTheWatch) {
    QtShell shell({opener(4, "2"), 200});
    QElapsedTimer started;
    started.start();
    ASSERT_TRUE(shell.openFile(document, countFailure));
    EXPECT_LT(started.elapsed(), 1500); // the caller went on while the opener still ran
    QTRY_COMPARE_WITH_TIMEOUT(seenByOpener(), document, 5000);
    // It ends with an error only after the watch: by then it stood for the opened program.
    QTest::qWait(2500);
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace vn
