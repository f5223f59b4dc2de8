// Which key and modifiers type each character, chosen on layouts captured from an X server.
#include "CapturedLayouts.h"
#include "send/x11/LayoutKeys.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace vn::x11 {
namespace {

constexpr ModifierMask kMod5 = 0x80; // the third-level shift on both captured layouts

LayoutSnapshot parseLayout(const char* text) {
    LayoutSnapshot snapshot;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "locked") {
            words >> std::hex >> snapshot.locked;
        } else if (kind == "modifier") {
            LayoutModifier modifier;
            words >> std::hex >> modifier.mask >> std::dec >> modifier.keycode;
            snapshot.modifiers.push_back(modifier);
        } else if (kind == "key") {
            LayoutKey key;
            words >> std::dec >> key.keycode >> std::hex >> key.relevant;
            std::string word;
            while (words >> word && word != "|") {
                const std::size_t colon = word.find(':');
                key.rules.push_back({static_cast<ModifierMask>(std::stoul(word, nullptr, 16)),
                                     std::stoi(word.substr(colon + 1))});
            }
            Keysym symbol = 0;
            while (words >> std::hex >> symbol)
                key.symbols.push_back(symbol);
            snapshot.keys.push_back(key);
        }
    }
    return snapshot;
}

const LayoutKeys& usKeys() {
    static const LayoutKeys keys(parseLayout(testing_support::kUsLayout));
    return keys;
}

const LayoutKeys& germanKeys() {
    static const LayoutKeys keys(parseLayout(testing_support::kGermanLayout));
    return keys;
}

TEST(LayoutKeys, CapturedLayoutsAreRead) {
    const LayoutSnapshot us = parseLayout(testing_support::kUsLayout);
    EXPECT_GT(us.keys.size(), 200u);
    ASSERT_EQ(us.modifiers.size(), 2u);
    EXPECT_EQ(us.modifiers[0].mask, kShiftMask);
    EXPECT_EQ(us.modifiers[1].mask, kMod5);
}

TEST(LayoutKeys, EveryPrintableAsciiCharacterIsAVirtualKeyOnTheUsLayout) {
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        const std::optional<KeyCode> code = usKeys().keyCodeOf(c);
        ASSERT_TRUE(code.has_value()) << static_cast<char>(c);
        // The key the sender then presses is the key of the chosen stroke.
        const std::optional<Stroke> stroke = usKeys().strokeOf(c);
        ASSERT_TRUE(stroke.has_value());
        EXPECT_EQ(usKeys().keycodeOfVirtualKey(virtualKeyOf(*code)), stroke->keycode)
            << static_cast<char>(c);
        EXPECT_EQ((*code & kShiftBit) != 0, stroke->modifiers == kShiftMask)
            << static_cast<char>(c);
    }
}

struct KeyCase {
    const char* layout;
    char32_t character;
    std::optional<KeyCode> keyCode;
    std::optional<Stroke> stroke;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.layout << " U+" << std::hex << static_cast<unsigned>(c.character);
}

class LayoutKeyChoice : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LayoutKeyChoice, TakesThePlainestKeyThatTypesTheCharacter) {
    const KeyCase& c = GetParam();
    const LayoutKeys& keys = std::string(c.layout) == "us" ? usKeys() : germanKeys();
    EXPECT_EQ(keys.keyCodeOf(c.character), c.keyCode);
    EXPECT_EQ(keys.strokeOf(c.character), c.stroke);
}

