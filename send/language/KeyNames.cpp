/*
 * Builds the key-name table once, on first use, along with a lookup index over it. keyNames hands
 * out the list in build order, and findKeyName looks a name up by exact equality. The index keys
 * are views into the table's strings, which stay valid because the table is a static that is never
 * changed.
 */
#include "send/language/KeyNames.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace vn {
namespace {

std::vector<KeyName> buildKeyNames() {
    std::vector<KeyName> names;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        names.push_back({std::string(1, letter), static_cast<KeyCode>(letter), true});
    for (char digit = '0'; digit <= '9'; ++digit)
        names.push_back({std::string(1, digit), static_cast<KeyCode>(digit), false});
    // F1 to F12 get the codes 112 to 123, i.e. 111 + n.
    for (KeyCode n = 1; n <= 12; ++n)
        names.push_back({"F" + std::to_string(n), 111 + n, true});
    // PAD0 to PAD9 get the codes 96 to 105.
    for (KeyCode n = 0; n <= 9; ++n)
        names.push_back({"PAD" + std::to_string(n), 96 + n, false});

    struct Named {
        const char* name;
        KeyCode code;
        bool wizard;
    };
    // Aliases share a code, such as CAPS and CAPSLOCK at 20. Entries are appended in this order
    // after the letters, digits, F keys and pad keys.
    static constexpr Named kOthers[] = {
        {"AST", 106, false},        {"PLUS", 107, true},      {"MINUS", 109, false},
        {"DECIMAL", 110, false},    {"SLASH", 111, true},     {"BS", 8, true},
        {"TAB", 9, true},           {"ENTER", 13, true},      {"PAUSE", 19, false},
        {"CAPSLOCK", 20, false},    {"CAPS", 20, false},      {"ESC", 27, true},
        {"SPACE", 32, true},        {"PGUP", 33, true},       {"PGDN", 34, true},
        {"END", 35, true},          {"HOME", 36, true},       {"LEFT", 37, true},
        {"UP", 38, true},           {"RIGHT", 39, true},      {"DOWN", 40, true},
        {"PRINT", 44, true},        {"INSERT", 45, true},     {"DELETE", 46, true},
        {"MOUSE", 1, false},        {"MOUSELEFT", 1, false},  {"MOUSERIGHT", 2, false},
        {"MOUSECENTER", 3, false},  {"MOUSELEFT2", 5, false}, {"MOUSERIGHT2", 6, false},
        {"MOUSECENTER2", 7, false},
    };
    for (const Named& other : kOthers)
        names.push_back({other.name, other.code, other.wizard});
    return names;
}

const std::vector<KeyName>& table() {
    static const std::vector<KeyName> names = buildKeyNames();
    return names;
}

const std::unordered_map<std::string_view, KeyCode>& index() {
    static const auto byName = [] {
        std::unordered_map<std::string_view, KeyCode> map;
        for (const KeyName& entry : table())
            map.emplace(entry.name, entry.code); // first entry of a name wins
        return map;
    }();
    return byName;
}

// Only Shift, Ctrl and Alt have a spelling; kWinBit has no entry here.
constexpr std::array<ModifierSyntax, 3> kModifierSyntax{{
    {kShiftBit, '+', "Shift"},
    {kCtrlBit, '^', "Ctrl"},
    {kAltBit, '%', "Alt"},
}};

} // namespace

std::span<const KeyName> keyNames() {
    return table();
}

// The caller must upper-case the name first: "enter" finds nothing, while "ENTER" gives 13.
std::optional<KeyCode> findKeyName(std::string_view upperName) {
    const auto& byName = index();
    const auto found = byName.find(upperName);
    if (found == byName.end())
        return std::nullopt;
    return found->second;
}

std::span<const ModifierSyntax> modifierSyntax() {
    return kModifierSyntax;
}

} // namespace vn
