#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vn {

// A parsed @n picture.
struct NumberPicture {
    std::string currencyBefore;
    std::string currencyAfter;
    enum class Sign { Leading, Parentheses, Trailing } sign = Sign::Leading;
    char fill = ' ';      // ' ', '0' or '*'
    std::size_t size = 0; // total width, at least 1
    char grouping = ',';  // 0 = none
    char decimal = '.';   // 0 = no separator written
    int places = 0;
    bool blankWhenZero = false;
};

std::optional<NumberPicture> parseNumberPicture(std::string_view picture);
std::string formatNumberWith(const NumberPicture& picture, long double value);
std::optional<long double> parseNumberWith(const NumberPicture& picture, std::string_view text);

} // namespace vn
