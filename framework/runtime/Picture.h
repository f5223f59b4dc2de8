#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vn {

// Display pictures: how a value is written for display and read back from entry.
//   @s30 / @S30    text cut to 30 bytes
//   @n / @N        numbers: [currency][sign][fill][size][grouping][decimals][sign][currency][b]
//                  e.g. @n3, @n_3b, @n6b, @n-14, @N30.9, @n$10.2
//   @d1 .. @d18    dates (see formatDate), optional separator (. - _ `) and b
//   @t1 .. @t8     times of day (see formatTime), optional b
//   @p...p         patterns: < a digit shown blank when a leading zero, # a digit, anything
//                  else literal text; a b after the closing p blanks a zero
// A trailing b (blank when zero) writes nothing for a zero value.

// The desktop's own short and long date and time formats, used by @d17, @d18, @t7 and @t8.
// Tokens: d dd ddd dddd, M MM MMM MMMM, yy yyyy, h hh H HH, m mm, s ss, AP ap;
// text in single quotes is literal.
struct SystemFormats {
    std::string shortDate = "M/d/yyyy";
    std::string longDate = "dddd, MMMM d, yyyy";
    std::string shortTime = "h:mm AP";
    std::string longTime = "h:mm:ss AP";
};
// Set once at start-up from the desktop's locale; read by every picture afterwards.
void setSystemFormats(const SystemFormats& formats);
SystemFormats systemFormats();

enum class PictureKind { Text, Number, Date, Time, Pattern, Unknown };
PictureKind pictureKind(std::string_view picture);

std::string formatText(std::string_view picture, std::string_view value);
std::string formatNumber(std::string_view picture, long double value);
std::string formatDate(std::string_view picture, long dayNumber);
std::string formatTime(std::string_view picture, long hundredths);
std::string formatPattern(std::string_view picture, long long value);

// Reading back. Nothing when the text cannot be a value of the picture; a blank text reads
// as 0 (no date, no time, zero).
std::optional<long double> parseNumber(std::string_view picture, std::string_view text);
// Two-digit years land within 80 years back and 19 years ahead of currentYear.
std::optional<long> parseDate(std::string_view picture, std::string_view text, int currentYear);
std::optional<long> parseTime(std::string_view picture, std::string_view text);
std::optional<long long> parsePattern(std::string_view picture, std::string_view text);

// The generic forms used where a picture is chosen at run time (import, export): values are
// decimal text (numbers, day numbers, hundredths). deformatPicture gives "" when the text
// cannot be read.
std::string formatPicture(std::string_view picture, std::string_view value);
std::string deformatPicture(std::string_view picture, std::string_view text, int currentYear);

} // namespace vn
