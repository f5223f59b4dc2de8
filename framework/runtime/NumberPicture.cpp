/*
 * Turns an @n picture into a NumberPicture and uses it both ways: formatNumberWith writes a value
 * into the picture's width, and parseNumberWith reads typed text back into a number.
 * parseNumberPicture walks the picture once, left to right, in a fixed order: currency, sign,
 * fill, size, grouping, decimal and places, trailing sign, currency, b. Anything left over rejects
 * the whole picture.
 */
#include "framework/runtime/NumberPicture.h"

#include "framework/runtime/Utf8.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vn {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "$" or "~text~" at pos; advances pos past it.
std::optional<std::string> readCurrency(std::string_view p, std::size_t& pos) {
    if (pos < p.size() && p[pos] == '$') {
        ++pos;
        return std::string("$");
    }
    if (pos < p.size() && p[pos] == '~') {
        // A '~' with no closing '~' fails the whole picture; the text between the tildes may be
        // empty.
        const std::size_t end = p.find('~', pos + 1);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string text(p.substr(pos + 1, end - pos - 1));
        pos = end + 1;
        return text;
    }
    // No currency here is an empty string, not a failure.
    return std::string();
}

bool isDecimalIndicator(char c) {
    // 'v' marks an implied decimal point: places are counted, but no separator is written.
    return c == '.' || c == '`' || c == 'v';
}

std::string groupDigits(const std::string& digits, char grouping) {
    if (grouping == 0 || digits.size() <= 3)
        return digits;
    std::string out;
    // Example: "1234567" has lead 1, so separators go before indexes 1 and 4, giving "1,234,567";
    // "123456" has lead 0 and gives "123,456".
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i + 3 - lead) % 3 == 0)
            out += grouping;
        out += digits[i];
    }
    return out;
}

} // namespace

std::optional<NumberPicture> parseNumberPicture(std::string_view p) {
    if (p.size() < 2 || p[0] != '@' || (p[1] != 'n' && p[1] != 'N'))
        return std::nullopt;
    NumberPicture pic;
    std::size_t pos = 2;
    auto before = readCurrency(p, pos);
    if (!before)
        return std::nullopt;
    pic.currencyBefore = *before;
    bool signGiven = false;
    // A leading '-' or '(' is remembered so that a trailing '-' can be refused later.
    if (pos < p.size() && (p[pos] == '-' || p[pos] == '(')) {
        pic.sign = p[pos] == '(' ? NumberPicture::Sign::Parentheses : NumberPicture::Sign::Leading;
        signGiven = true;
        ++pos;
    }
    bool fillGiven = false;
    if (pos < p.size() && (p[pos] == '0' || p[pos] == '_' || p[pos] == '*')) {
        // '_' stands for a blank fill.
        pic.fill = p[pos] == '_' ? ' ' : p[pos];
        fillGiven = true;
        ++pos;
    }
    // The size is required and capped at 255. For example, "@n$10.2" reads currency "$", then size
    // 10, then '.' with 2 as the decimal part.
    const std::size_t sizeStart = pos;
    while (pos < p.size() && isDigit(p[pos])) {
        pic.size = pic.size * 10 + static_cast<std::size_t>(p[pos] - '0');
        if (pic.size > 255)
            return std::nullopt;
        ++pos;
    }
    if (pos == sizeStart)
        return std::nullopt;
    // With a fill given, digits are not grouped unless a grouping symbol says so.
    pic.grouping = fillGiven ? 0 : ',';
    // A grouping symbol is taken only when a decimal indicator follows it. So in "@n10.2" the '.'
    // is the decimal point, while in "@n10..2" the first '.' groups and the second then means ','.
    if (pos + 1 < p.size() && (p[pos] == '.' || p[pos] == '-' || p[pos] == '_') &&
        isDecimalIndicator(p[pos + 1])) {
        pic.grouping = p[pos] == '_' ? ' ' : p[pos];
        ++pos;
    }
    // A '.' grouping makes the decimal ',' even when no places follow.
    if (pic.grouping == '.')
        pic.decimal = ',';
    // A decimal indicator counts only when a digit follows it; "@n10." leaves the '.' unread, and
    // the picture fails.
    if (pos < p.size() && isDecimalIndicator(p[pos]) && pos + 1 < p.size() && isDigit(p[pos + 1])) {
        pic.decimal = p[pos] == '.' ? (pic.grouping == '.' ? ',' : '.') : (p[pos] == '`' ? ',' : 0);
        ++pos;
        pic.places = 0;
        while (pos < p.size() && isDigit(p[pos])) {
            pic.places = pic.places * 10 + (p[pos] - '0');
            if (pic.places > 30)
                return std::nullopt;
            ++pos;
        }
    }
    // A ')' needs the '(' given before the size; a trailing '-' is allowed only when no leading
    // sign was given.
    if (pos < p.size() && (p[pos] == '-' || p[pos] == ')')) {
        if (p[pos] == ')' && pic.sign != NumberPicture::Sign::Parentheses)
            return std::nullopt;
        if (p[pos] == '-') {
            if (signGiven)
                return std::nullopt;
            pic.sign = NumberPicture::Sign::Trailing;
        }
        ++pos;
    }
    auto after = readCurrency(p, pos);
    if (!after)
        return std::nullopt;
    pic.currencyAfter = *after;
    if (pos < p.size() && (p[pos] == 'b' || p[pos] == 'B')) {
        pic.blankWhenZero = true;
        ++pos;
    }
    if (pos != p.size())
        return std::nullopt;
    return pic;
}

