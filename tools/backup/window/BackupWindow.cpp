/*
 * Shows one tree, holding either the data files of the folder or the manifest of a chosen archive.
 * backUp and restore ask for an archive through the UserInterface seam, build a request and hand
 * it to runJob. runJob runs the request on a QThread of its own and handles the outcome back on
 * the window's thread. m_busy, set only through setBusy, blocks the three actions, closing and
 * stale progress reports. When a job ends, the tree shows the folder's files again.
 */
#include "tools/backup/window/BackupWindow.h"

#include "framework/seams/UserInterface.h"
#include "tools/backup/engine/ArchiveFile.h"
#include "tools/backup/engine/BackupJob.h"
#include "tools/backup/engine/DataFiles.h"
#include "tools/backup/engine/FolderPaths.h"
#include "tools/backup/engine/RestoreJob.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vn::backup {
namespace {

constexpr const char* kTitle = "Varnolt Backup / Restore";
constexpr const char* kArchiveFilter = "Backup archives (*.zip *.ZIP);;All files (*)";

QString dateText(long long seconds) {
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}

QString sizeText(unsigned long long bytes) {
    return QLocale().formattedDataSize(static_cast<qint64>(bytes));
}

// The default archive name follows the pattern VARNOLT-yyyyMMdd.ZIP, taken from today's local
// date.
std::string defaultArchiveName() {
    return "VARNOLT-" + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString() +
           ".ZIP";
}

} // namespace

