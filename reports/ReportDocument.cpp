/*
 * Turns one report request into an ordered list of entries and page starts, then draws any page on
 * demand by reading its entries again. The constructor picks the layout shape and, for the custom
 * report, the filter and sort fields. open() must come first; build() is then called repeatedly
 * and advances the phases Collect, Sort, Paginate and Done under a time budget. Custom reports
 * collect filtered rows with sort values, sort them and fetch each by record number to paginate,
 * while the other reports paginate directly in key order. place() records line counts and page
 * starts, and renderPage() and pageEntries() read them back.
 */
#include "reports/ReportDocument.h"

#include "framework/runtime/Picture.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/storage/FileErrorCodes.h"

#include <QPainter>
#include <algorithm>

namespace vn {
namespace {

using Clock = std::chrono::steady_clock;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string rightTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Unknown fields are skipped. The third value is the column's weight: 0.9 for numbers, 1.2 for
// dates and times, and 2 for text.
std::vector<ReportColumn> customColumns(const CustomLayout& layout) {
    std::vector<ReportColumn> columns;
    for (const std::string& field : layout.columns) {
        const ReportField* info = findReportField(field);
        if (info == nullptr)
            continue;
        double weight = 2;
        if (info->kind == ReportField::Kind::Number)
            weight = 0.9;
        else if (info->kind != ReportField::Kind::Text)
            weight = 1.2;
        columns.push_back({field, info->label, weight});
    }
    return columns;
}

} // namespace

// m_definition and m_records read m_spec in their initializers, which works because m_spec is
// declared before them and so is moved in first.
ReportDocument::ReportDocument(RecordFileDriver& driver, const FileManagerSetup& passwords,
                               const SecretText& ownerKey, int encType, ReportSpec spec)
    : m_spec(std::move(spec)), m_definition(reportDefinition(m_spec.kind)),
      m_records(driver, passwords, ownerKey, encType, m_spec.user) {
    ReportLayout::Setup setup;
    setup.style = makeReportStyle(m_definition.fontFamily, m_spec.font);
    setup.page = m_spec.page;
    setup.title = title();
    if (m_spec.kind == ReportKind::Master) {
        setup.shape = ReportLayout::Shape::Master;
        setup.started = q(formatDate("@d4", m_spec.startedDay)) + QStringLiteral("  ") +
                        q(formatTime("@t3", m_spec.startedTime));
    } else {
        setup.shape = ReportLayout::Shape::Columns;
        setup.columns =
            m_spec.kind == ReportKind::Custom ? customColumns(m_spec.custom) : m_definition.columns;
    }
    m_layout = std::make_unique<ReportLayout>(std::move(setup));

    // Only custom reports collect and sort. The others start at Paginate with no filter, which is
    // why stepCollect may dereference m_filter.
    if (m_spec.kind == ReportKind::Custom) {
        m_filter.emplace(m_spec.custom.filter);
        // The sort name picks its fields, and a name not in the list falls back to the first
        // choice.
        for (const ReportSortChoice& choice : customSortChoices()) {
            if (choice.name == m_spec.custom.sortName)
                m_sortFields = choice.fields;
        }
        if (m_sortFields.empty())
            m_sortFields = customSortChoices().front().fields;
        // Passwords are deciphered during collection only when the filter or the sort looks at
        // them.
        m_needsPasswordToCollect =
            m_filter->needsPassword() || std::find(m_sortFields.begin(), m_sortFields.end(),
                                                   "P_:PASSWORD") != m_sortFields.end();
    } else {
        m_phase = Phase::Paginate;
    }
}

ReportDocument::~ReportDocument() {
    close();
}

QString ReportDocument::title() const {
    if (m_spec.kind == ReportKind::Master)
        return q(m_definition.title + rightTrimmed(m_spec.user));
    return q(m_definition.title);
}

int ReportDocument::open() {
    const int code = m_records.open();
    if (code != file_code::kOk)
        return code;
    m_total = m_records.totalRecords();
    // The custom report reads in service-key order; its real order comes later from sortRows.
    m_records.start(m_spec.kind == ReportKind::Custom ? "P_:KEYSERVICE" : m_definition.key);
    return code;
}

void ReportDocument::close() {
    // Rows left from an unfinished build may still hold sort texts with passwords, so they are
    // wiped before being freed.
    for (SortRow& row : m_rows) {
        for (FieldSortValue& value : row.values)
            wipe(value.text);
    }
    m_rows.clear();
    m_records.close();
}

int ReportDocument::percent() const {
    std::int64_t done = m_records.recordsRead();
    std::int64_t total = m_total;
    // A custom report reads twice, once to collect and once per kept row to lay out, so both
    // counts join the ratio: 200 records with 50 kept rows give a denominator of 250.
    if (m_spec.kind == ReportKind::Custom) {
        done += static_cast<std::int64_t>(m_nextRow);
        total += static_cast<std::int64_t>(m_rows.size());
    }
    // Done reports 100 whatever the counts; an empty table gives 0 rather than dividing by zero.
    if (m_phase == Phase::Done)
        return 100;
    if (total <= 0)
        return 0;
    return static_cast<int>(std::min<std::int64_t>(100, done * 100 / total));
}

std::int64_t ReportDocument::recordsRead() const {
    return m_records.recordsRead() + static_cast<std::int64_t>(m_nextRow);
}

bool ReportDocument::build(std::chrono::milliseconds budget) {
    const auto until = Clock::now() + budget;
    // Checking the time after every few records keeps the clock calls cheap.
    constexpr int kBatch = 16;
    // At least one batch runs even with a zero budget, so each call makes progress. Sort is a
    // single step that sorts every row at once.
    while (m_phase != Phase::Done) {
        for (int i = 0; i < kBatch && m_phase != Phase::Done; ++i) {
            switch (m_phase) {
            case Phase::Collect:
                if (!stepCollect())
                    m_phase = Phase::Sort;
                break;
            case Phase::Sort:
                sortRows();
                m_phase = Phase::Paginate;
                break;
            case Phase::Paginate:
                if (!(m_spec.kind == ReportKind::Custom ? stepPaginateSorted()
                                                        : stepPaginateInKeyOrder())) {
                    m_phase = Phase::Done;
                    m_records.release();
                }
                break;
            case Phase::Done:
                break;
            }
        }
        if (Clock::now() >= until)
            break;
    }
    return m_phase == Phase::Done;
}

bool ReportDocument::stepCollect() {
    if (!m_records.next(m_needsPasswordToCollect))
        return false;
    const RecordBuffer& record = m_records.record();
    // Only accepted records are kept, as their record number plus one sort value per sort field.
    if (m_filter->accepts(record)) {
        SortRow row;
        row.id = m_records.id();
        for (const std::string& field : m_sortFields)
            row.values.push_back(sortValueOf(record, field));
        m_rows.push_back(std::move(row));
    }
    m_records.release();
    return true;
}

void ReportDocument::sortRows() {
    // Rows compare by their values field by field, and equal rows fall back to record-number
    // order. With the Service sort, rows (BANK, ANN, 7) and (BANK, ANN, 3) come out as 3, then 7.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const SortRow& a, const SortRow& b) {
        if (a.values != b.values)
            return a.values < b.values;
        return a.id < b.id;
    });
    // The order is all that is needed from now on; the values may hold passwords.
    for (SortRow& row : m_rows) {
        for (FieldSortValue& value : row.values)
            wipe(value.text);
        row.values.clear();
        row.values.shrink_to_fit();
    }
}

