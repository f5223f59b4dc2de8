// The export and import windows on the offscreen platform, dialogs answered by the UI seam.
#include "crypto/CipherIds.h"
#include "data/exchange/DelimitedFile.h"
#include "data/exchange/PictureEditor.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/exchange/ExchangeWindows.h"
#include "vault/exchange/ExportWindow.h"
#include "vault/exchange/ImportProgressWindow.h"
#include "vault/exchange/ImportWindow.h"
#include "vault/exchange/PictureDialog.h"
#include "vault/frame_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <fstream>
#include <sstream>

namespace vn::test {
namespace {

// Picture editor stub: each call records the picture it was asked about and returns the next
// queued answer, or an empty string once the queue is empty; the tests below show that an empty
// answer leaves the picture unchanged.
class ScriptedPictures : public PictureEditor {
public:
    std::string editPicture(const std::string& picture) override {
        asked.push_back(picture);
        if (answers.empty())
            return {};
        std::string next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<std::string> answers;
    std::vector<std::string> asked;
};

// Text of the given column for each top-level item, top to bottom.
QStringList texts(const QTreeWidget* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// Header label of each column, left to right.
QStringList headers(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->columnCount(); ++i)
        out << list->headerItem()->text(i);
    return out;
}

// User anne starts with two accounts, Mail and Bank; they are the two records exported below and
// the two added to the import counts.
class ExchangeWindows : public FrameFolder {
protected:
    void SetUp() override {
        FrameFolder::SetUp();
        addUser("anne");
        addAccount("anne", "Mail");
        addAccount("anne", "Bank");
    }

    std::unique_ptr<ExportWindow> exportWindow() {
        // The export window works on the passwords table with the scripted ui and picture editor,
        // for user anne.
        return std::make_unique<ExportWindow>(
            ExportWindow::Services{db->passwords(), ui, pictures, kCipherNormal}, "anne");
    }

    void select(QListWidget* list, std::initializer_list<int> rows) {
        // Earlier selection is cleared first, so only the listed rows end up selected.
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }

    std::unique_ptr<ImportWindow> importWindow(const std::string& bytes) {
        // The file is written to in.csv in the current directory; the open is checked with EXPECT,
        // so a failed open still builds the window, which takes ownership of the reader.
        std::ofstream("in.csv", std::ios::binary) << bytes;
        auto file = std::make_unique<DelimitedFile>(ui);
        EXPECT_GT(file->openForReading("in.csv"), 0);
        return std::make_unique<ImportWindow>(ui, pictures, std::move(file));
    }

