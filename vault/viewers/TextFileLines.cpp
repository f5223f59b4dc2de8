/*
 * Reads a whole text file as UTF-8 and splits it into lines with tabs expanded. Any failure
 * (missing file, folder, unopenable or unreadable) returns no lines and an error naming the path.
 */
#include "vault/viewers/TextFileLines.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace vn {
namespace {

constexpr int kTabWidth = 8;

// Each tab pads to the next multiple of eight in the text built so far: in "ab\tc" the tab becomes
// six spaces and c lands at column 8, while a tab at column 8 becomes eight spaces.
QString expandTabs(const QString& line) {
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString expanded;
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            expanded.append(QString(kTabWidth - expanded.size() % kTabWidth, QLatin1Char(' ')));
        else
            expanded.append(c);
    }
    return expanded;
}

} // namespace

TextFileLines readTextLines(const QString& path) {
    TextFileLines result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.error = QStringLiteral("%1 was not found.").arg(path);
        return result;
    }
    if (info.isDir()) {
        result.error = QStringLiteral("%1 is a folder, not a text file.").arg(path);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1 could not be opened: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("%1 could not be read: %2").arg(path, file.errorString());
        return result;
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(bytes);
    // Only CRLF pairs become LF; a lone CR stays inside its line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One final line end is dropped so the file does not end with an empty line; an empty file
    // gives no lines and no error.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return result;
    for (const QString& line : text.split(QLatin1Char('\n')))
        result.lines.append(expandTabs(line));
    return result;
}

} // namespace vn
