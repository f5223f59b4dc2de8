#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <string>

class QCheckBox;
class QPushButton;

namespace vn {

class FileManager;
class RecordBuffer;

// "Display All Information": every field of the record in the Passwords record buffer, the
// password in clear, nothing editable. The table stays open while the window is.
class DisplayAllDialog : public QDialog {
    Q_OBJECT
public:
    explicit DisplayAllDialog(FileManager& passwords, QWidget* parent = nullptr);
    ~DisplayAllDialog() override;

    // Opens the table and shows the record, its password deciphered in a copy of the buffer
    // so that the shared buffer keeps its fields enciphered. False when the table cannot be
    // opened or the password cannot be deciphered; the window is then not to be shown.
    bool start(const std::string& ownerKey, int encType);

    // The text shown beside a label ("Password:"), for checks.
    QString shownText(const QString& label) const;
    QCheckBox* monitorBox() const { return m_monitor; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void done(int result) override;

private:
    void fillFrom(const RecordBuffer& plain);
    void forgetShownPassword();

    FileManager& m_passwords;
    bool m_tableOpen = false;
    std::map<QString, QWidget*> m_values;
    QCheckBox* m_monitor;
    QPushButton* m_ok;
};

} // namespace vn
