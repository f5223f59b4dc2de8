/*
 * Declares the Qt-backed UserInterface. m_parent may be null, and it becomes the parent of each
 * dialog shown, so every dialog belongs to that window.
 */
#pragma once

#include "framework/seams/UserInterface.h"

class QWidget;

namespace vn {

// Real dialogs: QMessageBox, QFileDialog, QFontDialog and a calendar dialog.
class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(QWidget* parent = nullptr) : m_parent(parent) {}

    Button message(const MessageRequest& request) override;
    std::optional<std::string> chooseFile(const FileRequest& request) override;
    std::optional<FontChoice> chooseFont(const std::string& title,
                                         const FontChoice& current) override;
    std::optional<long> pickDate(const std::string& title, long initialDay) override;

private:
    QWidget* m_parent;
};

} // namespace vn
