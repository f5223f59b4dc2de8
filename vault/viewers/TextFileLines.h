#pragma once

#include <QString>
#include <QStringList>

namespace vn {

struct TextFileLines {
    QStringList lines;
    QString error; // blank when the file was read
    bool ok() const { return error.isEmpty(); }
};

// The lines of a UTF-8 text file, without their line ends, tabs expanded to every eighth
// column so that fixed-pitch columns line up. The error names the file and the reason.
TextFileLines readTextLines(const QString& path);

} // namespace vn
