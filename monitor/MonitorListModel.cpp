/*
 * Shapes the vault's password list for the monitor window. Columns it shares with the vault list
 * are answered by the vault model under that model's own column number. It adds a flag column in
 * front and a file name column at the end. Headings come from a fixed table in column order.
 */
#include "monitor/MonitorListModel.h"

#include "framework/runtime/Picture.h"
#include "monitor/MonitorPictures.h"

namespace vn {
namespace {

// Indexed by Column, so its order and length must match the enum up to Count.
constexpr const char* kHeadings[] = {"!",           "Service",          "Name",    "URL", "Notes",
                                     "Expiry Date", "Last Change Date", "Filename"};

// The vault list's column that shows the same value, or -1.
int vaultColumn(int column) {
    switch (column) {
    case MonitorListModel::Service:
        return PasswordListModel::Service;
    case MonitorListModel::Name:
        return PasswordListModel::Name;
    case MonitorListModel::Url:
        return PasswordListModel::Url;
    case MonitorListModel::Notes:
        return PasswordListModel::Notes;
    case MonitorListModel::ExpiryDate:
        return PasswordListModel::ExpiryDate;
    case MonitorListModel::LastChangeDate:
        return PasswordListModel::LastChangeDate;
    default:
        return -1;
    }
}

} // namespace

int MonitorListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant MonitorListModel::data(const QModelIndex& index, int role) const {
    const PasswordRow* entry = index.isValid() ? row(index.row()) : nullptr;
    if (entry == nullptr)
        return {};
    if (const int shared = vaultColumn(index.column()); shared >= 0)
        return PasswordListModel::data(createIndex(index.row(), shared), role);
    if (index.column() == Flag) {
        if (role == Qt::DecorationRole)
            return monitor_pictures::monitorFlagPicture(entry->monitor);
        if (role == Qt::ToolTipRole)
            return entry->monitor == 1 ? QStringLiteral("Monitored") : QString();
        return {};
    }
    if (index.column() == FileName && role == Qt::DisplayRole)
        return QString::fromStdString(formatText("@s255", entry->fileName));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant MonitorListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Count)
        return {};
    return QString::fromUtf8(kHeadings[section]);
}

} // namespace vn
