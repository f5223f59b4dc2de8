/*
 * Copies a locale's short and long date and time format strings into SystemFormats, and installs
 * the system locale's formats as the ones every system picture uses.
 */
#include "framework/ui/LocaleFormats.h"

#include <QLocale>

namespace vn {

SystemFormats systemFormatsFrom(const QLocale& locale) {
    // Qt's format tokens are the ones the pictures understand.
    SystemFormats formats;
    formats.shortDate = locale.dateFormat(QLocale::ShortFormat).toStdString();
    formats.longDate = locale.dateFormat(QLocale::LongFormat).toStdString();
    formats.shortTime = locale.timeFormat(QLocale::ShortFormat).toStdString();
    formats.longTime = locale.timeFormat(QLocale::LongFormat).toStdString();
    return formats;
}

void useDesktopFormats() {
    setSystemFormats(systemFormatsFrom(QLocale::system()));
}

} // namespace vn
