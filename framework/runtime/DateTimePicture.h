/*
 * Declares the settings read from "@d" and "@t" pictures and the functions that parse pictures and
 * convert day numbers and hundredths of a second to and from text with them.
 */
#pragma once

#include "framework/runtime/Picture.h"

#include <optional>
#include <string>
#include <string_view>

namespace vn {

struct DatePicture {
    int number = 0;       // 1..18
    char separator = '/'; // replaces "/" in the numeric forms
    bool blankWhenZero = false;
};

struct TimePicture {
    int number = 0; // 1..8
    char separator = ':';
    bool blankWhenZero = false;
};

// Nothing for text that is not a picture of the right kind and number range.
std::optional<DatePicture> parseDatePicture(std::string_view picture);
std::optional<TimePicture> parseTimePicture(std::string_view picture);

std::string formatDateWith(const DatePicture& picture, long dayNumber, const SystemFormats& sys);
std::string formatTimeWith(const TimePicture& picture, long hundredths, const SystemFormats& sys);
// 0 for blank text, nothing for text that does not fit the picture or is no valid date.
std::optional<long> parseDateWith(const DatePicture& picture, std::string_view text,
                                  int currentYear, const SystemFormats& sys);
std::optional<long> parseTimeWith(const TimePicture& picture, std::string_view text,
                                  const SystemFormats& sys);

// Writes a date and/or time with a desktop-style pattern (see SystemFormats).
std::string formatWithPattern(std::string_view pattern, long dayNumber, long hundredths);

} // namespace vn
