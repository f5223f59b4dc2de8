#pragma once

#include "reports/CustomLayout.h"

#include <optional>
#include <string>

namespace vn {

class IniFile;

// The custom report's last choice of each user, kept in the window-position file. Users are
// named there by a hash of their name, not the name itself. A filter on the password keeps its
// field and comparison but never its value.
class RememberedLayouts {
public:
    explicit RememberedLayouts(IniFile& places) : m_places(places) {}

    std::optional<CustomLayout> of(const std::string& user) const;
    void remember(const std::string& user, const CustomLayout& layout);

    static std::string keyOf(const std::string& user);

private:
    IniFile& m_places;
};

} // namespace vn
