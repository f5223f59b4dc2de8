/*
 * Runs the built program as a child process, against two vault folders, to test sending and
 * receiving from the command line. Program prepares one environment and reuses it for every
 * launch. start launches the child, writes the given standard input and closes it; run also waits
 * and collects the exit status and both output streams. The fixture creates a "home" vault with
 * user anne and an "office" vault with user bob, both with the same password, so a file sent from
 * home can be received at office. The tests expect exit status 0 on success, 1 on a refusal and 2
 * when the sync parameters are incomplete, and they also check what runs killed partway leave
 * behind.
 */
#include "data/SyncVault.h"
#include "framework/storage/StorageTestSupport.h"
#include "support/FileBytes.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/signin/UserPasswords.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>
#include <gtest/gtest.h>

namespace vn::test {
namespace {

// status stays -1 when the program does not finish in time or does not exit normally.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// The program itself, as a script would run it: no display, the test vaults' owner-key
// constant, no configuration file.
class Program {
public:
    explicit Program(const std::filesystem::path& home) {
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            m_environment.remove(QString::fromUtf8(name));
        // The owner-key constant is the same syncTestConstant() the SyncVault fixtures use, so the
        // child can open the vaults they created.
        m_environment.insert("VARNOLT_OWNER_KEY_CONSTANT",
                             QString::fromStdString(syncTestConstant()));
        m_environment.insert("VARNOLT_WORDLIST_PASSWORD", "testwordlist");
        m_environment.insert("VARNOLT_CONFIG",
                             QString::fromStdString((home / "none.ini").string()));
        // HOME and the configuration path both point into the test's folder rather than the real
        // user's.
        m_environment.insert("HOME", QString::fromStdString(home.string()));
    }

    void start(QProcess& process, const std::vector<std::string>& words,
               const std::string& input) const {
        QStringList arguments;
        for (const std::string& word : words)
            arguments << QString::fromStdString(word);
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral(VN_VARNOLT_PROGRAM), arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        // The whole input is written at once and standard input is then closed. A child reading
        // the password from "-" therefore sees end of input right after it, and an empty input
        // means immediate end of file.
        process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
    }

    // Waits up to 120 s. On a timeout it kills the child, records a failure and returns status -1
    // with empty output, so the caller's checks fail instead of hanging.
    ProgramRun run(const std::vector<std::string>& words, const std::string& input = {}) const {
        QProcess process;
        start(process, words, input);
        ProgramRun result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return result;
        }
        // A crashed or killed child gives -1 rather than an exit code that carries no meaning.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }

private:
    QProcessEnvironment m_environment;
};

class SyncCommandLineTest : public StorageFolder {
protected:
    void SetUp() override {
        StorageFolder::SetUp();
        home = std::make_unique<SyncVault>(folder_ / "home", homeUi);
        office = std::make_unique<SyncVault>(folder_ / "office", officeUi);
        // The Program gets the test folder as its home, so every run shares that environment.
        program = std::make_unique<Program>(folder_);
        file = path("carry.SYN");
        // Both users get the same password, because a receiver with a different password is
        // refused, as the refusal test shows with carl.
        addUser(*home, "anne", "s3cret");
        addUser(*office, "bob", "s3cret");
    }
    // The vaults are released before the base teardown runs on the folder they live in.
    void TearDown() override {
        home.reset();
        office.reset();
        StorageFolder::TearDown();
    }

    static void addUser(SyncVault& vault, const std::string& name, const std::string& password) {
        vault.addUser(name, [&](RecordBuffer& r) { ASSERT_TRUE(storePassword(r, password)); });
    }
    // Builds the Data keyword that points the child at a vault folder.
    std::string data(const SyncVault& vault) const { return "Data=" + vault.folder().string(); }

    ScriptedUserInterface homeUi, officeUi;
    std::unique_ptr<SyncVault> home, office;
    std::unique_ptr<Program> program;
    std::string file;
};

// Office already has a Mail entry with the same fields as home's. The receive therefore counts
// only Bank as added, nothing as updated, and office's notes "tie: stays" survive. A second
// receive of the same file changes nothing and prints no summary.
TEST_F(SyncCommandLineTest, SendsAndReceivesWithThePasswordOnStandardInput) {
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "pin", "statement\nbytes"});
    home->addEntry("anne", {"Mail", "anne", 80011, 100, "imap", ""});
    office->addEntry("bob", {"Mail", "anne", 80011, 100, "tie: stays", ""});

