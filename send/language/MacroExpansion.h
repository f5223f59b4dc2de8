#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vn {

// A push text holds at most this many bytes.
inline constexpr std::size_t kPushTextLimit = 255;

// The record fields a send text can bring in, the password already deciphered. Views only, so
// that no further copy of a secret is made; they must outlive the call.
struct SendFields {
    std::string_view password;
    std::string_view name;
    std::string_view url;
    std::string_view service;
    std::string_view notes;
    std::string_view moreNotes;
};

struct SendMacro {
    std::string_view text; // upper case, brackets included
    std::string_view SendFields::*field;
};

// The macros in the order they are replaced: text brought in by one is searched by the later
// ones (a password holding "[Name]" receives the login name), never by the earlier ones.
std::span<const SendMacro> sendMacros();

// Turns a send text into the push text: every macro, in any case, replaced by its field without
// trailing blanks; the result cut to 255 bytes after each replacement, never inside a UTF-8
// character, and without trailing blanks. A value is never searched again for its own macro,
// so a note that contains "[NOTES]" is inserted once and keeps that text literally.
std::string expandMacros(std::string_view sendText, const SendFields& fields);

} // namespace vn