std::string formatNumberWith(const NumberPicture& pic, long double value) {
    char buffer[512];
    // Rounds the magnitude to the picture's places; the sign is added separately below.
    std::snprintf(buffer, sizeof buffer, "%.*Lf", pic.places, std::fabs(value));
    std::string digits(buffer);
    std::string fraction;
    if (const auto dot = digits.find('.'); dot != std::string::npos) {
        fraction = digits.substr(dot + 1);
        digits.erase(dot);
    }
    // Zero is judged after rounding, so -0.004 with two places counts as zero: it gets no sign,
    // and it blanks under b.
    const bool isZero = digits.find_first_not_of('0') == std::string::npos &&
                        fraction.find_first_not_of('0') == std::string::npos;
    if (isZero && pic.blankWhenZero)
        return {};
    const bool negative = value < 0 && !isZero;

    std::string body = groupDigits(digits, pic.grouping);
    if (pic.places > 0) {
        // With decimal 0 (the 'v' indicator), the fraction digits follow the integer digits with
        // nothing between.
        if (pic.decimal != 0)
            body += pic.decimal;
        body += fraction;
    }
    std::string prefix = pic.currencyBefore;
    std::string suffix = pic.currencyAfter;
    if (negative) {
        switch (pic.sign) {
        case NumberPicture::Sign::Leading:
            prefix = "-" + prefix;
            break;
        case NumberPicture::Sign::Parentheses:
            prefix = "(" + prefix;
            suffix += ")";
            break;
        case NumberPicture::Sign::Trailing:
            suffix += "-";
            break;
        }
    }
    const std::size_t used = prefix.size() + body.size() + suffix.size();
    if (pic.size == 0)
        return prefix + body + suffix;
    // A result that does not fit fills the whole width with '#' rather than being cut.
    if (used > pic.size)
        return std::string(pic.size, '#');
    const std::size_t room = pic.size - used;
    // Example: @n-12.2 with -1234.5 gives body "1,234.50" and prefix "-", 9 characters in all, so
    // 3 blanks go in front.
    if (pic.fill == ' ')
        return std::string(room, ' ') + prefix + body + suffix;
    // Zeros and asterisks go between the sign or currency and the digits.
    return prefix + std::string(room, pic.fill) + body + suffix;
}

std::optional<long double> parseNumberWith(const NumberPicture& pic, std::string_view text) {
    std::string t = trim(text);
    auto removeAll = [&t](const std::string& what) {
        if (what.empty())
            return;
        // Every occurrence is removed, wherever it stands in the text.
        for (std::size_t at = t.find(what); at != std::string::npos; at = t.find(what))
            t.erase(at, what.size());
    };
    removeAll(pic.currencyBefore);
    removeAll(pic.currencyAfter);
    bool negative = false;
    std::string clean;
    bool sawDecimal = false;
    for (char c : t) {
        if (isDigit(c)) {
            clean += c;
        } else if (c == '-' || c == '(' || c == ')') {
            // A '-' or '(' anywhere makes the value negative; a ')' only closes.
            negative = negative || c != ')';
        } else if (pic.decimal != 0 && c == pic.decimal && !sawDecimal) {
            clean += '.';
            sawDecimal = true;
        } else if (c == ' ' || c == '*' || (pic.grouping != 0 && c == pic.grouping) ||
                   (pic.grouping == 0 && c == ',' && pic.decimal != ',')) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    // Only blanks, signs and separators: an empty entry, which reads as zero.
    if (clean.empty())
        return 0.0L;
    // A lone decimal character has no digits to read.
    if (clean == ".")
        return std::nullopt;
    long double value = std::strtold(clean.c_str(), nullptr);
    // With an implied decimal, digits typed without a point are scaled: "12345" with two places
    // reads as 123.45.
    if (pic.decimal == 0 && pic.places > 0 && !sawDecimal)
        value /= std::pow(10.0L, pic.places);
    return negative ? -value : value;
}

} // namespace vn
