#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vn {

// A parsed @p picture: the mask between "@p" and the closing "p".
struct PatternPicture {
    std::string mask;
    bool blankWhenZero = false;
};

std::optional<PatternPicture> parsePatternPicture(std::string_view picture);
std::string formatPatternWith(const PatternPicture& picture, long long value);
std::optional<long long> parsePatternWith(const PatternPicture& picture, std::string_view text);

} // namespace vn
