/*
 * Builds the monitor's About dialog and shows it modally. makeMonitorAbout returns an unshown
 * dialog that belongs to parent through Qt's object tree. showMonitorAbout runs it and deletes it
 * as soon as it closes.
 */
#include "monitor/MonitorAbout.h"

#include "data/settings/SettingsValues.h"
#include "monitor/MonitorPictures.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vn {

QDialog* makeMonitorAbout(QWidget* parent) {
    auto* about = new QDialog(parent);
    about->setWindowTitle(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(about);
    auto* picture = new QLabel(about);
    // The resting icon without the red variant, drawn at 48 by 48.
    picture->setPixmap(monitor_pictures::baseIcon(false).pixmap(48, 48));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* name = new QLabel(QStringLiteral("Varnolt Monitor"), about);
    name->setObjectName(QStringLiteral("ProgramName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* version =
        new QLabel(QStringLiteral("Version %1").arg(QString::fromUtf8(kProgramVersion)), about);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* ok = new QPushButton(QStringLiteral("&OK"), about);
    ok->setDefault(true);
    // OK accepts, which ends the exec() in showMonitorAbout.
    QObject::connect(ok, &QPushButton::clicked, about, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    return about;
}

void showMonitorAbout(QWidget* parent) {
    QDialog* about = makeMonitorAbout(parent);
    about->exec();
    // Deleted here rather than left to the parent, so repeated calls do not leave closed dialogs
    // under it.
    delete about;
}

} // namespace vn