    static void click(QWidget* window, const char* name) {
        // Buttons are found by object name; the ASSERT returns only from this helper, so the test
        // goes on after a missing button.
        auto* button = window->findChild<QPushButton*>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // Shared by both windows; answers must be queued before the click that asks for a picture.
    ScriptedPictures pictures;
};

TEST_F(ExchangeWindows, ExportWindowShowsItsFieldsAndButtons) {
    auto window = exportWindow();
    EXPECT_EQ(window->windowTitle(), "Choose Fields for Export...");
    // Twenty fields, first and last checked; the button list below follows child order.
    ASSERT_EQ(window->allFields()->count(), 20);
    EXPECT_EQ(window->allFields()->item(0)->text(), "P_:Notes");
    EXPECT_EQ(window->allFields()->item(19)->text(), "P_:EncryptedFilename");
    EXPECT_EQ(window->allFields()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(window->exportFields()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(window->exportFields()->topLevelItemCount(), 0);
    EXPECT_EQ(window->headerBox()->text(), "Include &header record with field names");
    EXPECT_FALSE(window->formulaBox()->isChecked());
    QStringList buttons;
    for (const QPushButton* b : window->findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{"&Add ->", "&Remove", "Shift &Up", "Shift &Down", "&Picture",
                                    "&OK", "&Cancel"}));
}

TEST_F(ExchangeWindows, AddAppendsOnceAndShowsThePictureKinds) {
    auto window = exportWindow();
    // Rows 2, 6 and 11 are Service, ExpiryDate and Monitor; column 1 shows the kind, with the date
    // field shown by its picture @d17.
    select(window->allFields(), {2, 6, 11});
    click(window.get(), "add");
    EXPECT_EQ(texts(window->exportFields(), 0),
              (QStringList{"P_:Service", "P_:ExpiryDate", "P_:Monitor"}));
    EXPECT_EQ(texts(window->exportFields(), 1), (QStringList{"Alpha-numeric", "@d17", "Numeric"}));
    // Added again: selected, not doubled.
    select(window->allFields(), {6, 4});
    click(window.get(), "add");
    // ExpiryDate keeps its place and Name is appended at the end.
    EXPECT_EQ(texts(window->exportFields(), 0),
              (QStringList{"P_:Service", "P_:ExpiryDate", "P_:Monitor", "P_:Name"}));
    QStringList selected;
    for (const QTreeWidgetItem* item : window->exportFields()->selectedItems())
        selected << item->text(0);
    // Sorted so the check does not depend on the order of the selection.
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"P_:ExpiryDate", "P_:Name"}));
}

TEST_F(ExchangeWindows, RemoveShiftAndPicture) {
    auto window = exportWindow();
    // Rows 2, 4 and 5 give Service, Name and Password; the shift buttons move the current item,
    // here Password at index 2.
    select(window->allFields(), {2, 4, 5});
    click(window.get(), "add");
    QTreeWidget* list = window->exportFields();
    list->setCurrentItem(list->topLevelItem(2));
    click(window.get(), "up");
    EXPECT_EQ(texts(list, 0), (QStringList{"P_:Service", "P_:Password", "P_:Name"}));
    click(window.get(), "up");
    // The first of these reaches the top; the second leaves the list as it is.
    click(window.get(), "up");
    EXPECT_EQ(texts(list, 0), (QStringList{"P_:Password", "P_:Service", "P_:Name"}));
    click(window.get(), "down");
    EXPECT_EQ(texts(list, 0), (QStringList{"P_:Service", "P_:Password", "P_:Name"}));
    // The display shows the current item's picture, still Password's.
    EXPECT_EQ(window->pictureDisplay()->text(), "@s128");

    // The empty answer leaves @s128, so both calls were asked with it; @n10 then replaces it and
    // turns the kind to Numeric.
    pictures.answers = {"", "@n10"};
    click(window.get(), "pictureButton");
    EXPECT_EQ(window->pictureDisplay()->text(), "@s128");
    click(window.get(), "pictureButton");
    EXPECT_EQ(window->pictureDisplay()->text(), "@n10");
    EXPECT_EQ(list->currentItem()->text(1), "Numeric");
    EXPECT_EQ(pictures.asked, (std::vector<std::string>{"@s128", "@s128"}));

    // Remove works on the selection, not the current item: rows 0 and 2 are Service and Name.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    click(window.get(), "remove");
    EXPECT_EQ(texts(list, 0), (QStringList{"P_:Password"}));
}

TEST_F(ExchangeWindows, OkWithoutFieldsSaysSo) {
    auto window = exportWindow();
    // With no fields the message is shown and closeRequested is not emitted.
    QSignalSpy closing(window.get(), &ExportWindow::closeRequested);
    click(window.get(), "ok");
    EXPECT_EQ(ui.last().title, "No Fields Selected for Export!");
    EXPECT_EQ(ui.last().text, "You must select one or more fields to export.");
    EXPECT_TRUE(closing.isEmpty());
}

TEST_F(ExchangeWindows, OkWritesTheFileAndCountsTheRecords) {
    auto window = exportWindow();
    select(window->allFields(), {2, 4});
    click(window.get(), "add");
    // With the header ticked, the first line of the file holds the field names.
    window->headerBox()->setChecked(true);
    ui.answerFile(path("out.csv"));
    QSignalSpy closing(window.get(), &ExportWindow::closeRequested);
    click(window.get(), "ok");
    EXPECT_EQ(ui.last().title, "Done");
    EXPECT_EQ(ui.last().text, "2 record(s) exported.");
    EXPECT_EQ(closing.size(), 1);
    std::ifstream in(path("out.csv"), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // Every value is quoted, fields are comma-separated and lines end in CR LF; Bank comes before
    // Mail though Mail was added first, and the empty Name is written as two quotes.
    EXPECT_EQ(text, "\"P_:Service\",\"P_:Name\"\r\n\"Bank\",\"\"\r\n\"Mail\",\"\"\r\n");
}

TEST_F(ExchangeWindows, ACancelledSaveDialogClosesTheWindow) {
    auto window = exportWindow();
    select(window->allFields(), {2});
    click(window.get(), "add");
    // The window closes even though no file was chosen; the last thing shown is the save dialog
    // itself.
    ui.answerFile(std::nullopt);
    QSignalSpy closing(window.get(), &ExportWindow::closeRequested);
    click(window.get(), "ok");
    EXPECT_EQ(ui.last().title, "Export Comma-Separated Value File");
    EXPECT_EQ(closing.size(), 1);
}

TEST_F(ExchangeWindows, ImportWindowListsColumnsAndTargets) {
    // Quoted values get Alpha-num and the bare 7 gets Numeric; column 2 shows the first line's
    // values, and the targets are the same twenty fields as in export.
    auto window =
        importWindow("\"P_:Service\",\"P_:Name\",\"other\"\n\"A\",\"a1\",7\n\"B\",\"b1\",8\n");
    EXPECT_EQ(window->windowTitle(), "Assign fields for Import...");
    EXPECT_EQ(headers(window->columnList()), (QStringList{"Import Field", "Picture", "Value"}));
    EXPECT_EQ(headers(window->targetList()), (QStringList{"Target Field", "=", "Import Field"}));
    EXPECT_EQ(texts(window->columnList(), 0), (QStringList{"Field_1", "Field_2", "Field_3"}));
    EXPECT_EQ(texts(window->columnList(), 1), (QStringList{"Alpha-num", "Alpha-num", "Numeric"}));
    EXPECT_EQ(texts(window->columnList(), 2), (QStringList{"P_:Service", "P_:Name", "other"}));
    EXPECT_EQ(window->targetList()->topLevelItemCount(), 20);
    EXPECT_EQ(window->stripBox()->text(), "Strip &header record (field names)");
    QStringList buttons;
    for (const QPushButton* b : window->findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{"&Next", "&Picture", "&Assign", "A&uto", "&Unassign", "&OK",
                                    "&Cancel"}));
}

TEST_F(ExchangeWindows, AutoAssignsByNameAndTicksStripHeader) {
    auto window = importWindow("\"P_:Service\",\"P_:Name\",\"other\"\n\"A\",\"a1\",7\n");
    // The first line's names match targets 2 and 4, so that line is taken as names and Strip is
    // ticked; "other" matches nothing and row 0 stays empty.
    click(window.get(), "auto");
    EXPECT_TRUE(window->stripBox()->isChecked());
    EXPECT_EQ(window->targetList()->topLevelItem(2)->text(1), "=");
    EXPECT_EQ(window->targetList()->topLevelItem(2)->text(2), "Field_1");
    EXPECT_EQ(window->targetList()->topLevelItem(4)->text(2), "Field_2");
    EXPECT_EQ(window->targetList()->topLevelItem(0)->text(2), "");
}

TEST_F(ExchangeWindows, NextShowsTheFollowingLinesAndStopsAtTheEnd) {
    auto window = importWindow("\"a\",\"b\"\n\"c\",\"d\"\n");
    EXPECT_EQ(window->recordNumber()->text(), "1");
    click(window.get(), "next");
    EXPECT_EQ(texts(window->columnList(), 2), (QStringList{"c", "d"}));
    EXPECT_EQ(window->recordNumber()->text(), "2");
    EXPECT_FALSE(window->button("auto")->isEnabled());
    EXPECT_TRUE(window->button("next")->isEnabled());
    click(window.get(), "next");
    EXPECT_FALSE(window->button("next")->isEnabled());
    EXPECT_EQ(texts(window->columnList(), 2), (QStringList{"c", "d"}));
}

TEST_F(ExchangeWindows, AssignUnassignAndPicture) {
    auto window = importWindow("\"x\",\"y\"\n");
    // Assign links the current column, 1, to the current target, 4; the plan stores that column
    // index, and -1 once unassigned.
    window->columnList()->setCurrentItem(window->columnList()->topLevelItem(1));
    window->targetList()->setCurrentItem(window->targetList()->topLevelItem(4));
    click(window.get(), "assign");
    EXPECT_EQ(window->plan().targetColumn[4], 1);
    EXPECT_EQ(window->targetList()->topLevelItem(4)->text(2), "Field_2");
    window->targetList()->setCurrentItem(window->targetList()->topLevelItem(4));
    click(window.get(), "unassign");
    EXPECT_EQ(window->plan().targetColumn[4], -1);
    EXPECT_EQ(window->targetList()->topLevelItem(4)->text(1), "");

    // Picture acts on the current column: the empty answer keeps @S1000, then @d2 goes into the
    // column and its list row.
    pictures.answers = {"", "@d2"};
    click(window.get(), "picture");
    EXPECT_EQ(window->columns()[1].picture, "@S1000");
    click(window.get(), "picture");
    EXPECT_EQ(window->columns()[1].picture, "@d2");
    EXPECT_EQ(window->columnList()->topLevelItem(1)->text(1), "@d2");
}

TEST_F(ExchangeWindows, ImportOkNeedsAnAssignedField) {
    auto window = importWindow("\"x\",\"y\"\n");
    QSignalSpy requested(window.get(), &ImportWindow::importRequested);
    click(window.get(), "ok");
    EXPECT_EQ(ui.last().title, "No Fields Selected for Import!");
    EXPECT_EQ(ui.last().text, "You must select one or more fields to import.");
    EXPECT_TRUE(requested.isEmpty());
    // After one assignment OK emits importRequested once.
    window->targetList()->setCurrentItem(window->targetList()->topLevelItem(2));
    click(window.get(), "assign");
    click(window.get(), "ok");
    ASSERT_EQ(requested.size(), 1);
}

TEST_F(ExchangeWindows, TheProgressWindowRunsTheImportToTheEnd) {
    std::string bytes;
    for (int i = 0; i < 60; ++i)
        bytes += "\"S" + std::to_string(i) + "\",\"n\"\n";
    bytes += "\"Mail\",\"\"\n"; // already there
    std::ofstream("in.csv", std::ios::binary) << bytes;
    auto file = std::make_shared<DelimitedFile>(ui);
    ASSERT_GT(file->openForReading("in.csv"), 0);
    ImportPlan plan;
    // Column 0 feeds target 2 and column 1 target 4, the Service and Name rows seen above.
    plan.pictures = {"@S1000", "@S1000"};
    plan.targetColumn[2] = 0;
    plan.targetColumn[4] = 1;
    // The reader is passed both by reference and as the shared pointer that owns it.
    ImportProgressWindow window({*file, db->passwords(), ui, db->ownerKey(), 0}, file, "anne",
                                plan);
    EXPECT_EQ(window.windowTitle(), "Importing Records");
    EXPECT_EQ(window.progressText()->text(), "0% Completed");
    QSignalSpy ended(&window, &ImportProgressWindow::importEnded);
    // begin starts the run and the event loop drives it; importEnded carries the number added, 60,
    // with the duplicate line reported by its number and the window hidden at the end.
    ASSERT_TRUE(window.begin());
    window.show();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(window.progressText()->text(), "Process Completed");
    EXPECT_EQ(ended.first().first().value<long>(), 60);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ui.last().title, "Cannot ADD to Passwords!");
    EXPECT_NE(ui.last().text.find("Line 61: Error #40"), std::string::npos);
    // 62 is the 2 accounts from SetUp plus the 60 added.
    EXPECT_EQ(servicesOf("anne").size(), 62u);
}

TEST_F(ExchangeWindows, CancelKeepsTheLinesAlreadyAdded) {
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += "\"S" + std::to_string(i) + "\",\"n\"\n";
    std::ofstream("in.csv", std::ios::binary) << bytes;
    auto file = std::make_shared<DelimitedFile>(ui);
    ASSERT_GT(file->openForReading("in.csv"), 0);
    ImportPlan plan;
    plan.pictures = {"@S1000", "@S1000"};
    plan.targetColumn[2] = 0;
    plan.targetColumn[4] = 1;
    ImportProgressWindow window({*file, db->passwords(), ui, db->ownerKey(), 0}, file, "anne",
                                plan);
    QSignalSpy ended(&window, &ImportProgressWindow::importEnded);
    ASSERT_TRUE(window.begin());
    window.show();
    // One batch, then Cancel.
    QCoreApplication::processEvents();
    window.cancelButton()->click();
    ASSERT_EQ(ended.size(), 1);
    const long added = ended.first().first().value<long>();
    // Only bounds are checked: some lines were added but not all, and the service count shows
    // those lines stay.
    EXPECT_GE(added, 25);
    EXPECT_LT(added, 200);
    EXPECT_EQ(servicesOf("anne").size(), static_cast<std::size_t>(added) + 2);
}

TEST_F(ExchangeWindows, ThePictureDialogRefusesPicturesWithoutAnAt) {
    PictureDialog dialog(ui, QStringLiteral("@s10"));
    EXPECT_EQ(dialog.windowTitle(), "Enter Picture...");
    EXPECT_EQ(dialog.entry()->maxLength(), 30);
    // A picture without @ gets a message, the dialog is not accepted and the text is selected for
    // correction.
    dialog.entry()->setText(QStringLiteral("s20"));
    dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(ui.last().title, "Invalid Picture!");
    EXPECT_EQ(ui.last().text, "Pictures must begin with \"@\"");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.entry()->selectedText(), "s20");
    dialog.entry()->setText(QStringLiteral("@n5"));
    dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(dialog.picture(), "@n5");

