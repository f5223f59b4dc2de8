#pragma once

#include "vault/passwords/PasswordFormRules.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vn {

class RecordBuffer;

// "Advanced Settings" of the password form: the text that confirms the located window and,
// in the vault, the Direct Send switch. It edits the entry directly; closing keeps what was
// entered (there is nothing to cancel).
class UpdatePasswordAdvSet : public QDialog {
    Q_OBJECT
public:
    UpdatePasswordAdvSet(RecordBuffer& entry, PasswordFormVariant variant,
                         QWidget* parent = nullptr);

    QLineEdit* windowContentsEdit() const { return m_contents; }
    // Null in the monitor program's variant.
    QCheckBox* directSendBox() const { return m_directSend; }
    QPushButton* closeButton() const { return m_close; }

    void done(int result) override;

private:
    RecordBuffer& m_entry;
    QLineEdit* m_contents;
    QCheckBox* m_directSend = nullptr;
    QPushButton* m_close;
};

} // namespace vn