bool ReportDocument::stepPaginateInKeyOrder() {
    if (!m_records.next())
        return false;
    std::vector<ReportLine> lines = m_layout->entryLines(m_records.record());
    place(m_records.id(), static_cast<int>(lines.size()));
    wipeLines(lines);
    m_records.release();
    return true;
}

bool ReportDocument::stepPaginateSorted() {
    if (m_nextRow >= m_rows.size())
        return false;
    // m_nextRow advances even when the fetch fails, so a vanished record is skipped rather than
    // retried.
    const std::int64_t id = m_rows[m_nextRow++].id;
    if (!m_records.fetch(id))
        return true; // gone since it was read: left out
    std::vector<ReportLine> lines = m_layout->entryLines(m_records.record());
    place(id, static_cast<int>(lines.size()));
    wipeLines(lines);
    m_records.release();
    return true;
}

void ReportDocument::place(std::int64_t id, int lines) {
    const int capacity = m_layout->linesPerPage();
    const std::size_t index = m_entries.size();
    m_entries.push_back({id, lines});
    if (m_pages.empty()) {
        m_pages.push_back({index, 0});
        m_linesOnLastPage = 0;
    }
    // An entry that fits on a page is not split: it starts the next page instead.
    if (m_linesOnLastPage > 0 && lines <= capacity && m_linesOnLastPage + lines > capacity) {
        m_pages.push_back({index, 0});
        m_linesOnLastPage = 0;
    }
    int line = 0;
    int remaining = lines;
    while (m_linesOnLastPage + remaining > capacity) {
        const int taken = capacity - m_linesOnLastPage;
        line += taken;
        remaining -= taken;
        m_pages.push_back({index, line});
        m_linesOnLastPage = 0;
    }
    m_linesOnLastPage += remaining;
}

std::vector<std::int64_t> ReportDocument::pageEntries(int index) const {
    std::vector<std::int64_t> ids;
    if (index < 0 || index >= pageCount())
        return ids;
    const PageStart start = m_pages[static_cast<std::size_t>(index)];
    // A page runs from its start to the next page's start, or, for the last page, to the end of
    // the entries.
    const PageStart end = index + 1 < pageCount() ? m_pages[static_cast<std::size_t>(index + 1)]
                                                  : PageStart{m_entries.size(), 0};
    for (std::size_t e = start.entry; e < m_entries.size(); ++e) {
        if (e > end.entry || (e == end.entry && end.line == 0))
            break;
        ids.push_back(m_entries[e].id);
    }
    return ids;
}

void ReportDocument::renderPage(QPainter& painter, int index) {
    if (index < 0 || index >= pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_layout->drawHeader(painter);
    const PageStart start = m_pages[static_cast<std::size_t>(index)];
    const PageStart end = index + 1 < pageCount() ? m_pages[static_cast<std::size_t>(index + 1)]
                                                  : PageStart{m_entries.size(), 0};
    int row = 0;
    for (std::size_t e = start.entry; e < m_entries.size(); ++e) {
        if (e > end.entry || (e == end.entry && end.line == 0))
            break;
        const Entry& entry = m_entries[e];
        // A split entry draws only its lines from this page's start line up to the next page's
        // start line.
        const int from = e == start.entry ? start.line : 0;
        const int to = e == end.entry ? end.line : entry.lines;
        std::vector<ReportLine> lines;
        // An entry changed or deleted since the pages were laid out keeps its place.
        if (m_records.fetch(entry.id))
            lines = m_layout->entryLines(m_records.record());
        // row advances for every laid-out line, even when there is nothing to draw, so the lines
        // below stay where pagination put them.
        for (int l = from; l < to; ++l, ++row) {
            if (static_cast<std::size_t>(l) < lines.size())
                m_layout->drawLine(painter, lines[static_cast<std::size_t>(l)], row);
        }
        wipeLines(lines);
        m_records.release();
    }
    m_layout->drawFooter(painter, index + 1);
    painter.restore();
}

} // namespace vn