    // Cancel gives an empty picture.
    PictureDialog cancelled(ui, QStringLiteral("@s10"));
    cancelled.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(cancelled.picture(), "");
}

TEST_F(ExchangeWindows, TheToolsMenuOpensBothWindows) {
    MainFrame& main = makeFrame();
    auto* import = main.findChild<QAction*>(QStringLiteral("Import"));
    auto* exportAction = main.findChild<QAction*>(QStringLiteral("Export"));
    auto* encrypt = main.findChild<QAction*>(QStringLiteral("Encrypt File"));
    ASSERT_NE(import, nullptr);
    ASSERT_NE(exportAction, nullptr);
    EXPECT_TRUE(import->isEnabled());
    EXPECT_TRUE(exportAction->isEnabled());
    // One key, one item.
    EXPECT_EQ(import->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(encrypt->shortcut(), QKeySequence(Qt::Key_F7));

    // The only user has no password: chosen without a window.
    exportAction->trigger();
    // The export window opens as a sub-window of the document area.
    ASSERT_EQ(main.documentArea()->subWindowList().size(), 1);
    EXPECT_EQ(main.documentArea()->subWindowList().first()->windowTitle(),
              "Choose Fields for Export...");

    std::ofstream(path("in.csv"), std::ios::binary) << "name,url\nx,y\n";
    // Import first asks for a file; the answer opens the assign window as a second sub-window.
    ui.answerFile(path("in.csv"));
    import->trigger();
    ASSERT_EQ(main.documentArea()->subWindowList().size(), 2);
    EXPECT_EQ(main.documentArea()->subWindowList().last()->windowTitle(),
              "Assign fields for Import...");

    // A cancelled file dialog opens nothing.
    ui.answerFile(std::nullopt);
    import->trigger();
    EXPECT_EQ(main.documentArea()->subWindowList().size(), 2);
}

} // namespace
} // namespace vn::test
