// The text viewer window: reading a file into lines, the buttons that follow an open file, the
// "Find" window driving the search and the messages the person sees.
#include "data/DataFolder.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/viewers/FindDialog.h"
#include "vault/viewers/PrintOptionsDialog.h"
#include "vault/viewers/TextFileLines.h"
#include "vault/viewers/TextFileViewer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace vn {
namespace {

// Tests the text viewer using keys.txt, which SetUp writes into the data folder with CRLF endings
// and tabs before each test. readTextLines turns a file into lines. TextFileViewer enables Print
// and Search only while a file is open, and its Find window moves the highlighted row and reports
// through the scripted interface when nothing is left. PrintOptionsDialog turns its controls into
// a PrintRequest, and print renders the chosen lines or says why it cannot.
class TextViewer : public test::DataFolder {
protected:
    void SetUp() override {
        test::DataFolder::SetUp();
        // Binary mode writes the \r\n endings exactly as given, so the reader's handling of them
        // is exercised on every platform. The third line matches "tab" only when case is ignored.
        std::ofstream("keys.txt", std::ios::binary) << "TAB\tTab\r\nENTER\tEnter\r\ntab again\r\n";
    }

    QString file(const char* name) const {
        // An absolute path, so the error-message checks can look for the exact name that was
        // tried.
        return QString::fromStdString((std::filesystem::current_path() / name).string());
    }

    ScriptedUserInterface ui;
};

TEST_F(TextViewer, ReadsLinesWithoutLineEndsAndWithTabsExpanded) {
    const TextFileLines read = readTextLines(file("keys.txt"));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // Tabs expand to the next multiple of eight columns: "TAB" has three characters, so five
    // blanks follow it, and "ENTER" has five, so three follow.
    EXPECT_EQ(read.lines, (QStringList{"TAB     Tab", "ENTER   Enter", "tab again"}));
}

TEST_F(TextViewer, UnreadableFilesAreReportedByName) {
    // A directory with a text-file name covers a path that exists but cannot be read as a file.
    std::filesystem::create_directory("folder.txt");
    for (const char* name : {"absent.txt", "folder.txt"}) {
        TextFileViewer viewer(ui);
        EXPECT_FALSE(viewer.openFile(file(name))) << name;
        ASSERT_EQ(ui.shown().size(), 1u) << name;
        EXPECT_NE(ui.last().text.find(file(name).toStdString()), std::string::npos)
            << ui.last().text;
        EXPECT_FALSE(viewer.fileOpen());
        EXPECT_FALSE(viewer.printButton()->isEnabled());
        EXPECT_FALSE(viewer.searchButton()->isEnabled());
        // Clearing the recorded messages lets each pass of the loop expect exactly one.
        ui.clearShown();
    }
}

TEST_F(TextViewer, PrintAndSearchOnlyWhileAFileIsOpen) {
    TextFileViewer viewer(ui);
    ASSERT_TRUE(viewer.openFile(file("keys.txt")));
    EXPECT_EQ(viewer.list()->count(), 3);
    EXPECT_TRUE(viewer.printButton()->isEnabled());
    EXPECT_TRUE(viewer.searchButton()->isEnabled());
    // A fixed-pitch font keeps the expanded tab columns lined up.
    EXPECT_TRUE(QFontInfo(viewer.list()->font()).fixedPitch());

    viewer.show();
    // Close both hides the window and drops the file, which empties the list and disables the
    // buttons again.
    QTest::mouseClick(viewer.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_FALSE(viewer.fileOpen());
    EXPECT_EQ(viewer.list()->count(), 0);
    EXPECT_FALSE(viewer.printButton()->isEnabled());
    EXPECT_FALSE(viewer.searchButton()->isEnabled());
}

TEST_F(TextViewer, FindWindowSearchesOnFromTheHighlightAndSaysWhenNothingIsLeft) {
    TextFileViewer viewer(ui);
    ASSERT_TRUE(viewer.openFile(file("keys.txt")));
    viewer.show();
    QTest::mouseClick(viewer.searchButton(), Qt::LeftButton);
    FindDialog* find = viewer.findDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    // Find Next stays disabled until something has been typed.
    EXPECT_FALSE(find->nextButton()->isEnabled());

    QTest::keyClicks(find->findWhat(), "tab");
    QTest::mouseClick(find->nextButton(), Qt::LeftButton);
    // With no highlight the search includes the first shown row and lands on row 0; the next press
    // starts after the highlight, skips ENTER and reaches row 2.
    EXPECT_EQ(viewer.highlightedLine(), 0);
    QTest::mouseClick(find->nextButton(), Qt::LeftButton);
    EXPECT_EQ(viewer.highlightedLine(), 2);
    EXPECT_TRUE(ui.shown().empty());

    // The search does not wrap past the last match: the highlight stays on row 2, and one message
    // quotes the search text.
    QTest::mouseClick(find->nextButton(), Qt::LeftButton);
    EXPECT_EQ(viewer.highlightedLine(), 2);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "Find");
    EXPECT_EQ(ui.last().text, "\"tab\" was not found.");

    // Searching upward with case matched from row 2, only row 0 spells TAB in capitals.
    find->matchCase()->setChecked(true);
    find->upButton()->setChecked(true);
    find->findWhat()->setText("TAB");
    QTest::mouseClick(find->nextButton(), Qt::LeftButton);
    EXPECT_EQ(viewer.highlightedLine(), 0);
}

TEST_F(TextViewer, PrintOptionsTurnIntoARequest) {
    QPrinter printer;
    // Built for 12 lines with no selection, so the Selection choice is disabled and the range
    // boxes stay off until Line Range is chosen.
    PrintOptionsDialog options(printer, 12, false);
    EXPECT_FALSE(options.selectionButton()->isEnabled());
    EXPECT_FALSE(options.firstLine()->isEnabled());
    EXPECT_EQ(options.request().extent, PrintExtent::All);

    options.lineRangeButton()->setChecked(true);
    EXPECT_TRUE(options.firstLine()->isEnabled());
    // The last line's upper limit equals the line count given to the dialog.
    EXPECT_EQ(options.lastLine()->maximum(), 12);
    options.firstLine()->setValue(3);
    options.lastLine()->setValue(5);
    options.previewBox()->setChecked(true);
    const PrintRequest request = options.request();
    EXPECT_EQ(request.extent, PrintExtent::LineRange);
    EXPECT_EQ(request.firstLine, 3);
    EXPECT_EQ(request.lastLine, 5);
    EXPECT_TRUE(request.preview);
}

TEST_F(TextViewer, PrintsTheChosenLinesOrSaysWhyNot) {
    TextFileViewer viewer(ui);
    ASSERT_TRUE(viewer.openFile(file("keys.txt")));
    // PDF output to a file lets printing be checked without a printer, by whether the file appears
    // and has content.
    viewer.printer().setOutputFormat(QPrinter::PdfFormat);
    viewer.printer().setOutputFileName(file("out.pdf"));

    PrintRequest selection;
    selection.extent = PrintExtent::Selection;
    // With no current row, a Selection request is refused with one message and writes no file.
    EXPECT_FALSE(viewer.print(selection));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().text, "No line is selected.");
    EXPECT_FALSE(std::filesystem::exists("out.pdf"));

    // Once row 1 is selected, the same request prints, and the message count stays at one, so
    // printing adds no message.
    viewer.list()->setCurrentRow(1);
    EXPECT_TRUE(viewer.print(selection));
    EXPECT_GT(std::filesystem::file_size("out.pdf"), 0u);
    EXPECT_EQ(ui.shown().size(), 1u);
}

} // namespace
} // namespace vn
