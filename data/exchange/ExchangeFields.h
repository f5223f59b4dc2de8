#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vn {

// The twenty account fields that import and export exchange, in their order: the name a header
// record holds, the record field behind it and the picture an export starts with.
struct ExchangeField {
    const char* name;        // "P_:Notes"
    const char* recordField; // "P_:NOTES"
    const char* picture;     // "@s255"
};

inline constexpr std::size_t kExchangeFieldCount = 20;
const std::array<ExchangeField, kExchangeFieldCount>& exchangeFields();

// The field that holds the enciphered password.
inline constexpr std::size_t kExchangePasswordField = 5;

// How a picture is shown in the windows: "Alpha-num" (import) or "Alpha-numeric" (export) for
// text, "Numeric" for numbers, the picture itself otherwise.
enum class PictureShownFor { Import, Export };
std::string pictureShown(std::string_view picture, PictureShownFor where);

// The field whose usual column name in other programs' files (password managers, browsers) is
// name, compared without letter case and surrounding blanks; -1 for none. priority says how
// good a match it is (0 best), so that "username" wins over "email" for the login name.
struct ColumnNameMatch {
    int field = -1;
    int priority = 0;
};
ColumnNameMatch usualColumnName(std::string_view name);

} // namespace vn
