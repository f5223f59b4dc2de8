/*
 * Converts dates and times between day numbers or hundredths of a second and the text that
 * numbered pictures such as "@d6-" or "@t3" show and accept. parseHead reads a picture's number,
 * separator and blank flag. Formatting builds text field by field, or hands the system patterns to
 * formatWithPattern. Parsing goes the other way: tokenize cuts typed text into digit and letter
 * runs, a DateLayout from layoutFor or layoutFromPattern says which number is day, month or year,
 * and dateFromTokens checks the values and converts them. A value of 0 or less formats as empty
 * text, and blank input parses as 0.
 */
#include "framework/runtime/DateTimePicture.h"

#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Utf8.h"

#include <array>
#include <vector>

namespace vn {
namespace {

// Index is month - 1; monthFromWord, monthAbbreviation and the formatters all rely on this
// calendar order.
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
// Index is the value weekday() returns, 0 for Sunday, so the list must start with Sunday.
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Only the last two decimal digits of n are kept: 2024 gives "24" and 7 gives "07".
std::string twoDigits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

// The last four digits of n, zero-padded: 987 gives "0987".
std::string fourDigits(int n) {
    return twoDigits(n / 100) + twoDigits(n % 100);
}

// Text that is already at least width long comes back whole and is never cut.
std::string padLeft(const std::string& text, std::size_t width, char fill = ' ') {
    return text.size() >= width ? text : std::string(width - text.size(), fill) + text;
}

// month must be 1..12; the result is the first three letters of the full name, passed through
// toUpperAscii.
std::string monthAbbreviation(int month) {
    return toUpperAscii(std::string(kMonths[static_cast<std::size_t>(month - 1)]).substr(0, 3));
}

// Separator letters of the pictures: . - _ (blank) ` (comma).
std::optional<char> separatorFor(char c) {
    switch (c) {
    case '.':
        return '.';
    case '-':
        return '-';
    case '_':
        return ' ';
    case '`':
        return ',';
    default:
        return std::nullopt;
    }
}

// What parseHead reads: a number up to 99, the separator only when one was written (the callers
// supply the default), and blank from a trailing b.
struct PictureHead {
    int number = 0;
    std::optional<char> separator;
    bool blank = false;
};

// "@x<number>[separator][b]"
std::optional<PictureHead> parseHead(std::string_view p, char letter) {
    // Needs '@', the letter in either case and at least one more character; letter arrives in
    // lower case, and letter - 'a' + 'A' is its upper-case form.
    if (p.size() < 3 || p[0] != '@' || (p[1] != letter && p[1] != letter - 'a' + 'A'))
        return std::nullopt;
    PictureHead head;
    std::size_t pos = 2;
    while (pos < p.size() && isDigit(p[pos])) {
        head.number = head.number * 10 + (p[pos] - '0');
        // Giving up past 99 keeps a long run of digits from overflowing.
        if (head.number > 99)
            return std::nullopt;
        ++pos;
    }
    // No digit after the letter, as in "@d-", is not a picture.
    if (pos == 2)
        return std::nullopt;
    // Separator and b may each appear once, in that order: "@D6-b" gives 6, '-' and blank, while
    // "@d6b-" fails the end check below.
    if (pos < p.size() && separatorFor(p[pos])) {
        head.separator = separatorFor(p[pos]);
        ++pos;
    }
    if (pos < p.size() && (p[pos] == 'b' || p[pos] == 'B')) {
        head.blank = true;
        ++pos;
    }
    // Any other trailing character rejects the whole picture.
    if (pos != p.size())
        return std::nullopt;
    return head;
}

// Text cut into digit runs and letter runs; everything else separates.
struct Token {
    bool number = false;
    std::string text;
};

// "Tue, 5-Mar-2024" gives Tue, 5, Mar and 2024; punctuation, blanks and any non-ASCII byte only
// end runs and never appear in a token.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        if (isDigit(text[i]) || isLetter(text[i])) {
            const bool number = isDigit(text[i]);
            std::size_t j = i;
            while (j < text.size() && (number ? isDigit(text[j]) : isLetter(text[j])))
                ++j;
            tokens.push_back({number, std::string(text.substr(i, j - i))});
            i = j;
        } else {
            ++i;
        }
    }
    return tokens;
}