// Every widget is parented to this window, which owns it. The list is filled last, so Back Up
// starts enabled only if the folder has data files.
BackupWindow::BackupWindow(UserInterface& ui, BackupSetup setup, QWidget* parent)
    : QWidget(parent), m_ui(ui), m_setup(std::move(setup)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setObjectName(QStringLiteral("BackupWindow"));
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setWordWrap(true);
    m_files = new QTreeWidget(this);
    m_files->setObjectName(QStringLiteral("files"));
    m_files->setRootIsDecorated(false);
    m_files->setHeaderLabels(
        {QStringLiteral("File"), QStringLiteral("Size"), QStringLiteral("Last changed")});
    m_files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setVisible(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));

    m_backUp = new QPushButton(QStringLiteral("&Back Up..."), this);
    m_backUp->setObjectName(QStringLiteral("backUp"));
    m_backUp->setToolTip(QStringLiteral("Back the data files up into an archive"));
    m_show = new QPushButton(QStringLiteral("&Show Archive..."), this);
    m_show->setObjectName(QStringLiteral("show"));
    m_show->setToolTip(QStringLiteral("Check an archive and list its files and dates"));
    m_restore = new QPushButton(QStringLiteral("&Restore..."), this);
    m_restore->setObjectName(QStringLiteral("restore"));
    m_restore->setToolTip(QStringLiteral("Replace the data files with those of an archive"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("close"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_backUp);
    buttons->addWidget(m_show);
    buttons->addWidget(m_restore);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_files, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    connect(m_backUp, &QPushButton::clicked, this, &BackupWindow::backUp);
    connect(m_show, &QPushButton::clicked, this, &BackupWindow::showArchive);
    connect(m_restore, &QPushButton::clicked, this, &BackupWindow::restore);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    m_backUp->setDefault(true);
    resize(560, 380);
    showFolderFiles();
}

BackupWindow::~BackupWindow() = default;

// Size and date come from the file on disk through QFileInfo, not from DataFile.
void BackupWindow::showFolderFiles() {
    m_heading->setText(QStringLiteral("Data files in %1:")
                           .arg(QDir::toNativeSeparators(QString::fromStdString(m_setup.folder))));
    m_files->clear();
    for (const DataFile& file : dataFilesOf(m_setup.folder, m_setup.patterns)) {
        const QFileInfo info(QString::fromStdString(joinPath(m_setup.folder, file.name)));
        auto* row = new QTreeWidgetItem(m_files);
        row->setText(0, QString::fromStdString(file.name));
        row->setText(1, sizeText(static_cast<unsigned long long>(info.size())));
        row->setText(2, dateText(info.lastModified().toSecsSinceEpoch()));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Back Up needs at least one file and no running job. A non-empty folder leaves the status
    // line as it was.
    m_backUp->setEnabled(m_files->topLevelItemCount() > 0 && !m_busy);
    if (m_files->topLevelItemCount() == 0)
        m_status->setText(QStringLiteral("There are no data files to back up in this folder."));
}

// Only the tree and heading change here. Button states stay as the folder view set them.
void BackupWindow::showManifest(const Manifest& manifest, const QString& heading) {
    m_heading->setText(heading);
    m_files->clear();
    for (const ManifestEntry& entry : manifest.entries) {
        auto* row = new QTreeWidgetItem(m_files);
        row->setText(0, QString::fromStdString(entry.name));
        row->setText(1, sizeText(entry.size));
        row->setText(2, dateText(entry.modified));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void BackupWindow::backUp() {
    if (m_busy)
        return;
    const std::optional<std::string> chosen = m_ui.chooseFile(
        {"Back Up Into", joinPath(m_setup.folder, defaultArchiveName()), kArchiveFilter, true});
    if (!chosen || chosen->empty())
        return;
    BackupRequest request;
    request.folder = m_setup.folder;
    request.archive = *chosen;
    request.databasePatterns = m_setup.patterns;
    request.keys = m_setup.keys;
    // The request is captured by value in the job lambda, so it outlives this call on the worker
    // thread.
    request.progress = progressFromWorker();
    runJob(
        QStringLiteral("Backing up"),
        [request](std::string& message) {
            const BackupResult result = makeBackup(request);
            message = result.ok ? std::to_string(result.manifest.entries.size()) +
                                      " files were backed up into " + request.archive + "."
                                : "No backup was made. " + result.error;
            return result.ok;
        },
        "Backup Complete");
}

void BackupWindow::showArchive() {
    if (m_busy)
        return;
    const std::optional<std::string> chosen =
        m_ui.chooseFile({"Show Archive", m_setup.folder, kArchiveFilter, false});
    if (!chosen || chosen->empty())
        return;
    // Verification runs on the window's thread; no job and no busy state are involved. The tree
    // keeps the manifest until the next folder refresh.
    const ArchiveContents contents = verifyArchive(*chosen);
    if (!contents.ok) {
        m_ui.message({kTitle, contents.error, Icon::Exclamation, ButtonOk, ButtonOk});
        return;
    }
    showManifest(contents.manifest,
                 QStringLiteral("%1, made %2 (checked, sound):")
                     .arg(QDir::toNativeSeparators(QString::fromStdString(*chosen)),
                          dateText(contents.manifest.created)));
}

void BackupWindow::restore() {
    if (m_busy)
        return;
    const std::optional<std::string> chosen =
        m_ui.chooseFile({"Restore From", m_setup.folder, kArchiveFilter, false});
    if (!chosen || chosen->empty())
        return;
    // The archive is verified and its files shown before the question, so the person decides while
    // seeing what would come back.
    const ArchiveContents contents = verifyArchive(*chosen);
    if (!contents.ok) {
        m_ui.message({kTitle, "Nothing was restored. " + contents.error, Icon::Exclamation,
                      ButtonOk, ButtonOk});
        return;
    }
    showManifest(contents.manifest,
                 QStringLiteral("%1, made %2:")
                     .arg(QDir::toNativeSeparators(QString::fromStdString(*chosen)),
                          dateText(contents.manifest.created)));
    const std::string question =
        "Replace the data files of " + m_setup.folder + " with the " +
        std::to_string(contents.manifest.entries.size()) + " files of this archive, made " +
        dateText(contents.manifest.created).toStdString() +
        "?\n\nEvery change made since then is lost. Close Varnolt and the monitor first.";
    // No is the default button. Any answer but Yes puts the folder view back and restores nothing.
    if (m_ui.message({"Restore", question, Icon::Question, ButtonYes | ButtonNo, ButtonNo}) !=
        ButtonYes) {
        showFolderFiles();
        return;
    }
    RestoreRequest request;
    request.folder = m_setup.folder;
    request.archive = *chosen;
    request.keys = m_setup.keys;
    request.progress = progressFromWorker();
    runJob(
        QStringLiteral("Restoring"),
        [request](std::string& message) {
            const RestoreResult result = restoreArchive(request);
            message = result.ok ? std::to_string(result.manifest.entries.size()) +
                                      " files were restored from " + request.archive + "."
                                : result.error;
            return result.ok;
        },
        "Restore Complete");
}

void BackupWindow::runJob(const QString& what, std::function<bool(std::string& message)> job,
                          const std::string& successTitle) {
    setBusy(true);
    m_status->setText(what + QStringLiteral("..."));
    // Held in shared pointers because both the worker lambda and the finished handler use them
    // after runJob has returned. The worker writes them, and the handler reads them only once the
    // thread's function has ended.
    auto message = std::make_shared<std::string>();
    auto ok = std::make_shared<bool>(false);
    QThread* worker = QThread::create([job, message, ok] { *ok = job(*message); });
    // Because this window is the context, the handler runs on the window's thread, where widgets
    // may be touched.
    connect(worker, &QThread::finished, this, [this, worker, message, ok, successTitle] {
        // deleteLater, since the thread object is the one emitting this signal.
        worker->deleteLater();
        // Clears busy first, so showFolderFiles can enable Back Up again from the refreshed file
        // count.
        setBusy(false);
        m_status->setText(QString::fromStdString(*message));
        showFolderFiles();
        // Set again because showFolderFiles writes its own status when the folder has no data
        // files.
        m_status->setText(QString::fromStdString(*message));
        m_ui.message({*ok ? successTitle : std::string(kTitle), *message,
                      *ok ? Icon::Information : Icon::Exclamation, ButtonOk, ButtonOk});
        emit jobFinished(*ok);
    });
    worker->start();
}

void BackupWindow::setBusy(bool busy) {
    m_busy = busy;
    m_progress->setVisible(busy);
    // A range of 0 to 0 shows Qt's busy indicator until the first progress report sets a real
    // range.
    m_progress->setRange(0, 0);
    // Close is disabled as well, and closeEvent stops the other ways of closing.
    for (QPushButton* button : {m_show, m_restore, m_close})
        button->setEnabled(!busy);
    m_backUp->setEnabled(!busy && m_files->topLevelItemCount() > 0);
}

std::function<void(const std::string&, int, int)> BackupWindow::progressFromWorker() {
    // The job reports from its worker thread; the window may be gone by the time it arrives.
    QPointer<BackupWindow> self(this);
    return [self](const std::string& name, int done, int total) {
        QMetaObject::invokeMethod(
            self,
            [self, name, done, total] {
                if (self)
                    self->reportProgress(name, done, total);
            },
            Qt::QueuedConnection);
    };
}

void BackupWindow::reportProgress(const std::string& name, int done, int total) {
    // Reports arriving after the job ended, or without a file name, are dropped.
    if (!m_busy || name.empty())
        return;
    // done counts files already finished, so done 0 of total 5 leaves the bar at 0/5 while the
    // text reads "(1 of 5)".
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_status->setText(
        QStringLiteral("%1 (%2 of %3)").arg(QString::fromStdString(name)).arg(done + 1).arg(total));
}

void BackupWindow::closeEvent(QCloseEvent* event) {
    // A backup or restore runs to its end: stopping it halfway would help nobody.
    if (m_busy) {
        // Ignoring the event keeps the window open while m_busy is set.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace vn::backup
