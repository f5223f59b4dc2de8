#pragma once

#include <string_view>

namespace vn {

// A driver option string: "QUICKSCAN=on" / "QUICKSCAN=off" (read ahead in blocks or not), or
// "Recover=N" (wait up to N seconds, 0 to 3600, for another process's lock). Names and the
// on/off words are taken in any letter case; blanks around the parts are ignored.
struct DriverOption {
    enum class Kind { QuickScan, Recover };
    Kind kind = Kind::QuickScan;
    bool enabled = false;
    int seconds = 0;
};

inline constexpr int kMaxRecoverSeconds = 3600;

bool parseDriverOption(std::string_view text, DriverOption& option);

} // namespace vn
