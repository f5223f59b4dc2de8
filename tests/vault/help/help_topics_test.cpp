// The manual as the build delivers it: every topic a window can ask for leads to a page and an
// anchor that exist, the pages' own links lead somewhere, and the key tables are the engine's.
#include "send/language/KeyNames.h"
#include "send/language/MacroExpansion.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/help/HelpTopics.h"
#include "vault/help/HelpWindow.h"

#include <QRegularExpression>
#include <QTextBrowser>
#include <QWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace vn::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, which then
// holds no anchors.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Collects every id or name attribute value with a regex over the raw text, not by parsing the
// HTML. The set collapses duplicates, and the pattern is compiled once.
std::set<std::string> anchorsOf(const std::string& html) {
    std::set<std::string> anchors;
    static const QRegularExpression kAnchor(QString::fromLatin1(R"re((?:id|name)="([^"]+)")re"));
    auto matches = kAnchor.globalMatch(QString::fromStdString(html));
    while (matches.hasNext())
        anchors.insert(matches.next().captured(1).toStdString());
    return anchors;
}

// Points VARNOLT_HELP at the build's manual folder before each test and removes it afterwards, so
// helpFolder() finds the pages. folder() uses the same path directly.
class HelpFolder : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VARNOLT_HELP", VN_HELP_DIR, 1); }
    void TearDown() override { ::unsetenv("VARNOLT_HELP"); }
    static fs::path folder() { return VN_HELP_DIR; }
};

// A topic id seen twice fails the insert. Every topic's page must be a file, and a non-empty
// anchor must be an id or name on that page. An unknown id falls back to the contents topic.
TEST_F(HelpFolder, EveryTopicLeadsToAnExistingPageAndAnchor) {
    ASSERT_EQ(helpFolder(), std::string(VN_HELP_DIR));
    std::set<std::string_view> ids;
    for (const HelpTopic& topic : helpTopics()) {
        EXPECT_TRUE(ids.insert(topic.id).second) << "topic twice: " << topic.id;
        const fs::path page = folder() / std::string(topic.page);
        ASSERT_TRUE(fs::is_regular_file(page)) << topic.id << ": " << page;
        if (!topic.anchor.empty()) {
            EXPECT_TRUE(anchorsOf(readFile(page)).count(std::string(topic.anchor)))
                << topic.id << ": no anchor " << topic.anchor << " on " << topic.page;
        }
    }
    EXPECT_EQ(helpTopic("no such topic").id, kContentsTopic);
}

TEST_F(HelpFolder, EveryLinkBetweenThePagesLeadsSomewhere) {
    // Leaving ':' out of the target skips links with a scheme such as http: or mailto:, so only
    // links between the pages are checked. The part after '#' is the anchor.
    static const QRegularExpression kLink(
        QString::fromLatin1(R"re(href="([^"#:]*)(?:#([^"]*))?")re"));
    int links = 0;
    for (const auto& file : fs::directory_iterator(folder())) {
        if (file.path().extension() != ".html")
            continue;
        const std::string html = readFile(file.path());
        auto matches = kLink.globalMatch(QString::fromStdString(html));
        while (matches.hasNext()) {
            const auto match = matches.next();
            const std::string target = match.captured(1).toStdString();
            const std::string anchor = match.captured(2).toStdString();
            // A link of only "#anchor" has an empty target and points into its own page.
            const fs::path page = target.empty() ? file.path() : folder() / target;
            ++links;
            ASSERT_TRUE(fs::is_regular_file(page)) << file.path() << " links to " << target;
            if (!anchor.empty()) {
                EXPECT_TRUE(anchorsOf(readFile(page)).count(anchor))
                    << file.path() << " links to " << target << "#" << anchor;
            }
        }
    }
    // More than 20 links must be found, so a pattern that silently matched nothing cannot pass.
    EXPECT_GT(links, 20);
}

// None of the three marker strings may remain in the page. Every key name, macro and modifier of
// the send engine must appear, with modifiers written as "[word-Tab]".
TEST_F(HelpFolder, TheKeyPageListsEveryNameAndMacroOfTheSendEngine) {
    const std::string page = readFile(folder() / "keys.html");
    for (const char* mark : {"KEY NAMES TABLE", "MODIFIERS TABLE", "MACROS TABLE"})
        EXPECT_EQ(page.find(mark), std::string::npos) << mark;
    for (const KeyName& key : keyNames())
        EXPECT_NE(page.find(key.name), std::string::npos) << key.name;
    for (const SendMacro& macro : sendMacros())
        EXPECT_NE(page.find(std::string(macro.text)), std::string::npos) << macro.text;
    for (const ModifierSyntax& modifier : modifierSyntax())
        EXPECT_NE(page.find("[" + std::string(modifier.word) + "-Tab]"), std::string::npos);
}

// The opener is swapped for one that records topic ids, then restored. F1 in a child of the widget
// named "UpdatePasswords" opens "password-form", so the topic comes from an ancestor; a widget
// with no such ancestor gets "contents".
TEST_F(HelpFolder, F1OpensTheTopicOfTheWindowItIsPressedIn) {
    std::vector<std::string> opened;
    const HelpOpener previous = setHelpOpener(
        [&opened](const HelpTopic& topic, QWidget*) { opened.emplace_back(topic.id); });
    auto* application = QCoreApplication::instance();
    installHelpKey(application);
    QWidget form;
    form.setObjectName("UpdatePasswords");
    auto* inner = new QWidget(&form);
    QWidget loose;
    QTest::keyClick(inner, Qt::Key_F1);
    QTest::keyClick(&loose, Qt::Key_F1);
    setHelpOpener(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"password-form", "contents"}));
}

// showTopic resolves "send-settings" to form.html at the "send" anchor and loads text into the
// browser.
TEST_F(HelpFolder, TheHelpWindowShowsThePageAtItsAnchor) {
    HelpWindow* window = HelpWindow::showTopic(helpTopic("send-settings"), nullptr);
    ASSERT_NE(window, nullptr);
    const QUrl source = window->source();
    EXPECT_EQ(source.fileName(), "form.html");
    EXPECT_EQ(source.fragment(), "send");
    EXPECT_FALSE(window->browser()->toPlainText().isEmpty());
    // The same window serves the next topic.
    EXPECT_EQ(HelpWindow::showTopic(helpTopic("contents"), nullptr), window);
    EXPECT_EQ(window->source().fileName(), "index.html");
    window->close();
}

// A path that does not exist makes helpFolder() give an empty string, and the window shows a
// message instead of a page. This test has no fixture, so it removes the variable itself.
TEST(HelpLocation, AMissingFolderIsReportedInTheWindowInsteadOfAPage) {
    ::setenv("VARNOLT_HELP", "/nonexistent/help", 1);
    EXPECT_EQ(helpFolder(), "");
    HelpWindow* window = HelpWindow::showTopic(helpTopic("wizard"), nullptr);
    EXPECT_TRUE(window->browser()->toPlainText().contains("The manual was not found"));
    window->close();
    QCoreApplication::processEvents();
    ::unsetenv("VARNOLT_HELP");
}

} // namespace
} // namespace vn::test