    // "-" makes the child read the password from standard input, which here holds "s3cret\n".
    const ProgramRun sent = program->run({data(*home), "/SyncOut", "anne", "-", file}, "s3cret\n");
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out, "varnolt: Done: Records added to the synchonization file:  2\n");
    EXPECT_EQ(sent.err, "");

    const ProgramRun got = program->run({data(*office), "/SyncIn", "bob", "-", file}, "s3cret\n");
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "varnolt: Done: Records added:  1\n  \n  Records updated:  0\n");
    const auto entries = office->entries("bob");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].attachment, "statement\nbytes");
    EXPECT_EQ(entries[1].notes, "tie: stays");

    const ProgramRun again = program->run({data(*office), "/SyncIn", "bob", "-", file}, "s3cret\n");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "") << "nothing added or updated: no summary";
    EXPECT_EQ(office->entries("bob").size(), 2u);
}

// The keyword forms and the positions, wherever the keywords stand.
struct FormCase {
    const char* what;
    std::vector<std::string> send; // with {data}, {file} and {pw} filled in
};

class SyncCommandLineForms : public SyncCommandLineTest,
                             public ::testing::WithParamInterface<FormCase> {};

TEST_P(SyncCommandLineForms, SendWithEveryForm) {
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "pin", ""});
    std::vector<std::string> words;
    // Each word is taken by value so the placeholders are replaced in a copy. Only the first
    // occurrence of each mark in a word is replaced.
    for (std::string word : GetParam().send) {
        for (const auto& [mark, value] :
             {std::pair<std::string, std::string>{"{data}", home->folder().string()},
              {"{file}", file}}) {
            if (const auto at = word.find(mark); at != std::string::npos)
                word.replace(at, mark.size(), value);
        }
        words.push_back(word);
    }
    // No standard input is needed, because every form carries the password in the words.
    const ProgramRun sent = program->run(words);
    EXPECT_EQ(sent.status, 0) << GetParam().what << ": " << sent.err;
    EXPECT_EQ(sent.out, "varnolt: Done: Records added to the synchonization file:  1\n")
        << GetParam().what;
    // Receiving the file at office proves that each form wrote a usable file.
    EXPECT_EQ(program->run({data(*office), "/SyncIn", "bob", "s3cret", file}).status, 0);
    EXPECT_EQ(office->entries("bob").size(), 1u) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SyncCommandLineForms,
    ::testing::Values(
        FormCase{"data first, then positions",
                 {"Data={data}", "/SyncOut", "anne", "s3cret", "{file}"}},
        FormCase{"data last", {"/SyncOut", "anne", "s3cret", "{file}", "Data={data}"}},
        FormCase{"keywords",
                 {"Sync=Out", "User=anne", "Password=s3cret", "File={file}", "Data={data}"}},
        FormCase{"keywords between the positions",
                 {"/SYNCOUT", "anne", "Data={data}", "s3cret", "FILE={file}"}}));

// A valid file is sent first, and carl is added at office with a different password. Each refused
// case must exit with 1, print its message on standard error and print nothing on standard output.
// Afterwards office must hold no entries for any user. "S3CRET" differs from the password only in
// letter case and gets its own message.
TEST_F(SyncCommandLineTest, AWrongPasswordOrUnknownUserWritesNothingAndFails) {
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "pin", ""});
    ASSERT_EQ(program->run({data(*home), "/SyncOut", "anne", "s3cret", file}).status, 0);
    addUser(*office, "carl", "other");

    struct Refused {
        std::vector<std::string> words;
        std::string input;
        const char* says;
    };
    const Refused cases[] = {
        {{data(*office), "/SyncIn", "bob", "wrong", file}, "", "Access Denied: Invalid password"},
        {{data(*office), "/SyncIn", "bob", "-", file}, "S3CRET\n", "Case does not match"},
        {{data(*office), "/SyncIn", "nobody", "s3cret", file}, "", "There is no user \"nobody\""},
        {{data(*office), "/SyncIn", "carl", "other", file},
         "",
         "Password mismatch: The user receiving"},
        {{data(*office), "/SyncIn", "bob", "s3cret", path("absent.SYN")}, "", "Error: The file"},
    };
    for (const Refused& c : cases) {
        const ProgramRun got = program->run(c.words, c.input);
        EXPECT_EQ(got.status, 1) << c.says << ": " << got.err;
        EXPECT_NE(got.err.find(c.says), std::string::npos) << got.err;
        EXPECT_EQ(got.out, "");
    }
    EXPECT_TRUE(office->entries().empty());
}

// All three runs must exit with 2 and print the same error. The first has no file. The second asks
// for the password on standard input but gets an empty input. The third gives keywords but no
// password.
TEST_F(SyncCommandLineTest, MissingParametersAreReportedWithoutAWindow) {
    for (const auto& [words, input] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{data(*home), "/SyncIn", "anne", "s3cret"}, ""},
             {{data(*home), "/SyncIn", "anne", "-", file}, ""},
             {{data(*home), "Sync=Import", "User=anne", "File=" + file}, ""}}) {
        const ProgramRun got = program->run(words, input);
        EXPECT_EQ(got.status, 2) << words.back();
        EXPECT_EQ(got.err, "varnolt: Synchonization cancelled: Synchonization parameters "
                           "incorrect.  Check command line.\n");
    }
    // None of these runs is a send, so the carried file must still not exist.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A receive killed outright leaves every entry whole: each is added in one transaction with its
