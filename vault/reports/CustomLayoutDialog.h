#pragma once

#include "reports/CustomLayout.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace vn {

class UserInterface;

// The custom report's layout chooser: which fields are printed as columns and in which order
// from left to right, the order of the entries, and an optional filter made of a field, a
// comparison and a value.
class CustomLayoutDialog : public QDialog {
    Q_OBJECT
public:
    CustomLayoutDialog(const CustomLayout& initial, UserInterface& ui, QWidget* parent = nullptr);

    // What the window shows now.
    CustomLayout chosen() const;
    void showLayout(const CustomLayout& layout);

    QListWidget* columns() const { return m_columns; }
    QComboBox* order() const { return m_order; }
    QComboBox* filterField() const { return m_filterField; }
    QComboBox* filterComparison() const { return m_comparison; }
    QLineEdit* filterValue() const { return m_value; }

    // OK: accepted when the choice can be printed, otherwise the reason is shown.
    void accept() override;

private:
    void moveCurrent(int by);
    void filterFieldChanged();

    UserInterface& m_ui;
    QListWidget* m_columns;
    QComboBox* m_order;
    QComboBox* m_filterField;
    QComboBox* m_comparison;
    QLineEdit* m_value;
};

} // namespace vn
