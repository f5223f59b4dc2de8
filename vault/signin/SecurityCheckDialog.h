#pragma once

#include "vault/signin/PasswordPrompt.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vn {

// The "Security Check" window: one password entry, "&Ok" and "Cancel".
class SecurityCheckDialog : public QDialog {
    Q_OBJECT
public:
    explicit SecurityCheckDialog(QWidget* parent = nullptr);

    QLineEdit* entry() const { return m_entry; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // What was typed; the entry is emptied so the text does not stay on screen.
    SecretText takePassword();

private:
    QLineEdit* m_entry;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// Asks through the "Security Check" window, modal over parent.
class DialogPasswordPrompt : public PasswordPrompt {
public:
    explicit DialogPasswordPrompt(QWidget* parent) : m_parent(parent) {}
    std::optional<SecretText> askPassword() override;

private:
    QWidget* m_parent;
};

} // namespace vn
