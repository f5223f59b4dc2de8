/*
 * Writes a window's normal frame and maximised state into a named INI section and reads them back.
 * Saving stores the unmaximised frame, so a maximised window keeps its earlier size. Restoring
 * sets the frame only when all four numbers parse in full and are usable, and it applies the
 * maximised state whether or not they do.
 */
#include "framework/ui/WindowPlaces.h"

#include "framework/runtime/IniFile.h"

#include <QWidget>

namespace vn {
namespace {

// Fails on an empty value, on text that stoi rejects, and on trailing characters: "12px" parses 12
// but uses only 2 of its 4 characters, so it is refused. value may already hold the parsed number
// when false comes back.
bool readNumber(const IniFile& places, const std::string& section, const char* key, int& value) {
    const std::string text = places.value(section, key);
    if (text.empty())
        return false;
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void saveWindowPlace(const QWidget& window, IniFile& places, const std::string& section) {
    if (window.isHidden() || window.isMinimized())
        return;
    const QRect frame =
        window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    // A frame at a negative position is not stored, and the section keeps its earlier values.
    if (frame.x() < 0 || frame.y() < 0)
        return;
    places.setValue(section, "Maximize", window.isMaximized() ? "Yes" : "No");
    places.setValue(section, "XPos", std::to_string(frame.x()));
    places.setValue(section, "YPos", std::to_string(frame.y()));
    places.setValue(section, "Width", std::to_string(frame.width()));
    places.setValue(section, "Height", std::to_string(frame.height()));
}

void restoreWindowPlace(QWidget& window, const IniFile& places, const std::string& section) {
    int x = 0, y = 0, width = 0, height = 0;
    if (readNumber(places, section, "XPos", x) && readNumber(places, section, "YPos", y) &&
        readNumber(places, section, "Width", width) &&
        readNumber(places, section, "Height", height) && width > 0 && height > 0 && x >= 0 &&
        y >= 0)
        window.setGeometry(x, y, width, height);
    if (places.value(section, "Maximize") == "Yes")
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

} // namespace vn
