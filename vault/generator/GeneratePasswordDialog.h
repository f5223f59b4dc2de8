#pragma once

#include "vault/generator/GeneratePassword.h"
#include "vault/generator/PasswordGeneration.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vn {

// "Generate Password": the type, size and concatenation choices over a PasswordGeneration,
// which does the work. OK generates and keeps the choices as defaults; Fast Generate makes an
// Alphanumeric password of 6 to 12 characters and keeps nothing.
class GeneratePasswordDialog : public QDialog {
    Q_OBJECT
public:
    GeneratePasswordDialog(PasswordGeneration& generation, GeneratorVariant variant,
                           QWidget* parent = nullptr);

    // A password was made and put in place before the window closed.
    bool generated() const { return m_generated; }

    QRadioButton* typeButton(PasswordType type) const;
    // "&Plus Sign", "H&yphen", "&Number", in that order.
    QRadioButton* concatenationButton(int index) const;
    QGroupBox* concatenationGroup() const { return m_concatenationGroup; }
    QSpinBox* sizeBox() const { return m_size; }
    QPushButton* okButton() const { return m_ok; }
    // nullptr in the monitor program's window.
    QPushButton* fastGenerateButton() const { return m_fastGenerate; }
    QPushButton* cancelButton() const { return m_cancel; }

    GeneratorChoices choices() const;

private:
    void showChoices(const GeneratorChoices& choices);
    void applyEnablingRule();
    void onOk();
    void onFastGenerate();
    void setMinimumToDialogUnits();

    PasswordGeneration& m_generation;
    bool m_generated = false;

    QGroupBox* m_typeGroup;
    QButtonGroup* m_types;
    QSpinBox* m_size;
    QGroupBox* m_concatenationGroup;
    QButtonGroup* m_concatenations;
    QPushButton* m_ok;
    QPushButton* m_fastGenerate = nullptr;
    QPushButton* m_cancel;
};

} // namespace vn
