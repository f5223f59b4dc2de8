/*
 * Holds the fixed tables and text helpers behind the wizard's pages. These include the
 * account-type and send choices with look-ups by letter, and the modifier, key and preset lists
 * used to build send text. Further helpers add bracketed tokens to send text, offer an address
 * from the clipboard or window titles, and match window titles against wildcard patterns. Every
 * table is a function-local static built on first call, so the references and pointers handed out
 * stay valid for the program's life.
 */
#include "vault/wizard/WizardChoices.h"

#include "framework/runtime/Utf8.h"
#include "send/desktop/WindowMatching.h"

#include <algorithm>

namespace vn {
namespace {

using Page = WizardPage;

// The search is a plain case-sensitive substring search, so callers pass text already upper-cased.
bool containsAny(std::string_view upper, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [upper](std::string_view word) {
        return upper.find(word) != std::string_view::npos;
    });
}

// For example, "Example.com login" upper-cases to contain ".COM" and so counts as an address.
bool looksLikeAddress(std::string_view text) {
    return containsAny(toUpperAscii(text), {"HTTP", "WWW", ".COM"});
}

// The length of the UTF-8 sequence that starts at text[at].
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    // The lead byte counts as one, and each following 10xxxxxx continuation byte adds one. For
    // example, C3 A9 gives 2. A sequence cut short by the end of the text gives fewer, but never
    // 0.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end - at;
}

bool matchFrom(std::string_view pattern, std::string_view text) {
    // Iterative matching with one remembered star: linear enough for titles, never recursive.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (t < text.size()) {
        // The star first matches nothing; resumeAt records where in the text its run begins.
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            // "?" consumes one whole UTF-8 sequence, while literal characters below are compared
            // byte by byte.
            t += sequenceLength(text, t);
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            // On a mismatch after a star, the star takes one more character and the rest of the
            // pattern is retried. For pattern "A*C" against "ABC": "C" fails on "B", resumeAt
            // moves to 2, and "C" then matches, so the result is true.
            p = starAt + 1;
            resumeAt += sequenceLength(text, resumeAt);
            t = resumeAt;
        } else {
            // A mismatch with no earlier star fails at once.
            return false;
        }
    }
    // Stars left at the pattern's end match the empty rest of the text.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string cut(std::string_view text, std::size_t width) {
    // This returns an owned copy of the view cutUtf8 gives back.
    return std::string(cutUtf8(text, width));
}

} // namespace

std::string_view wizardPageName(WizardPage page) {
    switch (page) {
    case Page::Introduction:
        return "Introduction";
    case Page::Description:
        return "Description";
    case Page::Password:
        return "Password";
    case Page::Url:
        return "URL";
    case Page::Target:
        return "Target";
    case Page::Interaction:
        return "Interaction";
    case Page::Send:
        return "Send";
    case Page::Other:
        return "Other";
    }
    // A value outside the enum gets an empty name.
    return {};
}

const std::vector<AccountTypeChoice>& accountTypeChoices() {
    // Types A and B show all seven send-related pages. B differs from A in monitor 1 and a
    // 3-second wait. C and D skip Target, Interaction and Send and end on Other.
    static const std::vector<AccountTypeChoice> kChoices = {
        {'A',
         "Store password information that will be sent when you ask it to be",
         {Page::Introduction, Page::Description, Page::Password, Page::Url, Page::Target,
          Page::Interaction, Page::Send},
         0,
         1,
         "New Password Account - Store/Manual Send"},
        {'B',
         "Store password information that will be sent automatically",
         {Page::Introduction, Page::Description, Page::Password, Page::Url, Page::Target,
          Page::Interaction, Page::Send},
         1,
         3,
         "New Password Account - Store/Automatic Send"},
        {'C',
         "Just store information",
         {Page::Introduction, Page::Description, Page::Password, Page::Url, Page::Other},
         0,
         1,
         "New Password Account - Store Password"},
        {'D',
         "Store other information",
         {Page::Introduction, Page::Description, Page::Other},
         0,
         1,
         "New Password Account - Store General"},
    };
    return kChoices;
}

const AccountTypeChoice* accountTypeChoice(char value) {
    for (const AccountTypeChoice& choice : accountTypeChoices()) {
        if (choice.value == value)
            return &choice;
    }
    // An unknown letter, such as 'E', gives null.
    return nullptr;
}

std::string_view wizardTitle(char accountType) {
    const AccountTypeChoice* choice = accountTypeChoice(accountType);
    // For example, 'B' gives "New Password Account - Store/Automatic Send", and any letter not in
    // the table gives kPlainWizardTitle.
    return choice != nullptr ? choice->title : kPlainWizardTitle;
}

