#include "send/language/TokenEvaluation.h"

#include "send/language/KeyNames.h"
#include "send/language/TextScan.h"

#include <algorithm>
#include <string>

namespace vn {
namespace {

struct WordModifier {
    std::string_view upperStart; // the first three letters decide
    std::size_t wordLength;      // how much of the token the word takes
    KeyCode bit;
};

constexpr WordModifier kWordModifiers[] = {
    {"CTR", 4, kCtrlBit},
    {"ALT", 3, kAltBit},
    {"SHI", 5, kShiftBit},
};

KeyCode symbolModifier(char c) {
    switch (c) {
    case '+':
        return kShiftBit;
    case '^':
        return kCtrlBit;
    case '%':
        return kAltBit;
    default:
        return 0;
    }
}

// Strips one leading modifier from `token` and reports its bit; false when there is none.
bool takeModifier(std::string_view& token, KeyCode& modifiers) {
    if (token.empty())
        return false;
    const char first = token.front();
    if (first == '-' || symbolModifier(first) != 0) {
        modifiers |= symbolModifier(first); // "-" only separates
        token.remove_prefix(1);
        return true;
    }
    for (const WordModifier& word : kWordModifiers) {
        if (startsWithUpper(token, word.upperStart)) {
            modifiers |= word.bit;
            token.remove_prefix(std::min(word.wordLength, token.size()));
            return true;
        }
    }
    return false;
}

} // namespace

TokenValue evaluateToken(std::string_view token) {
    KeyCode modifiers = 0;
    while (takeModifier(token, modifiers)) {
    }

    // "KEY" is noise wherever it stands: KEYF5 and F5KEY are F5. Exact capitals only.
    std::string rest(token);
    if (const std::size_t key = rest.find("KEY"); key != std::string::npos)
        rest.erase(key, 3);

    if (startsWithUpper(rest, "WAIT")) {
        const std::size_t equals = rest.find('=');
        const long hundredths = equals == std::string::npos
                                    ? kDefaultWaitHundredths
                                    : leadingNumber(std::string_view(rest).substr(equals + 1));
        return TokenValue{0, true, std::min(hundredths, kLongestWaitHundredths)};
    }

    const std::string name = upperAscii(withoutTrailingBlanks(rest));
    const KeyCode code = findKeyName(name).value_or(0);
    return TokenValue{code | modifiers, false, 0};
}

} // namespace vn
