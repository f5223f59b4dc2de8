#pragma once

#include <QString>
#include <QStringList>

namespace vn {

inline constexpr char kKeyCodesFileName[] = "KEYCODES.TXT";

// Where the key list is looked for, in order: the data folder (the current directory), then
// the folder of the program, beside which the list is delivered.
QStringList keyCodesCandidates();

// The first candidate that exists; the data-folder one when none does.
QString locateKeyCodesFile();

} // namespace vn