// Stops as soon as the value passes 1000000, so a long digit run cannot overflow int: "12345678"
// gives 1234567.
int toInt(const std::string& digits) {
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > 1000000)
            return value;
    }
    return value;
}

// Words under three letters are never a month, so "Ma" or "Ju" are not taken; otherwise the first
// name in calendar order that startsWithIgnoreCase accepts wins, giving 1..12.
std::optional<int> monthFromWord(const std::string& word) {
    if (word.size() < 3)
        return std::nullopt;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (startsWithIgnoreCase(kMonths[i], word))
            return static_cast<int>(i + 1);
    return std::nullopt;
}

// Weekday words are recognized only so that dateFromTokens can skip them; the same three-letter
// minimum applies.
bool isWeekdayWord(const std::string& word) {
    if (word.size() < 3)
        return false;
    for (const char* day : kWeekdays)
        if (startsWithIgnoreCase(day, word))
            return true;
    return false;
}

// Three or more digits are the year as typed; only one or two digits are widened into the window
// below.
int expandYear(const std::string& digits, int currentYear) {
    const int value = toInt(digits);
    if (digits.size() > 2)
        return value;
    // Within 80 years back and 19 ahead of the current year.
    int year = currentYear / 100 * 100 + value;
    // With currentYear 2024: "45" first gives 2045, past 2043, so 1945; "44" gives 1944, exactly
    // 80 back, and stays; "5" gives 2005.
    if (year > currentYear + 19)
        year -= 100;
    else if (year <= currentYear - 81)
        year += 100;
    return year;
}

// Field order of a date picture: D, M, Y letters; Y2/Y4 tell the width of an unseparated year.
struct DateLayout {
    std::string order;
    // The width first tried for a year inside an unseparated digit run; dateFromTokens tries the
    // other width when the length does not fit.
    bool twoDigitYear = false;
    bool monthAsWord = false;
};

// Follows the numbered date pictures: 1-4 month first, 5-8 day first, 9-12 year first, 13-16 month
// and year only, with the second value as twoDigitYear. Any other number, 17 and 18 included, gets
// MDY with a four-digit year, but parseDateWith takes 17 and 18 from the system patterns instead.
DateLayout layoutFor(int number) {
    switch (number) {
    case 1:
        return {"MDY", true};
    case 2:
        return {"MDY", false};
    case 3:
    case 4:
        return {"MDY", false, true};
    case 5:
        return {"DMY", true};
    case 6:
        return {"DMY", false};
    case 7:
        return {"DMY", true, true};
    case 8:
        return {"DMY", false, true};
    case 9:
        return {"YMD", true};
    case 10:
        return {"YMD", false};
    case 11:
        return {"YMD", true};
    case 12:
        return {"YMD", false};
    case 13:
        return {"MY", true};
    case 14:
        return {"MY", false};
    case 15:
        return {"YM", true};
    case 16:
        return {"YM", false};
    default:
        return {"MDY", false};
    }
}

// The order of day, month and year in a desktop pattern such as "dd/MM/yyyy".
DateLayout layoutFromPattern(std::string_view pattern) {
    DateLayout layout;
    // Walks runs of one repeated character; only the first d, M and y runs set the order, later
    // ones are passed over.
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // Quoted text is literal and skipped up to its closing quote, or to the end when there is
        // none.
        if (c == '\'') {
            const std::size_t end = pattern.find('\'', i + 1);
            i = end == std::string_view::npos ? pattern.size() : end + 1;
            continue;
        }
        // A d run of three or more is a weekday name, not the day, so it adds nothing: "dddd, MMMM
        // d, yyyy" gives MDY with monthAsWord set and a four-digit year.
        if (c == 'd' && run <= 2 && layout.order.find('D') == std::string::npos)
            layout.order += 'D';
        else if (c == 'M' && layout.order.find('M') == std::string::npos) {
            layout.order += 'M';
            layout.monthAsWord = run >= 3;
        } else if (c == 'y' && layout.order.find('Y') == std::string::npos) {
            layout.order += 'Y';
            // y or yy mean a two-digit year; yyy and longer mean four.
            layout.twoDigitYear = run <= 2;
        }
        i += run;
    }
    // Without all three fields the order falls back to MDY while any width flags found stay: "MMMM
    // yyyy" gives MDY, monthAsWord true, twoDigitYear false.
    if (layout.order.size() != 3)
        layout.order = "MDY";
    return layout;
}

