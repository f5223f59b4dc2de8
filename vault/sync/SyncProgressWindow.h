#pragma once

#include "data/sync/SyncEngine.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vn {

// "Processing Records": the share done ("0% Completed"), a line of text and Cancel. The run
// goes on while it is shown (it keeps the events flowing between entries); Cancel, Escape or
// closing it stops the run after the entry in hand.
class SyncProgressWindow : public QDialog, public sync::Progress {
    Q_OBJECT
public:
    explicit SyncProgressWindow(QWidget* parent = nullptr);

    void start(std::int64_t total, const std::string& text) override;
    bool advance(std::int64_t done) override;

    bool cancelled() const { return m_cancelled; }
    QString percentText() const;
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // After each entry, with the share done in percent.
    void progressed(int percent);

public slots:
    void reject() override;

private:
    QLabel* m_percent;
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    std::int64_t m_total = 0;
    bool m_cancelled = false;
};

} // namespace vn
