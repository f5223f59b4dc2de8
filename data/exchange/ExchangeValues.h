#pragma once

#include <string>
#include <string_view>

namespace vn {

class RecordBuffer;

// A record field's value as the comma-separated files carry it: texts as they are, numbers,
// dates and times as decimal text. The password fields are left to the caller.
std::string exchangeValue(const RecordBuffer& record, int field);

// Stores a value read from a file: text fields take the text (cut to their width), number,
// date and time fields its numeric value (0 when it has none). False when the number does not
// fit the field (the field is then left as it was).
bool storeExchangeValue(RecordBuffer& record, int field, std::string_view value);

// The numeric value at the start of a text (blanks, a sign, digits, a decimal part), whole
// part only; 0 when the text does not start with a number.
long long exchangeNumber(std::string_view text);

// A text that a spreadsheet would run as a formula (it starts with = + - @, or a tab or a
// carriage return before one) gets a "'" in front, which spreadsheets show as plain text.
std::string guardedFormula(std::string_view text);

} // namespace vn
