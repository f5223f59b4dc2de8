#pragma once

#include "data/exchange/PasswordImport.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vn {

// "Importing Records": runs an import a batch of lines per timer event, so the program stays
// responsive, with its progress and a Cancel button. Lines already added stay after Cancel.
// Lines that could not be added are listed when it ends.
class ImportProgressWindow : public QDialog {
    Q_OBJECT
public:
    ImportProgressWindow(PasswordImport::Services services, std::shared_ptr<DelimitedFile> file,
                         std::string user, ImportPlan plan, QWidget* parent = nullptr);
    ~ImportProgressWindow() override;

    // Starts the import; false when the table cannot be used (the window then closes).
    bool begin();
    QLabel* progressText() const { return m_text; }
    QPushButton* cancelButton() const { return m_cancel; }
    const PasswordImport& import() const { return *m_import; }

signals:
    // The import has ended (completed, stopped or cancelled) and the window is closing.
    void importEnded(long added);

private:
    void batch();
    void end(bool completed);

    std::shared_ptr<DelimitedFile> m_file;
    std::unique_ptr<PasswordImport> m_import;
    UserInterface& m_ui;
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QTimer* m_timer;
    bool m_ended = false;
};

} // namespace vn
