/*
 * Drives a PasswordImport from a zero-interval timer. begin starts the import and the timer, and
 * each timeout runs one step and shows percent(). end stops the timer, finishes the import, lists
 * failures and emits importEnded. Cancel and a rejected dialog both reach end(false), and end acts
 * at most once.
 */
#include "vault/exchange/ImportProgressWindow.h"

#include "data/exchange/DelimitedFile.h"
#include "framework/seams/UserInterface.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vn {

ImportProgressWindow::ImportProgressWindow(PasswordImport::Services services,
                                           std::shared_ptr<DelimitedFile> file, std::string user,
                                           ImportPlan plan, QWidget* parent)
    : QDialog(parent), m_file(std::move(file)), m_ui(services.ui),
      m_text(new QLabel(QStringLiteral("0% Completed"), this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)), m_timer(new QTimer(this)) {
    // The services are rebuilt around *m_file, so the import reads the file this window keeps
    // alive through m_file.
    PasswordImport::Services own{*m_file, services.passwords, services.ui, services.ownerKey,
                                 services.encType};
    m_import = std::make_unique<PasswordImport>(own, std::move(user), std::move(plan));
    setWindowTitle(QStringLiteral("Importing Records"));
    setObjectName(QStringLiteral("ImportingRecords"));
    m_text->setObjectName(QStringLiteral("progressText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignCenter);
    setMinimumWidth(320);
    // Other windows wait while records are being added; this one keeps answering.
    setWindowModality(Qt::ApplicationModal);
    // An interval of 0 fires whenever the event loop is idle, so painting and clicks are handled
    // between steps.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ImportProgressWindow::batch);
    connect(m_cancel, &QPushButton::clicked, this, [this] { end(false); });
    connect(this, &QDialog::rejected, this, [this] { end(false); });
}

ImportProgressWindow::~ImportProgressWindow() {
    // The timer is stopped before the import is freed, so no step runs on a deleted import.
    m_timer->stop();
    m_import.reset();
}

bool ImportProgressWindow::begin() {
    if (!m_import->start()) {
        // Marked as ended so that a later Cancel or rejection does nothing; the caller deletes the
        // window.
        m_ended = true;
        return false;
    }
    m_timer->start();
    return true;
}

void ImportProgressWindow::batch() {
    const bool more = m_import->step();
    const int percent = m_import->percent();
    m_bar->setValue(percent);
    m_text->setText(QStringLiteral("%1% Completed").arg(percent));
    // When there are no more lines, the run counts as completed unless the import was stopped.
    if (!more)
        end(!m_import->stopped());
}

void ImportProgressWindow::end(bool completed) {
    // Guards the second call: end(false) calls done(Rejected), which emits rejected and calls
    // end(false) again.
    if (m_ended)
        return;
    m_ended = true;
    m_timer->stop();
    m_import->finish();
    if (completed) {
        m_text->setText(QStringLiteral("Process Completed"));
        m_bar->setValue(100);
    }
    if (!m_import->failures().empty()) {
        m_ui.message({"Cannot ADD to Passwords!",
                      "These lines were not added:\n" + m_import->failureReport(),
                      Icon::Exclamation, ButtonOk, ButtonOk});
    }
    emit importEnded(m_import->added());
    // done is called only on a shown dialog.
    if (isVisible())
        done(completed ? Accepted : Rejected);
}

} // namespace vn
