#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vn {

// Upper case for comparing window texts: ASCII and the accented Latin-1 letters (é to É), each
// keeping its length in bytes so that prefixes line up; every other byte stays as it is.
std::string upperForMatching(std::string_view text);

// Whether a window title fits a window pattern, both compared in upper case:
//  - equal, trailing blanks ignored; or, when the pattern holds a "*",
//  - "*" first: the rest of the pattern (trailing blanks dropped) occurs anywhere in the title,
//    further "*" being ordinary characters;
//  - "*" later: the title begins with what stands before the first "*"; what follows it is
//    not compared.
bool titleMatchesPattern(std::string_view pattern, std::string_view title);

// Whether any of a window's texts contains the contents, in any case. Empty contents (trailing
// blanks dropped) always pass.
bool contentsFound(std::string_view contents, std::span<const std::string> texts);

} // namespace vn
