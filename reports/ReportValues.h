#pragma once

#include <string>

namespace vn {

class RecordBuffer;

// A Passwords field as a report prints it: texts and memos as stored (a deciphered password
// without its padding), numbers in decimal, dates with the desktop's short date and times as
// hours and minutes. A date or time of 0 prints blank.
std::string fieldText(const RecordBuffer& record, const std::string& field);

// The password field's text; the record's password fields must have been deciphered.
std::string clearPassword(const RecordBuffer& record);

} // namespace vn
