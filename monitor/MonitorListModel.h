#pragma once

#include "vault/passwords/PasswordListModel.h"

namespace vn {

// The monitor window's list: the vault's password rows, in service order, with the monitor
// flag as a picture in front and the program or document at the end.
class MonitorListModel : public PasswordListModel {
    Q_OBJECT
public:
    enum Column { Flag, Service, Name, Url, Notes, ExpiryDate, LastChangeDate, FileName, Count };

    using PasswordListModel::PasswordListModel;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

} // namespace vn
