/*
 * Parses one driver option string into a DriverOption. The text is split at its first '=', both
 * halves are trimmed of whitespace, and the name chooses which value rule applies. Names and words
 * compare in ASCII letter case only. On any rejection the function returns false and leaves option
 * untouched.
 */
#include "framework/storage/DriverOption.h"

#include <cctype>
#include <string>

namespace vn {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

// Lowers each byte with ASCII tolower, so non-ASCII letters must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool parseDriverOption(std::string_view text, DriverOption& option) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::string_view name = trimmed(text.substr(0, equals));
    const std::string_view value = trimmed(text.substr(equals + 1));
    // Any value other than on or off, such as "yes", rejects the option.
    if (equalsIgnoringCase(name, "QUICKSCAN")) {
        if (equalsIgnoringCase(value, "on")) {
            option = {DriverOption::Kind::QuickScan, true, 0};
            return true;
        }
        if (equalsIgnoringCase(value, "off")) {
            option = {DriverOption::Kind::QuickScan, false, 0};
            return true;
        }
        return false;
    }
    if (equalsIgnoringCase(name, "Recover")) {
        // Allowing at most four digits keeps the running value at or below 9999, so it cannot
        // overflow before the range test. " 0120 " yields 120, while "3601" and "-1" fail.
        if (value.empty() || value.size() > 4) {
            return false;
        }
        int seconds = 0;
        for (const char c : value) {
            if (c < '0' || c > '9') {
                return false;
            }
            seconds = seconds * 10 + (c - '0');
        }
        if (seconds > kMaxRecoverSeconds) {
            return false;
        }
        option = {DriverOption::Kind::Recover, false, seconds};
        return true;
    }
    // Unknown names are rejected rather than ignored.
    return false;
}

} // namespace vn
