#pragma once

#include "vault/viewers/TextSearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vn {

// The "Find" window of the text viewer. It stays open while the person presses "&Next" again
// and again; each press asks the viewer to search on.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    TextSearch search() const;

    QLineEdit* findWhat() const { return m_findWhat; }
    QCheckBox* matchCase() const { return m_matchCase; }
    QRadioButton* upButton() const { return m_up; }
    QRadioButton* downButton() const { return m_down; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void findNext(const vn::TextSearch& search);

private:
    QLineEdit* m_findWhat;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_next;
    QPushButton* m_cancel;
};

} // namespace vn
