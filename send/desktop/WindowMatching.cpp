/*
 * Compares window titles and inner texts without regard to case: both sides are upper-cased by
 * upperForMatching, then tested for equality, prefix or substring.
 */
#include "send/desktop/WindowMatching.h"

#include "send/language/TextScan.h"

namespace vn {
namespace {

constexpr unsigned char kLatin1Lead = 0xC3;

// Second bytes of à..þ after the 0xC3 lead, without ÷ (0xB7); ÿ has no upper form of equal
// length and stays.
bool isLatin1LowerTail(unsigned char byte) {
    return byte >= 0xA0 && byte <= 0xBE && byte != 0xB7;
}

} // namespace

std::string upperForMatching(std::string_view text) {
    std::string result(text);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto byte = static_cast<unsigned char>(result[i]);
        if (byte >= 'a' && byte <= 'z') {
            result[i] = static_cast<char>(byte - 'a' + 'A');
        } else if (byte == kLatin1Lead && i + 1 < result.size() &&
                   isLatin1LowerTail(static_cast<unsigned char>(result[i + 1]))) {
            // In UTF-8 these lower-case letters sit 0x20 above their capitals in the second byte,
            // so é (C3 A9) becomes É (C3 89); ++i skips the byte just changed.
            result[i + 1] = static_cast<char>(static_cast<unsigned char>(result[i + 1]) - 0x20);
            ++i;
        }
    }
    return result;
}

bool titleMatchesPattern(std::string_view pattern, std::string_view title) {
    const std::string upperPattern = upperForMatching(pattern);
    const std::string upperTitle = upperForMatching(title);
    if (withoutTrailingBlanks(upperPattern) == withoutTrailingBlanks(upperTitle))
        return true;

    const std::size_t star = upperPattern.find('*');
    if (star == std::string::npos)
        return false;
    // A pattern of just "*" leaves an empty rest, which every title contains.
    if (star == 0) {
        const std::string_view rest =
            withoutTrailingBlanks(std::string_view(upperPattern).substr(1));
        return upperTitle.find(rest) != std::string::npos;
    }
    // E.g. the pattern "Mail*x" fits the title "Mail client", because only "MAIL" is compared.
    return std::string_view(upperTitle).starts_with(std::string_view(upperPattern).substr(0, star));
}

bool contentsFound(std::string_view contents, std::span<const std::string> texts) {
    const std::string wanted = upperForMatching(withoutTrailingBlanks(contents));
    if (wanted.empty())
        return true;
    for (const std::string& text : texts) {
        // Each text is upper-cased afresh on every call, and the first text that holds the wanted
        // string ends the search.
        if (upperForMatching(text).find(wanted) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace vn
