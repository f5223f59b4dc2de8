#include "vault/frame/SplashWindow.h"

#include "vault/frame/FramePictures.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace vn {

SplashWindow::SplashWindow(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The person is about to use the main window: the splash must not take its keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Loading..."));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame->setLineWidth(2);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 16, 24, 16);
    auto* logo = new QLabel(frame);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(logoPicture(48));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    for (const char* text : {"Loading...", "Please Wait", "Please wait."}) {
        auto* label = new QLabel(QString::fromUtf8(text), frame);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    adjustSize();
    qApp->installEventFilter(this);
}

// Any dialog or modal window that is about to show closes the splash first.
bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() &&
            (qobject_cast<const QDialog*>(widget) != nullptr || widget->isModal()))
            close();
    }
    return QWidget::eventFilter(watched, event);
}

void SplashWindow::showOverOwner() {
    QWidget* owner = parentWidget();
    if (owner != nullptr) {
        const QRect area = owner->frameGeometry();
        move(area.center() - rect().center());
    }
    show();
    if (owner != nullptr) {
        // The window manager places the main window only after it is shown: centre again then.
        QTimer::singleShot(
            200, this, [this, owner] { move(owner->frameGeometry().center() - rect().center()); });
    }
    // Some platforms activate every new window regardless; the main window keeps the keys.
    if (owner != nullptr && owner->isVisible()) {
        owner->activateWindow();
    }
}

} // namespace vn
