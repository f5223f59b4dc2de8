/*
 * Routes each display picture to the reader for its kind and supplies the generic string-to-string
 * forms used when the picture is only known at run time. pictureKind tries each picture parser in
 * turn, and the first that accepts decides. The format and parse functions then parse the picture
 * again and hand it to the matching kind's functions. formatPicture first converts decimal text
 * into a number, day, hundredths or pattern value, and deformatPicture turns what was read back
 * into decimal text. The desktop date and time formats live in one mutex-guarded global, copied on
 * each date or time call.
 */
#include "framework/runtime/Picture.h"

#include "framework/runtime/DateTimePicture.h"
#include "framework/runtime/NumberPicture.h"
#include "framework/runtime/PatternPicture.h"
#include "framework/runtime/Utf8.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace vn {
namespace {

// Guards currentFormats so that a set and a read on different threads never overlap.
std::mutex formatsMutex;
SystemFormats currentFormats;

// Accepts "@s" or "@S" followed by digits only, so "@s30" gives 30. "@s" alone, any other
// character, or a width past 1000000 gives nothing.
std::optional<std::size_t> textWidth(std::string_view p) {
    if (p.size() < 3 || p[0] != '@' || (p[1] != 's' && p[1] != 'S'))
        return std::nullopt;
    std::size_t width = 0;
    for (std::size_t i = 2; i < p.size(); ++i) {
        if (p[i] < '0' || p[i] > '9')
            return std::nullopt;
        width = width * 10 + static_cast<std::size_t>(p[i] - '0');
        if (width > 1000000)
            return std::nullopt;
    }
    return width;
}

long double readDecimal(std::string_view value) {
    // Text that is no number reads as 0, since strtold then converts nothing.
    const std::string text = trim(value);
    return std::strtold(text.c_str(), nullptr);
}

// The pattern number a stored value stands for. NaN counts as 0; values past the range are held
// at its ends, so that they show as too wide (converting them directly is undefined).
long long patternNumber(long double value) {
    using Limits = std::numeric_limits<long long>;
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<long double>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<long double>(Limits::max()))
        return Limits::max();
    return static_cast<long long>(value);
}

// The day number or time a stored value stands for: past the range of long (or NaN) there is
// none, and 0 shows blank like any other value that is no date or time.
long dayOrTime(long double value) {
    using Limits = std::numeric_limits<long>;
    if (std::isnan(value) || value < static_cast<long double>(Limits::min()) ||
        value > static_cast<long double>(Limits::max()))
        return 0;
    // The fraction is dropped toward zero, so 45000.75 gives 45000.
    return static_cast<long>(value);
}

std::string decimalText(long double value) {
    char buffer[128];
    // Nine places bound the digits kept; longer fractions are rounded to nine.
    std::snprintf(buffer, sizeof buffer, "%.9Lf", value);
    std::string text(buffer);
    // Shortest exact form: no trailing zeros, no dangling point.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A tiny negative such as -0.0000000001 prints as "-0.000000000", reaches here as "-0", and is
    // written as "0".
    return text == "-0" ? "0" : text;
}

} // namespace

void setSystemFormats(const SystemFormats& formats) {
    std::lock_guard lock(formatsMutex);
    currentFormats = formats;
}

SystemFormats systemFormats() {
    std::lock_guard lock(formatsMutex);
    // Returns a copy, so a later setSystemFormats never changes formats a caller is already using.
    return currentFormats;
}

PictureKind pictureKind(std::string_view picture) {
    // The first parser that accepts the picture sets the kind; a picture that none accepts is
    // Unknown.
    if (textWidth(picture))
        return PictureKind::Text;
    if (parseNumberPicture(picture))
        return PictureKind::Number;
    if (parseDatePicture(picture))
        return PictureKind::Date;
    if (parseTimePicture(picture))
        return PictureKind::Time;
    if (parsePatternPicture(picture))
        return PictureKind::Pattern;
    return PictureKind::Unknown;
}

