#pragma once

#include "data/exchange/PictureEditor.h"

#include <QDialog>

class QLineEdit;

namespace vn {

class UserInterface;

// "Enter Picture...": one entry for a display picture, which must begin with "@".
class PictureDialog : public QDialog {
    Q_OBJECT
public:
    PictureDialog(UserInterface& ui, const QString& picture, QWidget* parent = nullptr);

    QLineEdit* entry() const { return m_entry; }
    // The entry as OK left it; blank after Cancel or closing.
    QString picture() const;
private:
    // False (and the entry selected again after the message) for a refused picture.
    bool checkEntry();
    void ok();

    UserInterface& m_ui;
    QLineEdit* m_entry;
    bool m_checking = false;
    QString m_refused;
};

// The picture editor on screen.
class DialogPictureEditor : public PictureEditor {
public:
    DialogPictureEditor(UserInterface& ui, QWidget* parent) : m_ui(ui), m_parent(parent) {}
    std::string editPicture(const std::string& picture) override;

private:
    UserInterface& m_ui;
    QWidget* m_parent;
};

} // namespace vn
