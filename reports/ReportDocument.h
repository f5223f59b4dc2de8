#pragma once

#include "reports/CustomLayout.h"
#include "reports/ReportKinds.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRecords.h"
#include "reports/ReportStyle.h"

#include <QPageLayout>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace vn {

// What to print: which report, for whom, in which font, on which paper.
struct ReportSpec {
    ReportKind kind = ReportKind::ByService;
    std::string user;
    CustomLayout custom;    // the custom report's choice
    ReportFontSetting font; // the settings' report font
    QPageLayout page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    long startedDay = 0; // when the report was started (the master report prints it)
    long startedTime = 0;
};

// One report as rows and pages: the user's entries in the report's order (only their record
// numbers and how many lines each takes are kept) and where every page starts. A page is drawn
// when it is wanted by reading its entries again, so that neither the pages nor the passwords
// stay in memory; a deciphered password lives only while its page is drawn.
//
// Building runs in steps, so that a window can show its progress and stop it.
class ReportDocument {
public:
    ReportDocument(RecordFileDriver& driver, const FileManagerSetup& passwords,
                   const SecretText& ownerKey, int encType, ReportSpec spec);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // Opens the report's own reading of the Passwords table; the driver's code.
    int open();
    void close();
    bool isOpen() const { return m_records.isOpen(); }

    // Reads and lays out entries for about the given time; true once everything is laid out.
    bool build(std::chrono::milliseconds budget);
    bool built() const { return m_phase == Phase::Done; }
    // Records read divided by the records to read, 0 to 100.
    int percent() const;
    std::int64_t recordsRead() const;
    // The driver's code of a failed read (the report holds what was read before it).
    int readError() const { return m_records.readError(); }

    const ReportSpec& spec() const { return m_spec; }
    const ReportLayout& layout() const { return *m_layout; }
    QString title() const;
    std::size_t entryCount() const { return m_entries.size(); }
    // Pages laid out so far (all of them once built).
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // Draws page index (0-based) in decipoints from the page's top left corner.
    void renderPage(QPainter& painter, int index);
    // The record numbers on the page, in print order (for checks).
    std::vector<std::int64_t> pageEntries(int index) const;

private:
    enum class Phase { Collect, Sort, Paginate, Done };
    struct Entry {
        std::int64_t id = 0;
        int lines = 0;
    };
    struct PageStart {
        std::size_t entry = 0;
        int line = 0;
    };
    struct SortRow {
        std::int64_t id = 0;
        std::vector<FieldSortValue> values;
    };

    void place(std::int64_t id, int lines);
    bool stepCollect();
    bool stepPaginateInKeyOrder();
    bool stepPaginateSorted();
    void sortRows();

    ReportSpec m_spec;
    const ReportDefinition& m_definition;
    ReportRecords m_records;
    std::unique_ptr<ReportLayout> m_layout;
    std::optional<PreparedFilter> m_filter;
    std::vector<std::string> m_sortFields;
    bool m_needsPasswordToCollect = false;
    Phase m_phase = Phase::Collect;
    std::int64_t m_total = 0;
    std::vector<SortRow> m_rows;
    std::size_t m_nextRow = 0;
    std::vector<Entry> m_entries;
    std::vector<PageStart> m_pages;
    int m_linesOnLastPage = 0;
};

} // namespace vn
