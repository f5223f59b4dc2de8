#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vn {

struct ContainerOutcome;
struct VaultState;

// What the Encryption and Decryption Wizards share: one "Introduction" page with a file entry, a
// "..." button and a deletion check box (ticked), and the buttons "&OK", "Cancel" and "Help".
class FileWizardDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        const char* title;
        const char* introduction;
        const char* question;
        const char* deleteBox;
    };

    FileWizardDialog(VaultState& state, const Texts& texts, QWidget* parent);

    QLineEdit* pathEntry() const { return m_path; }
    QCheckBox* deleteBox() const { return m_delete; }
    QPushButton* okButton() const { return m_ok; }

protected:
    virtual void browse() = 0;
    virtual void run() = 0;

    std::string enteredPath() const;
    void setEnteredPath(const std::string& path);
    bool deleteTicked() const;
    // Tells the person how it went: a finished or refused job closes the wizard, a failure
    // leaves it open for another try.
    void conclude(const ContainerOutcome& outcome);

    VaultState& m_state;

private:
    void showHelp();

    QLineEdit* m_path;
    QCheckBox* m_delete;
    QPushButton* m_ok;
};

// The busy cursor for the length of a transfer.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace vn
