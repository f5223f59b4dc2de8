// The report windows on their own: the preview's pages, zoom and output, the layout chooser,
// the printer's copies and its PDF fallback, and the File menu's items.
#include "report_run_fixture.h"
#include "reports/ReportStrings.h"
#include "vault/MainFrame.h"
#include "vault/frame_fixture.h"
#include "vault/reports/CustomLayoutDialog.h"
#include "vault/reports/ReportPreviewDialog.h"
#include "vault/reports/ReportPrinter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <regex>

namespace vn {
namespace {

using test::TestAccount;

// Each test gets a finished By Service report for Ann's 120 entries. It is built directly, without
// a ReportRun, and is long enough for at least three pages.
class ReportWindows : public test::ReportRunFolder {
protected:
    void SetUp() override {
        ReportRunFolder::SetUp();
        std::vector<TestAccount> accounts;
        // Services Svc100 to Svc219 with passwords pw0 to pw119, so Svc100 and pw119 belong to the
        // first and the last entry in service order.
        for (int i = 0; i < 120; ++i)
            accounts.push_back({"Svc" + std::to_string(100 + i), "ann", "pw" + std::to_string(i)});
        storeAccounts("Ann", accounts);
        // open() returns 0 on success. build() works for one 50 ms slice at a time and returns
        // true once the whole report is laid out, so the empty loop repeats until then.
        doc = std::make_unique<ReportDocument>(driver, db->passwords().setup(), db->ownerKey(),
                                               encType, spec());
        EXPECT_EQ(doc->open(), 0);
        while (!doc->build(std::chrono::milliseconds(50))) {
        }
        ASSERT_GE(doc->pageCount(), 3);
    }
    // The document is released before the base teardown drops the database it reads from.
    void TearDown() override {
        doc.reset();
        ReportRunFolder::TearDown();
    }
    static ReportSpec spec() {
        ReportSpec s;
        s.kind = ReportKind::ByService;
        s.user = "Ann";
        return s;
    }
    // Runs pdfinfo, waits up to 30 s and parses its "Pages: N" line. It returns -1 when no such
    // line is found, which fails any page-count comparison.
    static int pdfPages(const std::string& file) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(file)});
        EXPECT_TRUE(info.waitForFinished(30000));
        std::smatch match;
        const std::string out = info.readAllStandardOutput().toStdString();
        if (!std::regex_search(out, match, std::regex("Pages: +([0-9]+)")))
            return -1;
        return std::stoi(match[1]);
    }
    // Samples every second pixel in each direction and counts those with gray below 128. For
    // example, a 600 by 800 page gives 300 × 400 = 120000 samples.
    static int darkPixels(const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return dark;
    }
    std::unique_ptr<ReportDocument> doc;
};

// The page text reads "Page N of M". nextPage does not move past the last page, PageUp goes back
// one page and Ctrl+Home returns to page 0.
TEST_F(ReportWindows, PreviewPagesThroughTheReportWithPageNOfM) {
    ReportPreviewDialog preview(*doc, {});
    const QString of = QStringLiteral(" of %1").arg(doc->pageCount());
    EXPECT_EQ(preview.pageText(), QStringLiteral("Page 1") + of);
    EXPECT_GT(darkPixels(preview.pageImage()), 100) << "the page is drawn";
    preview.nextPage();
    EXPECT_EQ(preview.pageText(), QStringLiteral("Page 2") + of);
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), doc->pageCount() - 1);
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), doc->pageCount() - 1) << "stays on the last page";
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), doc->pageCount() - 2);
    QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.currentPage(), 0);
}

