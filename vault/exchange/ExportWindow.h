#pragma once

#include "data/exchange/PasswordExport.h"

#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace vn {

class FileManager;
class PictureEditor;
class UserInterface;

// "Choose Fields for Export...": the person picks the fields and their pictures; OK asks for
// the file and writes the user's accounts to it.
class ExportWindow : public QWidget {
    Q_OBJECT
public:
    struct Services {
        FileManager& passwords;
        UserInterface& ui;
        PictureEditor& pictures;
        int encType = 0;
    };

    ExportWindow(Services services, std::string user, QWidget* parent = nullptr);

    QListWidget* allFields() const { return m_all; }
    QTreeWidget* exportFields() const { return m_export; }
    QCheckBox* headerBox() const { return m_header; }
    QCheckBox* formulaBox() const { return m_formulas; }
    QLineEdit* pictureDisplay() const { return m_picture; }
    // The export list as it stands.
    std::vector<ExportColumn> columns() const;

signals:
    void closeRequested();

private:
    void add();
    void remove();
    void shift(int by);
    void editPicture();
    void ok();
    void showPicture();

    Services m_services;
    std::string m_user;
    QListWidget* m_all;
    QTreeWidget* m_export;
    QLineEdit* m_picture;
    QCheckBox* m_header;
    QCheckBox* m_formulas;
};

} // namespace vn
