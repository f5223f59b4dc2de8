#pragma once

#include "vault/sync/SyncProcedures.h"

#include <QDialog>

class QPushButton;

namespace vn {

struct VaultState;

// "Synchronize": says what a synchronisation file is for and offers "&Receive", "&Send" and
// "E&xit"; it closes after a receive or a send.
class SynchronizeWindow : public QDialog {
    Q_OBJECT
public:
    SynchronizeWindow(VaultState& state, QWidget* parent = nullptr, SyncWindowSeams seams = {});

    QPushButton* receiveButton() const { return m_receive; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* exitButton() const { return m_exit; }
    // How the last receive or send ended; nothing before one ran (or when it was cancelled
    // before it started).
    const std::optional<sync::Outcome>& lastOutcome() const { return m_outcome; }

private:
    VaultState& m_state;
    SyncWindowSeams m_seams;
    QPushButton* m_receive;
    QPushButton* m_send;
    QPushButton* m_exit;
    std::optional<sync::Outcome> m_outcome;
};

// The menu's "S&ynchronize": the window, modal over parent.
void openSynchronizeWindow(VaultState& state, QWidget* parent);

} // namespace vn
