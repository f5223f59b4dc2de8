#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;

namespace vn {

// A progress window without Cancel for work that must run to its end: it keeps the program's
// windows painted and shows how far the work is, and it cannot be closed while the work runs.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

    // Thread-safe: the work reports from its own thread.
    void report(std::int64_t done, std::int64_t total);

    using Work = std::function<void(const std::function<void(std::int64_t, std::int64_t)>&)>;
    // Runs work on a thread of its own and returns when it has ended, the window shown (modal to
    // the application) meanwhile and the program's events handled. The window then closes.
    void runToTheEnd(const Work& work);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}

private:
    void showProgress(std::int64_t done, std::int64_t total);

    QLabel* m_percent;
    QProgressBar* m_bar;
    bool m_running = false;
};

} // namespace vn
