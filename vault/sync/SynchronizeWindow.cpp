/*
 * A dialog with an explanation and three buttons. Receive and Send run SyncReceive or SyncSend
 * with this window as parent and the stored seams, keep the optional outcome for lastOutcome, and
 * then accept. Exit rejects without any run. openSynchronizeWindow builds the window on the stack
 * with default seams and blocks in exec.
 */
#include "vault/sync/SynchronizeWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vn {
namespace {

// Shown as written: the line breaks are placed by hand, not by the label.
constexpr const char* kExplanation =
    "Synchronization carries your password entries between two Varnolt databases, for\n"
    "instance between home and office, through a file on removable media.\n"
    "\n"
    "Send writes all entries of a user into a synchronization file.  Receive merges\n"
    "the entries of such a file into a user's entries: new entries are added, and an\n"
    "entry changed more recently replaces the older one.  Nothing is deleted.\n"
    "\n"
    "The file can only be read with the password of the user who sent it.\n"
    "Please note that your master password and encryption\n"
    "type must be the same in both locations.";

} // namespace

SynchronizeWindow::SynchronizeWindow(VaultState& state, QWidget* parent, SyncWindowSeams seams)
    : QDialog(parent), m_state(state), m_seams(std::move(seams)) {
    setObjectName(QStringLiteral("Synchronize"));
    setWindowTitle(QStringLiteral("Synchronize"));
    auto* text = new QLabel(QString::fromUtf8(kExplanation), this);
    text->setObjectName(QStringLiteral("explanation"));
    m_receive = new QPushButton(QStringLiteral("&Receive"), this);
    m_receive->setObjectName(QStringLiteral("receive"));
    m_send = new QPushButton(QStringLiteral("&Send"), this);
    m_send->setObjectName(QStringLiteral("send"));
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("exit"));
    // Exit is the default button, so Enter closes the window without a run.
    m_exit->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_receive);
    buttons->addWidget(m_send);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(m_receive, &QPushButton::clicked, this, [this] {
        // The window closes after every press, also when the file or user choice was cancelled;
        // m_outcome is then empty.
        m_outcome = SyncReceive(m_state, this, m_seams);
        accept();
    });
    connect(m_send, &QPushButton::clicked, this, [this] {
        m_outcome = SyncSend(m_state, this, m_seams);
        accept();
    });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

void openSynchronizeWindow(VaultState& state, QWidget* parent) {
    // Default seams mean the real Security Check dialog and no progress hook; exec's result is not
    // used, and the outcome goes with the window.
    SynchronizeWindow window(state, parent);
    window.exec();
}

} // namespace vn
