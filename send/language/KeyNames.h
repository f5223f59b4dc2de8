#pragma once

#include "send/language/KeyCode.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vn {

// One name of the key language, as written between brackets in a send text.
struct KeyName {
    std::string name;     // upper case
    KeyCode code;         // virtual-key code, no modifier bits
    bool offeredByWizard; // listed by the new-account wizard (letters in lower case there)
};

// Every key name in the order users read them in the key list. Aliases ("CAPS" and
// "CAPSLOCK", "MOUSE" and "MOUSELEFT") are separate entries with the same code.
std::span<const KeyName> keyNames();

// The code of an upper-case name, compared for equality; nothing for an unknown name.
std::optional<KeyCode> findKeyName(std::string_view upperName);

// How a modifier is written in a token: a one-character prefix or a word.
struct ModifierSyntax {
    KeyCode bit;
    char symbol;           // "+", "^" or "%"
    std::string_view word; // "Shift", "Ctrl" or "Alt"
};

// The modifiers a send text can name. The Windows key has no spelling in the language.
std::span<const ModifierSyntax> modifierSyntax();

} // namespace vn
