/*
 * Builds the modal Security Check window and turns its entry into SecretText. DialogPasswordPrompt
 * creates a fresh window for each askPassword call, so no typed text carries over between
 * attempts.
 */
#include "vault/signin/SecurityCheckDialog.h"

#include "framework/ui/DialogButtons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vn {

SecurityCheckDialog::SecurityCheckDialog(QWidget* parent)
    : QDialog(parent), m_entry(new QLineEdit(this)), m_ok(new QPushButton(tr("&Ok"), this)),
      m_cancel(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Security Check"));
    setObjectName("SecurityCheck");
    // Input is capped at 128 characters and shown masked.
    m_entry->setMaxLength(128);
    m_entry->setEchoMode(QLineEdit::Password);
    m_entry->setToolTip(tr("Confirmation Password"));
    m_entry->setObjectName("password");

    auto* form = new QFormLayout;
    auto* prompt = new QLabel(tr("Confirm Password:"), this);
    prompt->setBuddy(m_entry);
    form->addRow(prompt, m_entry);

    QHBoxLayout* buttons = okCancelRow(m_ok, m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_entry->clear();
    m_entry->setFocus();
}

SecretText SecurityCheckDialog::takePassword() {
    // The UTF-8 bytes are copied into SecretText, then the temporary byte array is overwritten
    // with zeros and the entry cleared, so the typed text remains only in the returned value.
    QByteArray bytes = m_entry->text().toUtf8();
    SecretText typed(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    bytes.fill('\0');
    m_entry->clear();
    return typed;
}

std::optional<SecretText> DialogPasswordPrompt::askPassword() {
    SecurityCheckDialog dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        // On cancel or close the entry is cleared and nothing is returned, which securityCheck
        // treats as Cancelled.
        dialog.entry()->clear();
        return std::nullopt;
    }
    return dialog.takePassword();
}

} // namespace vn
