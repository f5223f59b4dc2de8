/*
 * Serves one user's password rows to a Qt table view, read in batches of kBatch from a
 * PasswordRowReader in the current tab's order. restart() resets the reader and loads the first
 * batch. The view's canFetchMore/fetchMore then append later batches. rowFetching drives the same
 * fetchMore to reach rows the view has not asked for yet, which rowOfId and the step locator rely
 * on. Cells are formatted through each column's picture in kColumns, whose entries are indexed by
 * the Column enum.
 */
#include "vault/passwords/PasswordListModel.h"

#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Picture.h"

namespace vn {
namespace {

// A column's header text and the display picture that formatText or formatDate applies to its
// values.
struct ColumnDesign {
    const char* heading;
    const char* picture;
};

// Indexed by PasswordListModel::Column, so these six entries must keep the enum's order: Service,
// Url, Name, Notes, ExpiryDate, LastChangeDate.
constexpr ColumnDesign kColumns[] = {
    {"Service", "@s30"}, {"URL/Document", "@s90"}, {"Name", "@s30"},
    {"Notes", "@s255"},  {"Expiry Date", "@d17"},  {"Last Change Date", "@d17"},
};

} // namespace

PasswordListModel::PasswordListModel(PasswordRowReader& reader, QObject* parent)
    : QAbstractTableModel(parent), m_reader(reader) {}

// Resets the rows, the tab and the reader together, inside one begin/endResetModel pair, so the
// view never sees rows from the old order. Only the first batch of at most kBatch rows is read
// here.
void PasswordListModel::restart(const std::string& user, PasswordListTab tab, long today) {
    beginResetModel();
    m_tab = tab;
    m_rows.clear();
    m_reader.start(user, tab, today);
    m_rows = m_reader.read(kBatch);
    endResetModel();
}

// A flat table: only the invalid root index has rows, and it has only those already read, not the
// whole table.
int PasswordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PasswordListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Formats one cell through the column's picture. Dates go through formatDate and everything else
// through formatText.
QString PasswordListModel::shownText(const PasswordRow& row, int column) const {
    const char* picture = kColumns[column].picture;
    switch (column) {
    case Service:
        return QString::fromStdString(formatText(picture, row.service));
    case Url:
        return QString::fromStdString(formatText(picture, row.url));
    case Name:
        return QString::fromStdString(formatText(picture, row.name));
    case Notes:
        // One line of the notes: line ends would make the row taller.
        return QString::fromStdString(formatText(picture, row.notes)).simplified();
    case ExpiryDate:
        return QString::fromStdString(formatDate(picture, row.expiryDate));
    case LastChangeDate:
        return QString::fromStdString(formatDate(picture, row.lastChangeDate));
    default:
        return {};
    }
}

// Only display text and alignment are served; every other role and any row not yet read gives an
// empty QVariant.
QVariant PasswordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) {
        return {};
    }
    const PasswordRow& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return shownText(row, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Headings are served only for horizontal display requests on the six columns; rows have no
// vertical header text.
QVariant PasswordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount) {
        return {};
    }
    return QString::fromUtf8(kColumns[section].heading);
}

// Gives the view sample texts for sizing date columns. Each month on day 28 of a four-digit year
// is formatted with the column's picture, so a long month name is measured. Text columns get an
// empty list.
QStringList PasswordListModel::widestSamples(int column) {
    QStringList samples;
    if (column != ExpiryDate && column != LastChangeDate)
        return samples;
    // Day 28 exists in every month and has two wide digits; the year has four.
    for (int month = 1; month <= 12; ++month)
        samples << QString::fromStdString(
            formatDate(kColumns[column].picture, dayNumber(2028, month, 28)));
    return samples;
}

// Tells the view that more rows exist until the reader reports its end, which makes the view call
// fetchMore as it scrolls.
bool PasswordListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_reader.atEnd();
}

// Appends the next batch of at most kBatch rows. If the batch is empty, no rows are inserted and
// no signal is sent.
void PasswordListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_reader.atEnd()) {
        return;
    }
    std::vector<PasswordRow> more = m_reader.read(kBatch);
    if (more.empty()) {
        return;
    }
    // The new rows span indices first to first + n - 1. For example, with 200 rows held and 150
    // read, rows 200 to 349 are announced before they are moved in.
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    for (PasswordRow& row : more) {
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

// The row at index among those already read, or nullptr outside 0 to size-1. Unlike rowFetching,
// this never reads further.
const PasswordRow* PasswordListModel::row(int index) const {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(index)];
}

// Loops over fetchMore until the index is covered or the reader ends. Each fetch inserts rows
// through beginInsertRows, so attached views stay in step.
const PasswordRow* PasswordListModel::rowFetching(std::size_t index) {
    while (index >= m_rows.size() && !m_reader.atEnd()) {
        const std::size_t before = m_rows.size();
        fetchMore({});
        // Stops if a fetch added nothing while the reader is not at its end, so the loop cannot
        // spin forever.
        if (m_rows.size() == before) {
            break;
        }
    }
    return index < m_rows.size() ? &m_rows[index] : nullptr;
}

// A linear scan from row 0 that reads batches as it goes. Finding an entry near the end of a large
// list reads the whole list.
std::optional<int> PasswordListModel::rowOfId(std::int64_t id) {
    for (std::size_t i = 0; const PasswordRow* row = rowFetching(i); ++i) {
        if (row->id == id) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The text the step locator matches for each tab. The text tabs use the raw field, while the Date
// and Expired tabs use the formatted date shown in the corresponding column.
QString PasswordListModel::locatorText(const PasswordRow& row) const {
    switch (m_tab) {
    case PasswordListTab::Service:
        return QString::fromStdString(row.service);
    case PasswordListTab::Url:
        return QString::fromStdString(row.url);
    case PasswordListTab::Name:
        return QString::fromStdString(row.name);
    case PasswordListTab::Date:
        return shownText(row, LastChangeDate);
    case PasswordListTab::Expired:
        return shownText(row, ExpiryDate);
    }
    return {};
}

// Both the wanted character and each row's first character are upper-cased, so 'm' and 'M' match
// the same rows.
std::optional<int> PasswordListModel::locate(QChar character) {
    const QChar wanted = character.toUpper();
    // Service and name sort without regard to case, so among letters and digits the search can
    // stop at the first row past the character; the URL order keeps letter case and the date
    // orders are not by text, so they are searched through.
    const bool textOrder = m_tab == PasswordListTab::Service || m_tab == PasswordListTab::Name;
    // Rows are fetched one by one through rowFetching, so the search can run past the rows the
    // view has shown.
    for (std::size_t i = 0; const PasswordRow* row = rowFetching(i); ++i) {
        const QString text = locatorText(*row);
        // An empty field yields a null QChar, which never equals a printable wanted character and
        // is not a letter or digit, so the row is skipped.
        const QChar first = text.isEmpty() ? QChar() : text.front().toUpper();
        if (first == wanted) {
            return static_cast<int>(i);
        }
        // For example, on the Service tab with 'M' wanted, the first row starting with 'P' ends
        // the search. Rows starting with punctuation never stop it.
        if (textOrder && first.isLetterOrNumber() && wanted.isLetterOrNumber() && first > wanted) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace vn
