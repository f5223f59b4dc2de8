/*
 * Lists where the key list file may be, the current directory first and then the program's folder,
 * and picks the first that exists.
 */
#include "vault/viewers/KeyCodesFile.h"

#include "vault/viewers/SelectKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vn {

QStringList keyCodesCandidates() {
    const QString name = QString::fromLatin1(kKeyCodesFileName);
    QStringList candidates{QDir::current().absoluteFilePath(name)};
    // The program's folder is only asked for once an application object exists; when it equals the
    // current directory it is not listed twice.
    if (QCoreApplication::instance() != nullptr) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
        if (!candidates.contains(beside))
            candidates.append(beside);
    }
    return candidates;
}

QString locateKeyCodesFile() {
    const QStringList candidates = keyCodesCandidates();
    for (const QString& candidate : candidates)
        if (QFileInfo::exists(candidate))
            return candidate;
    // The list always holds the current-directory path, which is returned when nothing exists, so
    // callers still check existence.
    return candidates.front();
}

std::string keyCodesPath() {
    return locateKeyCodesFile().toStdString();
}

} // namespace vn