constexpr KeyCode kShifted = kShiftBit;

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutKeyChoice,
    ::testing::Values(
        // The US map also lists "(" and ")" on keys of their own (187, 188) and "<" on the
        // "<>" key (94); Shift with 9, 0 and the comma key is what a keyboard has.
        KeyCase{"us", U'(', KeyCode{'9'} | kShifted, Stroke{18, kShiftMask}},
        KeyCase{"us", U')', KeyCode{'0'} | kShifted, Stroke{19, kShiftMask}},
        KeyCase{"us", U'<', KeyCode{0xBC} | kShifted, Stroke{59, kShiftMask}},
        KeyCase{"us", U'>', KeyCode{0xBE} | kShifted, Stroke{60, kShiftMask}},
        KeyCase{"us", U'|', KeyCode{0xDC} | kShifted, Stroke{51, kShiftMask}},
        KeyCase{"us", U'a', KeyCode{'A'}, Stroke{38, 0}},
        KeyCase{"us", U'A', KeyCode{'A'} | kShifted, Stroke{38, kShiftMask}},
        // The numeric pad's "*" would be plainer, but terminals may turn it into a sequence.
        KeyCase{"us", U'*', KeyCode{'8'} | kShifted, Stroke{17, kShiftMask}},
        KeyCase{"us", U'\n', KeyCode{13}, Stroke{36, 0}},
        KeyCase{"us", U'\t', KeyCode{9}, Stroke{23, 0}},
        // Only the "<>" key has it, on its fourth level: its own key, Shift and AltGr.
        KeyCase{"us", U'¦', std::nullopt, Stroke{94, kShiftMask | kMod5}},
        KeyCase{"us", U'é', std::nullopt, std::nullopt},
        KeyCase{"us", U'€', std::nullopt, std::nullopt},
        // German: Y and Z swapped, "ß" on the key that the backslash's virtual key names.
        KeyCase{"de", U'z', KeyCode{'Z'}, Stroke{29, 0}},
        KeyCase{"de", U'y', KeyCode{'Y'}, Stroke{52, 0}},
        KeyCase{"de", U'ß', KeyCode{0xDC}, Stroke{20, 0}},
        KeyCase{"de", U'(', KeyCode{'8'} | kShifted, Stroke{17, kShiftMask}},
        // AltGr levels and the "<>" key: typed with their own key, never through a binding.
        KeyCase{"de", U'@', std::nullopt, Stroke{24, kMod5}},
        KeyCase{"de", U'€', std::nullopt, Stroke{26, kMod5}},
        KeyCase{"de", U'<', std::nullopt, Stroke{94, 0}},
        KeyCase{"de", U'>', std::nullopt, Stroke{94, kShiftMask}},
        // A legacy Greek symbol (Shift + AltGr + Q) stands for its Unicode character.
        KeyCase{"de", U'Ω', std::nullopt, Stroke{24, kShiftMask | kMod5}},
        KeyCase{"de", U'é', std::nullopt, std::nullopt}));

TEST(LayoutKeys, VirtualKeysNameTheKeysThatCarryTheirSymbol) {
    EXPECT_EQ(usKeys().keycodeOfVirtualKey('A'), 38);
    EXPECT_EQ(usKeys().keycodeOfVirtualKey(16), 50); // Shift and its left twin
    EXPECT_EQ(usKeys().keycodeOfVirtualKey(160), 50);
    EXPECT_EQ(usKeys().keycodeOfVirtualKey(13), 36);
    EXPECT_EQ(usKeys().keycodeOfVirtualKey(0x6A), 63); // the pad's "*" still has its key
    EXPECT_EQ(usKeys().keycodeOfVirtualKey(1), 0);     // a mouse button
    EXPECT_EQ(germanKeys().keycodeOfVirtualKey('Z'), 29);
    // The German "-" sits where the US "/" does.
    EXPECT_EQ(germanKeys().keycodeOfVirtualKey(0xBD), 61);
}

TEST(LayoutKeys, ModifierKeysOfAStrokeComeShiftFirst) {
    EXPECT_EQ(usKeys().modifierKeycodes(kShiftMask | kMod5), (std::vector<int>{50, 92}));
    EXPECT_EQ(usKeys().modifierKeycodes(kMod5), (std::vector<int>{92}));
    EXPECT_TRUE(usKeys().modifierKeycodes(0).empty());
}

TEST(LayoutKeys, LockedModifiersCountForEveryPress) {
    // With the third level locked, the "<>" key types "|" bare and its fourth level with
    // Shift alone.
    LayoutSnapshot snapshot = parseLayout(testing_support::kUsLayout);
    snapshot.locked = kMod5;
    const LayoutKeys keys(snapshot);
    EXPECT_EQ(keys.strokeOf(U'¦'), (Stroke{94, kShiftMask}));
    // Caps Lock never counts: the sender switches it off while it types.
    snapshot.locked = kLockMask;
    EXPECT_EQ(LayoutKeys(snapshot).keyCodeOf(U'a'), KeyCode{'A'});
}

TEST(LayoutKeys, LevelsFollowTheKeyType) {
    LayoutKey key;
    key.relevant = kShiftMask | kLockMask | kMod5;
    key.rules = {{kShiftMask, 1}, {kLockMask, 1}, {kMod5, 2}, {kShiftMask | kMod5, 3}};
    key.symbols = {'q', 'Q', '@', 0x7D9};
    EXPECT_EQ(levelOf(key, 0), 0);
    EXPECT_EQ(levelOf(key, kShiftMask), 1);
    EXPECT_EQ(levelOf(key, kShiftMask | kLockMask), 0); // no rule: the first level
    EXPECT_EQ(levelOf(key, kMod5 | 0x10), 2);           // Num Lock is not looked at
    EXPECT_EQ(levelOf(key, kShiftMask | kMod5), 3);
}

TEST(LayoutKeys, AnEmptyLayoutHasNoKeys) {
    const LayoutKeys keys{LayoutSnapshot{}};
    EXPECT_EQ(keys.strokeOf(U'a'), std::nullopt);
    EXPECT_EQ(keys.keyCodeOf(U'a'), std::nullopt);
    EXPECT_EQ(keys.keycodeOfVirtualKey('A'), 0);
}

} // namespace
} // namespace vn::x11