// notes and attached file. The next receive brings the rest.
TEST_F(SyncCommandLineTest, AReceiveKilledHalfwayLeavesAConsistentDatabase) {
    constexpr int kEntries = 60;
    // Each attachment is 256 KiB of the service's last character followed by the service name,
    // which makes every one distinct. For "S100" that is 262144 '0' characters, then "S100".
    const auto attachmentOf = [](const std::string& service) {
        return std::string(256 * 1024, service.back()) + service;
    };
    for (int i = 0; i < kEntries; ++i) {
        const std::string service = "S" + std::to_string(100 + i);
        home->addEntry(
            "anne", {service, "anne", 80010, 100 + i, "notes " + service, attachmentOf(service)});
    }
    // Sixty such entries keep the receive running long enough to be watched.
    ASSERT_EQ(program->run({data(*home), "/SyncOut", "anne", "s3cret", file}).status, 0);

    QProcess receiving;
    program->start(receiving, {data(*office), "/SyncIn", "bob", "-", file}, "s3cret\n");
    // Every write transaction of the receiving vault shows its journal for a moment; the
    // database itself is not read meanwhile, so that the test never stands in the writer's way.
    const std::filesystem::path journal = office->folder() / "VN_DATA.TPS-journal";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int transactions = 0;
    bool inTransaction = false;
    // Polling stops after 16 transactions have been seen, after 90 s, or when the child has ended.
    while (transactions < 16 && std::chrono::steady_clock::now() < deadline &&
           receiving.state() != QProcess::NotRunning) {
        const bool now = std::filesystem::exists(journal);
        // Only a change from journal absent to journal present counts, so a journal seen over
        // several polls counts as one transaction. Polling runs every 0.5 ms so that short
        // transactions are not missed.
        transactions += now && !inTransaction ? 1 : 0;
        inTransaction = now;
        QThread::usleep(500);
    }
    const auto entries = office->entries("bob");
    EXPECT_LT(entries.size(), static_cast<std::size_t>(kEntries)) << "killed halfway";
    // Every entry present must have its full notes and attachment.
    for (const StoredEntry& e : entries) {
        EXPECT_EQ(e.notes, "notes " + e.service);
        EXPECT_EQ(e.attachment, attachmentOf(e.service)) << e.service;
    }
    const ProgramRun rest = program->run({data(*office), "/SyncIn", "bob", "s3cret", file});
    EXPECT_EQ(rest.status, 0) << rest.err;
    // The next receive adds exactly the entries still missing. For example, if 20 were present,
    // the output says 40 were added.
    EXPECT_EQ(rest.out, "varnolt: Done: Records added:  " +
                            std::to_string(kEntries - static_cast<int>(entries.size())) +
                            "\n  \n  Records updated:  0\n");
    EXPECT_EQ(office->entries("bob").size(), static_cast<std::size_t>(kEntries));
}

// A send killed outright leaves the earlier file as it was.
TEST_F(SyncCommandLineTest, ASendKilledHalfwayKeepsTheEarlierFile) {
    // The first send writes a file holding one entry. Its bytes are kept to compare with later.
    home->addEntry("anne", {"First", "anne", 80010, 100, "n", ""});
    ASSERT_EQ(program->run({data(*home), "/SyncOut", "anne", "s3cret", file}).status, 0);
    const std::string earlier = readBytes(file);
    // Forty attachments of 512 KiB each make the second send slow enough to be caught while it is
    // building.
    for (int i = 0; i < 40; ++i)
        home->addEntry("anne", {"S" + std::to_string(i), "anne", 80010, 100, "n",
                                std::string(512 * 1024, 'x')});
    QProcess sending;
    program->start(sending, {data(*home), "/SyncOut", "anne", "s3cret", file}, "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool building = false;
    while (!building && std::chrono::steady_clock::now() < deadline &&
           sending.state() != QProcess::NotRunning) {
        for (const auto& item : std::filesystem::directory_iterator(folder_))
            building = building || item.path().filename().string().starts_with(".carry.SYN.");
        QThread::msleep(5);
    }
    ASSERT_TRUE(building);
    // The extra 200 ms lets the build progress further before the kill, and the next assertion
    // makes sure the child was still running.
    QThread::msleep(200);
    ASSERT_EQ(sending.state(), QProcess::Running) << "the send ended before it was killed";
    sending.kill();
    sending.waitForFinished();
    // The carried file must be byte-for-byte the earlier one, and receiving it must still yield
    // exactly one entry.
    EXPECT_EQ(readBytes(file), earlier);
    const ProgramRun got = program->run({data(*office), "/SyncIn", "bob", "s3cret", file});
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(office->entries("bob").size(), 1u);
}

} // namespace
} // namespace vn::test