// Collects digit runs in order, lets the first month word set the month and skips weekday words;
// any other word, a second month word among them, rejects the text. The numbers are then matched
// to the layout's remaining fields, range-checked and turned into a day number.
std::optional<long> dateFromTokens(const DateLayout& layout, std::vector<Token> tokens,
                                   int currentYear) {
    int month = 0;
    std::vector<std::string> numbers;
    for (const Token& t : tokens) {
        if (t.number) {
            numbers.push_back(t.text);
        } else if (auto m = monthFromWord(t.text); m && month == 0) {
            month = *m;
        } else if (!isWeekdayWord(t.text)) {
            return std::nullopt;
        }
    }
    std::string order = layout.order;
    // Digits typed without separators: cut by the widths of the layout.
    if (numbers.size() == 1 && month == 0 && order.size() > 1) {
        const std::string run = numbers.front();
        std::size_t yearWidth = layout.twoDigitYear ? 2 : 4;
        // A full date needs 2 + 2 + year width digits: DMY with a two-digit year expects 6, so
        // "250324" becomes 25, 03 and 24; for any other length the other year width is tried, so
        // "25032024" still fits as 8.
        std::size_t expected = 2 * (order.size() - 1) + yearWidth;
        if (run.size() != expected) {
            yearWidth = yearWidth == 2 ? 4 : 2;
            expected = 2 * (order.size() - 1) + yearWidth;
            if (run.size() != expected)
                return std::nullopt;
        }
        numbers.clear();
        std::size_t at = 0;
        // Pieces are cut in the layout's field order, the year taking the width chosen above.
        for (char field : order) {
            const std::size_t width = field == 'Y' ? yearWidth : 2;
            numbers.push_back(run.substr(at, width));
            at += width;
        }
    }
    // A month word fills M, so the numbers must match the remaining fields: "5 March 2024" with
    // MDY leaves order "DY" and numbers 5 and 2024.
    if (month != 0)
        order.erase(order.find('M'), 1);
    // Too few or too many numbers reject the text; no field is guessed.
    if (numbers.size() != order.size())
        return std::nullopt;
    // Day stays 1 for the month-and-year layouts, which have no D field.
    int day = 1;
    int year = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // More than four digits fit no field.
        if (numbers[i].size() > 4)
            return std::nullopt;
        switch (order[i]) {
        case 'D':
            day = toInt(numbers[i]);
            break;
        case 'M':
            month = toInt(numbers[i]);
            break;
        default:
            year = expandYear(numbers[i], currentYear);
            break;
        }
    }
    // isValidDate turns away month 0, impossible days such as 31 April, and years outside its
    // range.
    if (!isValidDate(year, month, day))
        return std::nullopt;
    return dayNumber(year, month, day);
}

// 0 and 12 give "12", 13 gives "1".
std::string twelveHour(int hours) {
    return std::to_string(hours % 12 == 0 ? 12 : hours % 12);
}

} // namespace

// Only date picture numbers 1 to 18 are accepted; with no separator letter written the separator
// is '/'.
std::optional<DatePicture> parseDatePicture(std::string_view picture) {
    auto head = parseHead(picture, 'd');
    if (!head || head->number < 1 || head->number > 18)
        return std::nullopt;
    return DatePicture{head->number, head->separator.value_or('/'), head->blank};
}

// Time picture numbers run 1 to 8; with no separator letter written the separator is ':'.
std::optional<TimePicture> parseTimePicture(std::string_view picture) {
    auto head = parseHead(picture, 't');
    if (!head || head->number < 1 || head->number > 8)
        return std::nullopt;
    return TimePicture{head->number, head->separator.value_or(':'), head->blank};
}

