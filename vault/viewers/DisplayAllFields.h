#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vn {

class RecordBuffer;

// One field of "Display All Information": its label, the Passwords field and the display
// picture. Text pictures give the width the field is shown at; the whole value is shown.
struct DisplayAllRow {
    std::string_view label;
    std::string_view field;
    std::string_view picture; // blank for the multi-line memos
};

// The rows in the order the window shows them (the Monitor check box is not among them).
std::span<const DisplayAllRow> displayAllRows();

// The text a row shows for the record. The password row shows the field as it stands, so the
// record given must be a deciphered copy: the text up to a NUL, without trailing blanks.
std::string shownValue(const DisplayAllRow& row, const RecordBuffer& record);

// The character width of a text picture ("@s30" is 30), 0 for any other.
int pictureWidth(std::string_view picture);

} // namespace vn