// Widths scale with the zoom within 2 pixels: at 200 the image is twice the width it has at 100,
// and at 50 it is half. The combo text follows each change.
TEST_F(ReportWindows, PreviewZoomsFromItsStartAtOneHundredPercent) {
    ReportPreviewDialog preview(*doc, {});
    EXPECT_EQ(preview.zoomPercent(), 100);
    EXPECT_EQ(preview.zoomChoice()->currentText(), QStringLiteral("100%"));
    const int width100 = preview.pageImage().width();
    preview.setZoomPercent(200);
    EXPECT_NEAR(preview.pageImage().width(), width100 * 2, 2);
    preview.setZoomPercent(50);
    EXPECT_NEAR(preview.pageImage().width(), width100 / 2, 2);
    EXPECT_EQ(preview.zoomChoice()->currentText(), QStringLiteral("50%"));
}

// The dialog gets two callbacks: a print callback that counts and returns true, and a save
// callback that writes through ReportPrinter::savePdf using the scripted file answer. Saving does
// not set printed(); only the Print button does.
TEST_F(ReportWindows, PreviewSavesThePdfAndPrints) {
    int printed = 0;
    ReportPreviewDialog preview(*doc, {[&] { return ++printed > 0; },
                                       [&] {
                                           return ReportPrinter::savePdf(*doc, ui, nullptr);
                                       }});
    ui.answerFile(std::string("saved.pdf"));
    QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("SavePdf")), Qt::LeftButton);
    const std::string text = test::pdfText("saved.pdf");
    EXPECT_NE(text.find("Svc100"), std::string::npos);
    EXPECT_NE(text.find("pw119"), std::string::npos);
    // The saved PDF has exactly the document's page count.
    EXPECT_EQ(pdfPages("saved.pdf"), doc->pageCount());
    EXPECT_FALSE(preview.printed());
    QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("Print")), Qt::LeftButton);
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(preview.printed());
}

// Two copies written to one PDF give twice the document's pages, so each copy is drawn as its own
// run of pages.
TEST_F(ReportWindows, CopiesThePrinterCannotMakeArePrintedInTurn) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("copies.pdf"));
    ASSERT_TRUE(ReportPrinter::printCopies(*doc, printer, 2, nullptr, QStringLiteral("Printing")));
    EXPECT_EQ(pdfPages("copies.pdf"), doc->pageCount() * 2);
    EXPECT_NE(test::pdfText("copies.pdf").find("Svc119"), std::string::npos);
}

// Runs only on a machine with no printer. Yes to the warning, plus a file answer, writes the
// report to that PDF. On the second call, No makes print() return false.
TEST_F(ReportWindows, WithoutAPrinterPrintingOffersAPdfFile) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        GTEST_SKIP() << "this machine has a printer";
    }
    ReportPrinter reports;
    const ReportStrings strings;
    ui.answerMessage(ButtonYes);
    ui.answerFile(std::string("instead.pdf"));
    EXPECT_TRUE(reports.print(*doc, ui, strings, nullptr));
    EXPECT_EQ(ui.shown().front().title, "WARNING!");
    EXPECT_EQ(pdfPages("instead.pdf"), doc->pageCount());

    ui.clearShown();
    ui.answerMessage(ButtonNo);
    EXPECT_FALSE(reports.print(*doc, ui, strings, nullptr));
    // No unused answers means the second call showed the warning again and consumed the No.
    EXPECT_EQ(ui.unusedAnswers(), 0u);
}

