/*
 * Shows pages of the manual in a single in-program window with Contents, Back, Forward and Close
 * buttons. showTopic reuses the window held in a static QPointer, or makes a new one owned by the
 * modal dialog in use, then opens the topic's page and anchor in a QTextBrowser. The window
 * deletes itself when closed, which clears the pointer.
 */
#include "vault/help/HelpWindow.h"

#include "vault/help/HelpTopics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vn {
namespace {

QPointer<HelpWindow>& openWindow() {
    // A QPointer becomes null once its window is deleted, so a deleted window is never reused.
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)),
      m_folder(QString::fromStdString(helpFolder())) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Deleting on close is what sets the static QPointer to null, so a later request builds a
    // fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Varnolt Help"));
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to the web go to the person's browser; the manual's own pages stay here.
    m_browser->setOpenExternalLinks(true);
    // With the folder as a search path, relative links between the manual's pages resolve inside
    // it. With no folder, open shows the not-found page instead.
    if (!m_folder.isEmpty())
        m_browser->setSearchPaths({m_folder});

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto* close = new QPushButton(QStringLiteral("Cl&ose"), this);
    // Back and Forward start disabled, then follow the browser's backwardAvailable and
    // forwardAvailable signals.
    back->setEnabled(false);
    forward->setEnabled(false);
    for (QPushButton* button : {contents, back, forward, close})
        button->setAutoDefault(false);
    connect(contents, &QPushButton::clicked, this, [this] { open(helpTopic(kContentsTopic)); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(720, 560);
}

HelpWindow* HelpWindow::current() {
    return openWindow();
}

HelpWindow* HelpWindow::showTopic(const HelpTopic& topic, QWidget* from) {
    // A dialog that holds the input would leave any other window unusable: open over it.
    QWidget* owner = QApplication::activeModalWidget();
    // With no active modal widget, a modal window around `from` still becomes the owner; otherwise
    // owner stays null and the help window is top-level.
    if (owner == nullptr && from != nullptr && from->window()->isModal())
        owner = from->window();
    HelpWindow* window = openWindow().data();
    // A window closed meanwhile is on its way out: a fresh one is made.
    if (window != nullptr && (window->parentWidget() != owner || !window->isVisible())) {
        window->close();
        window = nullptr;
    }
    if (window == nullptr) {
        window = new HelpWindow(owner);
        // The static pointer is set at once, so the next request finds this window.
        openWindow() = window;
    }
    window->open(topic);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QUrl HelpWindow::source() const {
    return m_browser->source();
}

void HelpWindow::open(const HelpTopic& topic) {
    if (m_folder.isEmpty()) {
        m_browser->setHtml(
            QStringLiteral("<h2>The manual was not found</h2><p>Varnolt looks for its manual "
                           "in <code>share/varnolt/help</code> above the folder of the program, "
                           "then in <code>/usr/share/varnolt/help</code>. The environment "
                           "variable <code>VARNOLT_HELP</code> can name another folder.</p>"));
        return;
    }
    QUrl url =
        QUrl::fromLocalFile(m_folder + QLatin1Char('/') +
                            QString::fromUtf8(topic.page.data(), qsizetype(topic.page.size())));
    // An empty anchor opens the page at its top. The export topic gives
    // <folder>/import-export.html with the fragment export.
    if (!topic.anchor.empty())
        url.setFragment(QString::fromUtf8(topic.anchor.data(), qsizetype(topic.anchor.size())));
    m_browser->setSource(url);
}

} // namespace vn
