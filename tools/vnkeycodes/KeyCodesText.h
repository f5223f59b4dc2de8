#pragma once

#include <string>
#include <string_view>

namespace vn {

// The heading above the table of key names in KEYCODES.TXT. Each line of that table holds the
// names of one key, separated by ", ", then two or more blanks and what the key is.
inline constexpr std::string_view kKeyNamesHeading = "KEY NAMES";
inline constexpr std::string_view kKeyNameSeparator = ", ";

// The whole of KEYCODES.TXT: how keys, modifiers, repeats, waits and macros are written in a
// send text, then every key name the send engine knows, aliases on the line of their key.
std::string keyCodesText();

} // namespace vn
