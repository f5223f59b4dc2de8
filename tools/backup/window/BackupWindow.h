#pragma once

#include "framework/storage/FileKey.h"
#include "tools/backup/engine/Manifest.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace vn {

class UserInterface;

namespace backup {

struct BackupSetup {
    std::string folder; // absolute path of the data folder
    std::vector<std::string> patterns;
    std::vector<FileKey> keys;
};

// The utility's window: the data files of the folder, backing them up into an archive, showing
// an archive's files and dates, and restoring one. The work runs on a thread of its own while
// the window shows its progress; every question and message goes through the UI seam.
class BackupWindow : public QWidget {
    Q_OBJECT
public:
    BackupWindow(UserInterface& ui, BackupSetup setup, QWidget* parent = nullptr);
    ~BackupWindow() override;

    void backUp();
    void showArchive();
    void restore();
    bool busy() const { return m_busy; }

signals:
    // A backup or restore has ended (ok or not) and its message was shown.
    void jobFinished(bool ok);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showFolderFiles();
    void showManifest(const Manifest& manifest, const QString& heading);
    void runJob(const QString& what, std::function<bool(std::string& message)> job,
                const std::string& successTitle);
    void setBusy(bool busy);
    void reportProgress(const std::string& name, int done, int total);
    // A progress callback for a job's worker thread that reaches this window queued.
    std::function<void(const std::string&, int, int)> progressFromWorker();

    UserInterface& m_ui;
    BackupSetup m_setup;
    QLabel* m_heading;
    QTreeWidget* m_files;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPushButton* m_backUp;
    QPushButton* m_show;
    QPushButton* m_restore;
    QPushButton* m_close;
    bool m_busy = false;
};

} // namespace backup
} // namespace vn
