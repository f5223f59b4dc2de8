#pragma once

#include <optional>
#include <string>

namespace vn {

class IniFile;

// A list's column layout kept in the window-position store: the layout the person left and the
// layout the window was designed with, so that a changed design discards old column settings.
class ListLayoutStore {
public:
    ListLayoutStore(IniFile& places, std::string section, int list = 1);

    // On opening: the saved layout to apply, if there is one and the design is unchanged. A
    // new design is recorded (and the old saved layout not applied).
    std::optional<std::string> layoutOnOpen(const std::string& designed);
    // On closing.
    void save(const std::string& current);

    std::string savedEntry() const;
    std::string designedEntry() const;

private:
    IniFile& m_places;
    std::string m_section;
    int m_list;
};

} // namespace vn
