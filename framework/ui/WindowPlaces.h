#pragma once

#include <string>

class QWidget;

namespace vn {

class IniFile;

// Window places kept in an INI file: a section per window (named after its procedure) with
// "Maximize" (Yes/No), "XPos", "YPos", "Width" and "Height".
//
// Saved when the window closes, unless it is hidden or minimised or lies at a negative
// position; restored when it opens (a section without a size leaves the window as it is).
void saveWindowPlace(const QWidget& window, IniFile& places, const std::string& section);
void restoreWindowPlace(QWidget& window, const IniFile& places, const std::string& section);

} // namespace vn