// The chooser lists the given layout's columns first, in their order, among 17 rows. The edits
// below move Service above Name, tick URL, change the sort order and set a contains filter on URL.
TEST_F(ReportWindows, ChooserShowsTheLayoutAndYieldsTheChangedOne) {
    CustomLayout initial;
    initial.columns = {"P_:NAME", "P_:SERVICE"};
    initial.sortName = "Level";
    initial.filter = {"P_:LEVEL", FilterComparison::GreaterThan, "5"};
    CustomLayoutDialog chooser(initial, ui);
    EXPECT_EQ(chooser.chosen(), initial);
    // Chosen columns first, in their order.
    EXPECT_EQ(chooser.columns()->item(0)->text(), QStringLiteral("Name"));
    EXPECT_EQ(chooser.columns()->item(1)->text(), QStringLiteral("Service"));
    EXPECT_EQ(chooser.columns()->count(), 17);

    // With row 1 current, MoveUp swaps Service and Name and leaves URL at index 2.
    chooser.columns()->setCurrentRow(1);
    QTest::mouseClick(chooser.findChild<QPushButton*>(QStringLiteral("MoveUp")), Qt::LeftButton);
    chooser.columns()->item(2)->setCheckState(Qt::Checked); // URL
    chooser.order()->setCurrentText(QStringLiteral("Password"));
    chooser.filterField()->setCurrentIndex(chooser.filterField()->findText(QStringLiteral("URL")));
    chooser.filterComparison()->setCurrentIndex(
        chooser.filterComparison()->findText(QStringLiteral("contains")));
    chooser.filterValue()->setText(QStringLiteral("example"));
    const CustomLayout changed = chooser.chosen();
    EXPECT_EQ(changed.columns, (std::vector<std::string>{"P_:SERVICE", "P_:NAME", "P_:URL"}));
    EXPECT_EQ(changed.sortName, "Password");
    EXPECT_EQ(changed.filter, (ReportFilter{"P_:URL", FilterComparison::Contains, "example"}));

    // Index 0 of the field list means no filter: the value box is disabled and chosen() yields an
    // inactive filter.
    chooser.filterField()->setCurrentIndex(0);
    EXPECT_FALSE(chooser.filterValue()->isEnabled());
    EXPECT_FALSE(chooser.chosen().filter.active());
}

// A value that does not fit the Expiry Date field keeps the dialog from accepting and shows a
// message titled "Custom Report". A year-month-day value is then accepted.
TEST_F(ReportWindows, ChooserRefusesAValueThatDoesNotFitTheField) {
    CustomLayoutDialog chooser(CustomLayout{}, ui);
    chooser.filterField()->setCurrentIndex(
        chooser.filterField()->findText(QStringLiteral("Expiry Date")));
    chooser.filterValue()->setText(QStringLiteral("next week"));
    chooser.accept();
    EXPECT_NE(chooser.result(), QDialog::Accepted);
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.last().title, "Custom Report");

    chooser.filterValue()->setText(QStringLiteral("2027-01-31"));
    chooser.accept();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

// Uses the main-frame fixture instead of the report one.
class ReportMenu : public test::FrameFolder {};

// Report items stay disabled until setReportOpeners supplies callbacks. Each item then passes its
// ReportKind to the first callback, and Print Setup calls the second callback once.
TEST_F(ReportMenu, PrintItemsStartTheirReportsOnceWiredAndCarryTheirTips) {
    MainFrame& main = makeFrame();
    auto item = [&main](const char* name) {
        return main.findChild<QAction*>(QString::fromUtf8(name));
    };
    ASSERT_NE(item("by Name"), nullptr);
    EXPECT_FALSE(item("by Name")->isEnabled());
    std::vector<ReportKind> started;
    int setups = 0;
    main.setReportOpeners([&](ReportKind kind) { started.push_back(kind); }, [&] { ++setups; });
    // Each pair is an action's object name and its status tip.
    const std::vector<std::pair<const char*, const char*>> items = {
        {"Master Report", "Print Master Report"},
        {"by Name", "Print Passwords by Name"},
        {"by URL", "Print Passwords by URL"},
        {"by Service", "Print Passwords by Service"},
        {"by Date Last Changed", "Print Passwords by Date Last Changed"},
        {"Custom Report", "Print Custom Report"}};
    for (const auto& [name, tip] : items) {
        QAction* action = item(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        EXPECT_EQ(action->statusTip().toStdString(), tip);
        action->trigger();
    }
    // The items are triggered in table order, so this also checks that the table's order matches
    // allReportKinds().
    EXPECT_EQ(started, allReportKinds());
    ASSERT_NE(item("Print Setup ..."), nullptr);
    item("Print Setup ...")->trigger();
    EXPECT_EQ(setups, 1);
}

} // namespace
} // namespace vn
