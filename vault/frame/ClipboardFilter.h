#pragma once

#include <string>
#include <string_view>

namespace vn {

// "Filter Clipboard Contents": keeps letters, digits, blanks and the punctuation below "[",
// drops every other character (tabs, line ends, "[" to "`", "{" to "~", anything beyond ASCII),
// shrinks runs of blanks to one and ends the text at a NUL. Looks at the first 10000 characters;
// trailing blanks are removed.
std::string filterClipboardText(std::string_view text);

// The part of the filtered text the password windows show: its first 90 characters.
std::string filteredClipboardDisplay(const std::string& filtered);

} // namespace vn
