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

// The same tables for the manual: HTML tables of the key names, the modifiers and the macros.
std::string keyNamesHtml();
std::string modifiersHtml();
std::string macrosHtml();
// The manual's page on send texts with its marks replaced by those tables.
inline constexpr std::string_view kKeyNamesMark = "<!-- KEY NAMES TABLE -->";
inline constexpr std::string_view kModifiersMark = "<!-- MODIFIERS TABLE -->";
inline constexpr std::string_view kMacrosMark = "<!-- MACROS TABLE -->";
std::string keysHelpPage(std::string_view page);

} // namespace vn
