#include "framework/runtime/PatternPicture.h"

#include "framework/runtime/Utf8.h"

namespace vn {
namespace {

bool isDigitPosition(char c) {
    return c == '<' || c == '#';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<long long> digitsToNumber(const std::string& digits) {
    if (digits.size() > 18)
        return std::nullopt;
    long long value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace

std::optional<PatternPicture> parsePatternPicture(std::string_view p) {
    if (p.size() < 3 || p[0] != '@' || (p[1] != 'p' && p[1] != 'P'))
        return std::nullopt;
    PatternPicture pic;
    std::string_view rest = p.substr(2);
    // The mask ends at the last p; only a b for "blank when zero" may follow it.
    if (!rest.empty() && (rest.back() == 'b' || rest.back() == 'B') && rest.size() >= 2 &&
        (rest[rest.size() - 2] == 'p' || rest[rest.size() - 2] == 'P')) {
        pic.blankWhenZero = true;
        rest.remove_suffix(1);
    }
    if (rest.empty() || (rest.back() != 'p' && rest.back() != 'P'))
        return std::nullopt;
    rest.remove_suffix(1);
    pic.mask = std::string(rest);
    return pic;
}

std::string formatPatternWith(const PatternPicture& pic, long long value) {
    if (value == 0 && pic.blankWhenZero)
        return {};
    // Patterns carry no sign: they show the magnitude.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::size_t positions = 0;
    for (char c : pic.mask)
        positions += isDigitPosition(c) ? 1 : 0;
    if (digits.size() > positions)
        digits.assign(positions, '#');
    // Right-align the digits over the digit positions; a leading empty position shows blank
    // for "<" and zero for "#".
    std::string out = pic.mask;
    std::size_t remaining = digits.size();
    for (std::size_t i = out.size(); i-- > 0;) {
        if (!isDigitPosition(out[i]))
            continue;
        if (remaining > 0)
            out[i] = digits[--remaining];
        else
            out[i] = out[i] == '<' ? ' ' : '0';
    }
    return out;
}

std::optional<long long> parsePatternWith(const PatternPicture& pic, std::string_view text) {
    std::string digits;
    // Text laid out exactly like the mask: take the digit positions only, so digits in the
    // literal text never count.
    if (text.size() == pic.mask.size()) {
        bool matches = true;
        for (std::size_t i = 0; i < text.size() && matches; ++i) {
            if (isDigitPosition(pic.mask[i]))
                matches = isDigit(text[i]) || text[i] == ' ';
            else
                matches = text[i] == pic.mask[i];
        }
        if (matches) {
            for (std::size_t i = 0; i < text.size(); ++i)
                if (isDigitPosition(pic.mask[i]) && isDigit(text[i]))
                    digits += text[i];
            return digitsToNumber(digits);
        }
    }
    // Otherwise the entry is the number itself, perhaps with the mask's words around it.
    std::string rest = trim(text);
    std::string literal;
    for (char c : pic.mask)
        if (!isDigitPosition(c))
            literal += c;
    for (char c : rest) {
        if (isDigit(c))
            digits += c;
        else if (c != ' ' && literal.find(c) == std::string::npos)
            return std::nullopt;
    }
    return digitsToNumber(digits);
}

} // namespace vn
