#pragma once

#include <QMdiSubWindow>
#include <string>

namespace vn {

class IniFile;

// A child window of the main window that keeps its place in the window-position file under
// its procedure's name, saved when it closes.
class PlacedSubWindow : public QMdiSubWindow {
public:
    PlacedSubWindow(IniFile& places, std::string section);

    // Puts the window where it was last closed (or leaves it as it is).
    void restorePlace();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    IniFile& m_places;
    std::string m_section;
};

} // namespace vn
