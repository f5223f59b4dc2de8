#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace vn {

struct HelpTopic;

// "Varnolt Help": the manual's pages in a window of the program, with the usual ways back to
// the contents. One window serves all topics; while a dialog holds the input it opens over
// that dialog, so that it can be read and scrolled.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Opens (or reuses) the window at the topic.
    static HelpWindow* showTopic(const HelpTopic& topic, QWidget* from);
    // The window now open; null when none.
    static HelpWindow* current();

    QTextBrowser* browser() const { return m_browser; }
    // The page and anchor on show.
    QUrl source() const;

private:
    explicit HelpWindow(QWidget* parent);
    void open(const HelpTopic& topic);

    QTextBrowser* m_browser;
    QString m_folder;
};

} // namespace vn