std::string formatText(std::string_view picture, std::string_view value) {
    const auto width = textWidth(picture);
    // An unparsable picture leaves the value uncut.
    return width ? cutToWidth(value, *width) : std::string(value);
}

std::string formatNumber(std::string_view picture, long double value) {
    const auto pic = parseNumberPicture(picture);
    // Without a valid @n picture, the value is written as plain decimal text.
    return pic ? formatNumberWith(*pic, value) : decimalText(value);
}

std::string formatDate(std::string_view picture, long day) {
    const auto pic = parseDatePicture(picture);
    // Date and time pictures that do not parse write nothing.
    return pic ? formatDateWith(*pic, day, systemFormats()) : std::string();
}

std::string formatTime(std::string_view picture, long hundredths) {
    const auto pic = parseTimePicture(picture);
    return pic ? formatTimeWith(*pic, hundredths, systemFormats()) : std::string();
}

std::string formatPattern(std::string_view picture, long long value) {
    const auto pic = parsePatternPicture(picture);
    return pic ? formatPatternWith(*pic, value) : std::to_string(value);
}

std::optional<long double> parseNumber(std::string_view picture, std::string_view text) {
    const auto pic = parseNumberPicture(picture);
    // An invalid picture reads with the defaults: ',' grouping, '.' decimal, no places.
    return parseNumberWith(pic.value_or(NumberPicture{}), text);
}

std::optional<long> parseDate(std::string_view picture, std::string_view text, int currentYear) {
    const auto pic = parseDatePicture(picture);
    if (!pic)
        return std::nullopt;
    return parseDateWith(*pic, text, currentYear, systemFormats());
}

std::optional<long> parseTime(std::string_view picture, std::string_view text) {
    const auto pic = parseTimePicture(picture);
    if (!pic)
        return std::nullopt;
    return parseTimeWith(*pic, text, systemFormats());
}

std::optional<long long> parsePattern(std::string_view picture, std::string_view text) {
    const auto pic = parsePatternPicture(picture);
    if (!pic)
        return std::nullopt;
    return parsePatternWith(*pic, text);
}

std::string formatPicture(std::string_view picture, std::string_view value) {
    switch (pictureKind(picture)) {
    case PictureKind::Text:
        return formatText(picture, value);
    case PictureKind::Number:
        // Stored values are decimal text: numbers as they are, dates as day numbers and times as
        // hundredths, converted here to the type each formatter takes.
        return formatNumber(picture, readDecimal(value));
    case PictureKind::Date:
        return formatDate(picture, dayOrTime(readDecimal(value)));
    case PictureKind::Time:
        return formatTime(picture, dayOrTime(readDecimal(value)));
    case PictureKind::Pattern:
        // Values outside long long are held at its ends, so the pattern shows them as too wide.
        return formatPattern(picture, patternNumber(readDecimal(value)));
    case PictureKind::Unknown:
        break;
    }
    // Unknown pictures pass the value through unchanged.
    return std::string(value);
}

std::string deformatPicture(std::string_view picture, std::string_view text, int currentYear) {
    switch (pictureKind(picture)) {
    case PictureKind::Text:
        // Text is cut to the picture's width on entry as well.
        return formatText(picture, text);
    case PictureKind::Number: {
        const auto value = parseNumber(picture, text);
        // Unreadable text gives "", while a blank entry reads as 0 and gives "0".
        return value ? decimalText(*value) : std::string();
    }
    case PictureKind::Date: {
        const auto value = parseDate(picture, text, currentYear);
        return value ? std::to_string(*value) : std::string();
    }
    case PictureKind::Time: {
        const auto value = parseTime(picture, text);
        return value ? std::to_string(*value) : std::string();
    }
    case PictureKind::Pattern: {
        const auto value = parsePattern(picture, text);
        return value ? std::to_string(*value) : std::string();
    }
    case PictureKind::Unknown:
        break;
    }
    // Unknown pictures return the text as typed.
    return std::string(text);
}

} // namespace vn
