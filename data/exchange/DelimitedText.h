#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vn {

// The field rules of comma-separated lines, free of files: how one value is appended to a line
// according to its picture, how the next field is taken from a line, and where a record that
// spans several lines (a quoted field holding line breaks) ends.

// A picture's kind is its second character: "S"/"s" text, "N"/"n" number, anything else a
// formatted value (dates, times, patterns).
enum class DelimitedKind { Text, Number, Formatted };
DelimitedKind delimitedKind(std::string_view picture);

// Appends one field to line, with a comma before it unless it is the line's first field.
// value is the record's value: text for text pictures, decimal text for all others.
void appendDelimitedField(std::string& line, bool firstField, std::string_view value,
                          std::string_view picture, bool header);

// What nextDelimitedField found.
enum class FieldRead { None = 0, Quoted = 1, Unquoted = 2 };

// Takes the field at cursor (1-based; 0 = no more fields) into field and moves the cursor on.
FieldRead nextDelimitedField(std::string_view line, std::size_t& cursor, std::string& field);

// Follows a record as its physical lines arrive: after each one, whether a quoted field is
// still open (the record goes on with the next line). It reads quotes exactly as
// nextDelimitedField does, so both agree on where fields end.
class RecordExtent {
public:
    void reset() { m_state = State::FieldStart; }
    // Feeds the bytes of one physical line (without its line break).
    void feed(std::string_view text);
    bool insideQuotes() const { return m_state == State::Quoted; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteSeen };
    State m_state = State::FieldStart;
};

} // namespace vn
