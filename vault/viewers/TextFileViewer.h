#pragma once

#include "framework/seams/UserInterface.h"
#include "vault/viewers/PrintRange.h"
#include "vault/viewers/TextSearch.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class QListWidget;
class QPrinter;
class QPushButton;

namespace vn {

class FindDialog;

// A read-only text file shown as a list of lines in a fixed-pitch font, with "&Print...",
// "&Search..." and "&Close". Print and search are offered only while a file is open; closing
// the window closes the file.
class TextFileViewer : public QDialog {
    Q_OBJECT
public:
    explicit TextFileViewer(UserInterface& ui, QWidget* parent = nullptr);
    ~TextFileViewer() override;

    // Reads the file into the list. When it cannot be read the person is told why, naming the
    // file, and the viewer stays empty.
    bool openFile(const QString& path);
    void closeFile();
    bool fileOpen() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    const QStringList& lines() const { return m_lines; }

    // The highlighted line, counted from 0; nothing when none is.
    std::optional<int> highlightedLine() const;
    // Searches on from the highlighted line and highlights the line found; tells the person
    // when there is none. True when a line was found.
    bool findNext(const TextSearch& search);
    // Prints what the request covers, through a preview when asked; tells the person why when
    // nothing can be printed.
    bool print(const PrintRequest& request);

    QListWidget* list() const { return m_list; }
    QPushButton* printButton() const { return m_printButton; }
    QPushButton* searchButton() const { return m_searchButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    // The "Find" window while it is open, otherwise nullptr.
    FindDialog* findDialog() const { return m_find; }
    QPrinter& printer() { return *m_printer; }

protected:
    void done(int result) override;
    UserInterface& ui() const { return m_ui; }

private:
    void widenForLines();
    void showFind();
    void showPrintOptions();
    int firstShownLine() const;
    void tell(const QString& title, const QString& text, Icon icon = Icon::Exclamation);

    UserInterface& m_ui;
    QListWidget* m_list;
    QPushButton* m_printButton;
    QPushButton* m_searchButton;
    QPushButton* m_closeButton;
    FindDialog* m_find = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QString m_path;
    QStringList m_lines;
};

} // namespace vn