std::string formatWithPattern(std::string_view pattern, long day, long hundredths) {
    // A day of 0 or less leaves the date fields zero, and hundredths past a full day wrap, so
    // 8640000 + 6300000 shows 17:30.
    const CivilDate date = day > 0 ? civilDate(day) : CivilDate{};
    const TimeOfDay time = splitTime(hundredths % kHundredthsPerDay);
    // One AP or ap anywhere switches every h run to the 12-hour clock; H runs always stay 24-hour.
    const bool twelveHourClock = pattern.find("AP") != std::string_view::npos ||
                                 pattern.find("ap") != std::string_view::npos;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // pattern.
        if (c == '\'') {
            const std::size_t end = pattern.find('\'', i + 1);
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out += pattern.substr(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // AP and ap are taken as a pair before runs are counted, so their letters never reach the
        // default case.
        if ((c == 'A' && i + 1 < pattern.size() && pattern[i + 1] == 'P') ||
            (c == 'a' && i + 1 < pattern.size() && pattern[i + 1] == 'p')) {
            if (c == 'A')
                out += time.hours < 12 ? "AM" : "PM";
            else
                out += time.hours < 12 ? "am" : "pm";
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // For Tuesday 5 March 2024 at 17:30, "ddd dd/MM/yy h:mm AP" gives "Tue 05/03/24 5:30 PM";
        // characters without a meaning, like the slashes and blanks, are copied as often as they
        // repeat.
        switch (c) {
        case 'd':
            if (run >= 4)
                out += kWeekdays[static_cast<std::size_t>(weekday(day))];
            else if (run == 3)
                out += std::string(kWeekdays[static_cast<std::size_t>(weekday(day))]).substr(0, 3);
            else
                out += run == 2 ? twoDigits(date.day) : std::to_string(date.day);
            break;
        case 'M':
            if (run >= 4)
                out += kMonths[static_cast<std::size_t>(date.month - 1)];
            else if (run == 3)
                out += std::string(kMonths[static_cast<std::size_t>(date.month - 1)]).substr(0, 3);
            else
                out += run == 2 ? twoDigits(date.month) : std::to_string(date.month);
            break;
        case 'y':
            out += run <= 2 ? twoDigits(date.year % 100) : fourDigits(date.year);
            break;
        case 'h':
        case 'H': {
            const int hours =
                (c == 'h' && twelveHourClock) ? toInt(twelveHour(time.hours)) : time.hours;
            out += run >= 2 ? twoDigits(hours) : std::to_string(hours);
            break;
        }
        case 'm':
            out += run >= 2 ? twoDigits(time.minutes) : std::to_string(time.minutes);
            break;
        case 's':
            out += run >= 2 ? twoDigits(time.seconds) : std::to_string(time.seconds);
            break;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

// A day of 0 or less gives empty text. Numeric pictures put the picture's separator between
// fields, 11 and 12 join them with none, and the word forms 3, 4, 7 and 8 use their own blanks and
// commas. For 5 March 2024 with '-': picture 6 gives "05-03-2024", 12 gives "20240305" and 4 gives
// "March 5, 2024".
std::string formatDateWith(const DatePicture& pic, long day, const SystemFormats& sys) {
    if (day <= 0)
        return {};
    const CivilDate d = civilDate(day);
    const std::string s(1, pic.separator);
    const std::string yy = twoDigits(d.year % 100);
    const std::string yyyy = fourDigits(d.year);
    const std::string mm = twoDigits(d.month);
    const std::string dd = twoDigits(d.day);
    switch (pic.number) {
    case 1:
        return mm + s + dd + s + yy;
    case 2:
        return mm + s + dd + s + yyyy;
    case 3:
        return monthAbbreviation(d.month) + " " + dd + "," + yyyy;
    case 4:
        return std::string(kMonths[static_cast<std::size_t>(d.month - 1)]) + " " +
               std::to_string(d.day) + ", " + yyyy;
    case 5:
        return dd + s + mm + s + yy;
    case 6:
        return dd + s + mm + s + yyyy;
    case 7:
        return dd + " " + monthAbbreviation(d.month) + " " + yy;
    case 8:
        return dd + " " + monthAbbreviation(d.month) + " " + yyyy;
    case 9:
        return yy + s + mm + s + dd;
    case 10:
        return yyyy + s + mm + s + dd;
    case 11:
        return yy + mm + dd;
    case 12:
        return yyyy + mm + dd;
    case 13:
        return mm + s + yy;
    case 14:
        return mm + s + yyyy;
    case 15:
        return yy + s + mm;
    case 16:
        return yyyy + s + mm;
    case 17:
        // Picture 17 uses the system short date pattern; every other number that reaches the
        // default, 18 in particular, uses the long one.
        return formatWithPattern(sys.shortDate, day, 0);
    default:
        return formatWithPattern(sys.longDate, day, 0);
    }
}

// 0 or less gives empty text, and hours come from hundredths modulo a day. For 17:30:05 with ':':
// picture 1 gives "17:30", 2 "1730", 3 " 5:30PM" (12-hour, blank-padded, marker without a blank),
// 4 "17:30:05" and 6 " 5:30:05PM".
std::string formatTimeWith(const TimePicture& pic, long hundredths, const SystemFormats& sys) {
    if (hundredths <= 0)
        return {};
    const TimeOfDay t = splitTime(hundredths % kHundredthsPerDay);
    const std::string s(1, pic.separator);
    const std::string marker = t.hours < 12 ? "AM" : "PM";
    switch (pic.number) {
    case 1:
        return padLeft(std::to_string(t.hours), 2) + s + twoDigits(t.minutes);
    case 2:
        return twoDigits(t.hours) + twoDigits(t.minutes);
    case 3:
        return padLeft(twelveHour(t.hours), 2) + s + twoDigits(t.minutes) + marker;
    case 4:
        return padLeft(std::to_string(t.hours), 2) + s + twoDigits(t.minutes) + s +
               twoDigits(t.seconds);
    case 5:
        return twoDigits(t.hours) + twoDigits(t.minutes) + twoDigits(t.seconds);
    case 6:
        return padLeft(twelveHour(t.hours), 2) + s + twoDigits(t.minutes) + s +
               twoDigits(t.seconds) + marker;
    case 7:
        return formatWithPattern(sys.shortTime, 0, hundredths);
    default:
        return formatWithPattern(sys.longTime, 0, hundredths);
    }
}

// Text that trim leaves empty parses as 0, no date. Pictures 17 and 18 take their field order from
// the system short and long date patterns, all others from layoutFor.
std::optional<long> parseDateWith(const DatePicture& pic, std::string_view text, int currentYear,
                                  const SystemFormats& sys) {
    if (trim(text).empty())
        return 0L;
    DateLayout layout = pic.number == 17   ? layoutFromPattern(sys.shortDate)
                        : pic.number == 18 ? layoutFromPattern(sys.longDate)
                                           : layoutFor(pic.number);
    return dateFromTokens(layout, tokenize(text), currentYear);
}

// The picture is not consulted, so the same spellings are accepted under every time picture.
std::optional<long> parseTimeWith(const TimePicture&, std::string_view text, const SystemFormats&) {
    if (trim(text).empty())
        return 0L;
    std::vector<int> parts;
    std::optional<bool> afternoon;
    // Up to three numbers, hours first, plus an optional AM or PM word (A or P alone count too);
    // any other word rejects the text.
    for (const Token& t : tokenize(text)) {
        if (t.number) {
            if (t.text.size() > 6)
                return std::nullopt;
            // "1730" or "173005" typed without separators.
            if (parts.empty() && t.text.size() >= 3) {
                // An odd-length run gets a leading zero before it is cut into pairs: "930" becomes
                // 9 and 30, "173005" becomes 17, 30 and 5. Only a first number is cut this way.
                const std::string run = t.text.size() % 2 ? "0" + t.text : t.text;
                for (std::size_t at = 0; at < run.size(); at += 2)
                    parts.push_back(toInt(run.substr(at, 2)));
            } else {
                parts.push_back(toInt(t.text));
            }
        } else if (equalsIgnoreCase(t.text, "AM") || equalsIgnoreCase(t.text, "A")) {
            afternoon = false;
        } else if (equalsIgnoreCase(t.text, "PM") || equalsIgnoreCase(t.text, "P")) {
            afternoon = true;
        } else {
            return std::nullopt;
        }
    }
    if (parts.empty() || parts.size() > 3)
        return std::nullopt;
    int hours = parts[0];
    const int minutes = parts.size() > 1 ? parts[1] : 0;
    const int seconds = parts.size() > 2 ? parts[2] : 0;
    // With a marker the hours must be 1..12: 12 AM gives 0, 12 PM gives 12 and 5 PM gives 17.
    if (afternoon) {
        if (hours < 1 || hours > 12)
            return std::nullopt;
        hours = hours % 12 + (*afternoon ? 12 : 0);
    }
    // Checked after the marker is applied, so "17 PM" already failed above while a bare "17"
    // passes here.
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return joinTime(hours, minutes, seconds);
}

} // namespace vn
