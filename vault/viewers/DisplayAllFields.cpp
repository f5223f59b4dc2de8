/*
 * Turns one Passwords record into the texts of the Display All Information window. Each row in the
 * fixed table pairs a label with a field name and a picture. shownValue looks the row's field up
 * in the record and formats it by the picture kind. The password is the exception: it is taken raw
 * and only trimmed, so the record passed must already be deciphered.
 */
#include "vault/viewers/DisplayAllFields.h"

#include "framework/runtime/Picture.h"
#include "framework/storage/RecordBuffer.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vn {
namespace {

constexpr std::array<DisplayAllRow, 13> kRows{{
    {"User:", "P_:USER", "@s120"},
    {"Service:", "P_:SERVICE", "@s30"},
    {"Name:", "P_:NAME", "@s30"},
    {"Password:", "P_:PASSWORD", "@s30"},
    {"Notes:", "P_:NOTES", ""},
    {"More Notes:", "P_:MORENOTES", ""},
    {"Send Text:", "P_:PASTE", "@s255"},
    {"Window:", "P_:WINDOWTITLETOLOCATE", "@s100"},
    {"URL:", "P_:URL", "@s90"},
    {"Seconds To Wait:", "P_:SECONDSTOWAIT", "@n3"},
    {"Repeat Interval:", "P_:DONOTREPEATSECONDS", "@n_6"},
    {"Last Change Date:", "P_:LASTCHANGEDATE", "@d4"},
    {"Last Change Time:", "P_:LASTCHANGETIME", "@t3"},
}};

// Keeps the bytes before the first NUL, or the whole field when there is none, then drops trailing
// blanks: "abc  \0xy" gives "abc", and an all-blank field gives an empty string.
std::string plainPassword(std::string_view field) {
    field = field.substr(0, std::min(field.size(), field.find('\0')));
    const std::size_t end = field.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(field.substr(0, end + 1));
}

} // namespace

std::span<const DisplayAllRow> displayAllRows() {
    return kRows;
}

int pictureWidth(std::string_view picture) {
    if (pictureKind(picture) != PictureKind::Text || picture.size() < 3)
        return 0;
    int width = 0;
    // Digits are read from just after the two-character prefix, so "@s30" gives 30; when no digits
    // follow, width keeps its 0.
    std::from_chars(picture.data() + 2, picture.data() + picture.size(), width);
    return width;
}

std::string shownValue(const DisplayAllRow& row, const RecordBuffer& record) {
    const int field = record.field(row.field);
    // A field the record does not have comes back as a negative index and shows as empty text.
    if (field < 0)
        return {};
    if (row.field == "P_:PASSWORD")
        return plainPassword(record.bytes(field));
    switch (pictureKind(row.picture)) {
    case PictureKind::Number:
        return formatNumber(row.picture, static_cast<long double>(record.integer(field)));
    case PictureKind::Date:
        return formatDate(row.picture, static_cast<long>(record.integer(field)));
    case PictureKind::Time:
        return formatTime(row.picture, static_cast<long>(record.integer(field)));
    default:
        // A viewer of all the information cuts nothing: the picture only sets the width.
        return std::string(record.text(field));
    }
}

} // namespace vn