const std::vector<SendChoice>& sendChoices() {
    static const std::vector<SendChoice> kChoices = {
        {'A', "Password", "[password][enter]"},
        {'B', "Name and Password", "[name][tab][password][enter]"},
        {'C', "Name", "[name][tab]"},
        {'D', "Other", std::nullopt},
    };
    return kChoices;
}

const SendChoice* sendChoice(char value) {
    for (const SendChoice& choice : sendChoices()) {
        if (choice.value == value)
            return &choice;
    }
    return nullptr;
}

const std::vector<std::string>& modifierChoices() {
    // The blank first entry means no modifier; withKeyPress then writes no "-".
    static const std::vector<std::string> kModifiers = {"",        "Ctrl",      "Alt",     "Shift",
                                                        "CtrlAlt", "CtrlShift", "AltShift"};
    return kModifiers;
}

const std::vector<std::string>& keyChoices() {
    // The list is built once: 26 letters, 6 named keys, F1 to F12, then 12 more names, 56 entries
    // in all.
    static const std::vector<std::string> kKeys = [] {
        std::vector<std::string> keys;
        for (char letter = 'a'; letter <= 'z'; ++letter)
            keys.emplace_back(1, letter);
        for (const char* name : {"BS", "DELETE", "DOWN", "END", "ENTER", "ESC"})
            keys.emplace_back(name);
        for (int f = 1; f <= 12; ++f)
            keys.push_back("F" + std::to_string(f));
        for (const char* name : {"HOME", "INSERT", "LEFT", "PGDN", "PGUP", "PLUS", "PRINT", "RIGHT",
                                 "SLASH", "SPACE", "TAB", "UP"})
            keys.emplace_back(name);
        return keys;
    }();
    return kKeys;
}

const std::vector<std::string>& presetChoices() {
    static const std::vector<std::string> kPresets = {"NAME",     "PASSWORD",    "URL",
                                                      "CATEGORY", "DESCRIPTION", "CUSTOM1",
                                                      "CUSTOM2",  "CUSTOM3",     "NOTES"};
    return kPresets;
}

std::string withKeyPress(std::string_view sendText, std::string_view modifier,
                         std::string_view key) {
    const std::string_view plainModifier = withoutTrailingBlanks(modifier);
    std::string token = "[";
    if (!plainModifier.empty()) {
        token += plainModifier;
        token += '-';
    }
    token += withoutTrailingBlanks(key);
    token += ']';
    // For example, send text "[name] " with modifier "Ctrl" and key "c" becomes "[name][Ctrl-c]".
    // The whole result is cut to kSendTextWidth.
    return cut(std::string(withoutTrailingBlanks(sendText)) + token, kSendTextWidth);
}

std::string withPreset(std::string_view sendText, std::string_view preset) {
    return cut(std::string(withoutTrailingBlanks(sendText)) + "[" +
                   std::string(withoutTrailingBlanks(preset)) + "]",
               kSendTextWidth);
}

// The clipboard's text is only a fallback. The first window title that looks like an address wins
// outright and is taken without trimming its left side.
std::string wizardOfferedUrl(std::string_view clipboardText,
                             const std::vector<std::string>& windowTitles) {
    std::string url;
    if (looksLikeAddress(clipboardText))
        url = cut(trimLeft(clipboardText), kUrlWidth);
    for (const std::string& title : windowTitles) {
        if (looksLikeAddress(title))
            return cut(title, kUrlWidth);
    }
    return url;
}

bool contentsQuestionFits(std::string_view windowTitle) {
    const std::string upper = toUpperAscii(trim(windowTitle));
    // For example, a blank title or "Windows Explorer" gives false.
    return !upper.empty() && !containsAny(upper, {"EXPLORER", "NETSCAPE"});
}

bool wildcardTitleMatch(std::string_view pattern, std::string_view title) {
    // Both sides are upper-cased and stripped of trailing blanks first, so "*notepad" matches
    // "Untitled - Notepad  ".
    return matchFrom(upperForMatching(withoutTrailingBlanks(pattern)),
                     upperForMatching(withoutTrailingBlanks(title)));
}

std::string capturedTargetTitle(std::string_view title) {
    // The title is cut first and trailing blanks are removed afterwards, so the result can be
    // shorter than kTargetTitleWidth.
    return std::string(withoutTrailingBlanks(cutUtf8(title, kTargetTitleWidth)));
}

std::string targetLine(std::string_view title) {
    // The title follows two spaces after the colon.
    return "Target:  " + capturedTargetTitle(title);
}

} // namespace vn
