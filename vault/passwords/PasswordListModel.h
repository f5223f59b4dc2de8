#pragma once

#include "vault/passwords/PasswordRowReader.h"

#include <QAbstractTableModel>
#include <optional>

namespace vn {

// The rows of the password list, fetched from the table as the view asks for them (a batch at a
// time, in key order), never the whole table at once.
class PasswordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Service, Url, Name, Notes, ExpiryDate, LastChangeDate, ColumnCount };

    explicit PasswordListModel(PasswordRowReader& reader, QObject* parent = nullptr);

    // Reads the first rows again for the user in the tab's order.
    void restart(const std::string& user, PasswordListTab tab, long today);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    const PasswordRow* row(int index) const;
    // The row of the entry, fetching further rows until it is found; nothing when it is not.
    std::optional<int> rowOfId(std::int64_t id);
    // The step locator: the first row whose locator field begins with the character (either
    // case), fetching as far as needed; nothing when there is none.
    std::optional<int> locate(QChar character);

    // Texts as wide as the column's values can be: for a date column, one date of every month
    // in its picture (month names differ in width); nothing for the text columns.
    static QStringList widestSamples(int column);

    static constexpr int kBatch = 200;

private:
    // The row at index, reading further batches until it is there; nullptr past the end.
    const PasswordRow* rowFetching(std::size_t index);
    QString shownText(const PasswordRow& row, int column) const;
    QString locatorText(const PasswordRow& row) const;

    PasswordRowReader& m_reader;
    PasswordListTab m_tab = PasswordListTab::Service;
    std::vector<PasswordRow> m_rows;
};

} // namespace vn
