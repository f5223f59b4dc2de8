#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vn {

struct ReportStrings;

// The window a report shows while it reads its entries: "Generating Report" (or "Printing
// Report"), the percent done ("@n3% Completed"), the records read and a Cancel button. Cancel,
// Escape and closing the window only ask for the report to stop; the report asks the person.
class ReportProgressWindow : public QDialog {
    Q_OBJECT
public:
    ReportProgressWindow(const ReportStrings& strings, bool preview, QWidget* parent = nullptr);

    // Shows the percent (only when it changed) and the records read.
    void setProgress(int percent, long long recordsRead);
    int percentShown() const { return m_percent; }
    QString percentText() const;
    // True once after Cancel, Escape or a close.
    bool takeCancelRequest();
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_percentSuffix;
    QString m_recordsLabel;
    QLabel* m_percentLabel;
    QLabel* m_records;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    int m_percent = -1;
    bool m_cancelRequested = false;
};

} // namespace vn
