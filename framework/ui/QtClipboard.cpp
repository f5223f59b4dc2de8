#include "framework/ui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vn {

std::string QtClipboard::text() const {
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtClipboard::setText(const std::string& text, bool secret) {
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    if (secret) {
        // Clipboard managers that honour this hint keep the text out of their history.
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret"));
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace vn
