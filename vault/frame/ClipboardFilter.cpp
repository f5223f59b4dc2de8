/*
 * Reduces clipboard text to a plain ASCII subset and cuts it short for display.
 */
#include "vault/frame/ClipboardFilter.h"

#include "framework/runtime/Utf8.h"

namespace vn {
namespace {

constexpr std::size_t kFilteredLimit = 10000;
constexpr std::size_t kDisplayLimit = 90;

bool kept(unsigned char c) {
    // Lower-case letters are folded to upper case for the test only; the stored byte keeps its
    // original case.
    const unsigned char upper = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
    return (upper >= 31 && upper <= 'Z') || c == ' ';
}

} // namespace

std::string filterClipboardText(std::string_view text) {
    // Every byte of a multi-byte character lies above "Z", so whole characters go together.
    const std::string source = trimRight(text.substr(0, std::min(text.size(), kFilteredLimit)));
    std::string result;
    result.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(source[i]);
        if (c == 0)
            break;
        if (!kept(c))
            continue;
        // Of a run of blanks only the last is kept, so "a   b" becomes "a b".
        if (c == ' ' && i + 1 < source.size() && source[i + 1] == ' ')
            continue;
        result.push_back(static_cast<char>(c));
    }
    // Trimmed again, because characters dropped after the last kept one can leave a trailing
    // blank.
    return trimRight(result);
}

std::string filteredClipboardDisplay(const std::string& filtered) {
    return filtered.substr(0, std::min(filtered.size(), kDisplayLimit));
}

} // namespace vn
