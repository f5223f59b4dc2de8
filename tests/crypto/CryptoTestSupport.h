#pragma once

#include "crypto/binding/ByteStrings.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vn::test {

// A 64-digit key shaped like the database owner key.
inline constexpr std::string_view kOwnerKey =
    "6539847210653984721065398472106539847210653984721065398472106539";

inline constexpr std::size_t kPasswordWidth = 128;

// Stands in for the Passwords record until the data model has its own.
struct PasswordRecord {
    char service[40];
    char password[kPasswordWidth];
    char confirmPassword[kPasswordWidth];
};

using vn::hexBytes;
using vn::textBytes;

template <class Bytes> std::string toHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

// A blank-padded fixed-width field, as records hold text.
template <std::size_t N> void fillField(char (&field)[N], std::string_view text) {
    field[0] = 0;
    std::string padded(text);
    padded.resize(N, ' ');
    std::copy(padded.begin(), padded.end(), field);
}

template <std::size_t N> std::string fieldText(const char (&field)[N]) {
    return std::string(field, N);
}

} // namespace vn::test
