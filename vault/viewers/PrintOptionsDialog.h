#pragma once

#include "vault/viewers/PrintRange.h"

#include <QDialog>

class QCheckBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vn {

// The "Print Options" window of the text viewer: what to print and whether to preview it.
// "Print &Setup..." lets the person choose the printer and its settings for the printer given.
class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    PrintOptionsDialog(QPrinter& printer, int lineCount, bool hasSelection,
                       QWidget* parent = nullptr);

    PrintRequest request() const;

    QRadioButton* allButton() const { return m_all; }
    QRadioButton* selectionButton() const { return m_selection; }
    QRadioButton* lineRangeButton() const { return m_lineRange; }
    QSpinBox* firstLine() const { return m_first; }
    QSpinBox* lastLine() const { return m_last; }
    QCheckBox* previewBox() const { return m_preview; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* setupButton() const { return m_setup; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showSetup();

    QPrinter& m_printer;
    QRadioButton* m_all;
    QRadioButton* m_selection;
    QRadioButton* m_lineRange;
    QSpinBox* m_first;
    QSpinBox* m_last;
    QCheckBox* m_preview;
    QPushButton* m_print;
    QPushButton* m_setup;
    QPushButton* m_cancel;
};

} // namespace vn
