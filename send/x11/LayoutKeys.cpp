#include "send/x11/LayoutKeys.h"

#include <bit>
#include <tuple>

namespace vn::x11 {
namespace {

// One way to press a key: which of the snapshot's modifiers are held, and what comes out.
struct Press {
    int keycode;
    unsigned held;     // bit i: snapshot.modifiers[i] is held
    ModifierMask mask; // the modifiers those keys set
    Keysym symbol;
};

std::vector<Press> everyPress(const LayoutSnapshot& snapshot) {
    const unsigned combinations = 1u << snapshot.modifiers.size();
    std::vector<Press> presses;
    for (const LayoutKey& key : snapshot.keys) {
        for (unsigned held = 0; held < combinations; ++held) {
            ModifierMask mask = 0;
            for (std::size_t i = 0; i < snapshot.modifiers.size(); ++i) {
                if ((held & (1u << i)) != 0)
                    mask |= snapshot.modifiers[i].mask;
            }
            const int level = levelOf(key, mask | (snapshot.locked & ~kLockMask));
            if (level < 0 || static_cast<std::size_t>(level) >= key.symbols.size())
                continue;
            const Keysym symbol = key.symbols[static_cast<std::size_t>(level)];
            if (symbol != kNoSymbol)
                presses.push_back({key.keycode, held, mask, symbol});
        }
    }
    return presses;
}

// Fewer modifiers first; with as many, the ones listed first (Shift) first; then the key code.
auto plainness(const Press& press) {
    return std::make_tuple(std::popcount(press.held), press.held, press.keycode);
}

} // namespace

int levelOf(const LayoutKey& key, ModifierMask inEffect) {
    const ModifierMask looked = inEffect & key.relevant;
    for (const LevelRule& rule : key.rules) {
        if (rule.modifiers == looked)
            return rule.level;
    }
    return 0;
}

LayoutKeys::LayoutKeys(const LayoutSnapshot& snapshot) : m_modifiers(snapshot.modifiers) {
    const std::vector<Press> presses = everyPress(snapshot);

    // The virtual keys first: which keys they name decides which presses count as plain.
    std::unordered_map<Keysym, std::vector<std::uint8_t>> virtualKeysOf;
    for (int virtualKey = 1; virtualKey < 256; ++virtualKey) {
        const Keysym symbol = keysymOfVirtualKey(static_cast<std::uint8_t>(virtualKey));
        if (symbol != kNoSymbol)
            virtualKeysOf[symbol].push_back(static_cast<std::uint8_t>(virtualKey));
    }
    std::unordered_map<Keysym, const Press*> plainestOf;
    for (const Press& press : presses) {
        if (!virtualKeysOf.contains(press.symbol))
            continue;
        auto [it, added] = plainestOf.try_emplace(press.symbol, &press);
        if (!added && plainness(press) < plainness(*it->second))
            it->second = &press;
    }
    // Twins (the left and right Shift codes beside the generic one) all name the same key.
    for (const auto& [symbol, press] : plainestOf) {
        for (const std::uint8_t virtualKey : virtualKeysOf[symbol]) {
            m_virtualKeycodes[virtualKey] = press->keycode;
            auto [it, added] = m_virtualKeyOfKeycode.try_emplace(press->keycode, virtualKey);
            if (!added && virtualKey < it->second)
                it->second = virtualKey;
        }
    }

    std::unordered_map<char32_t, const Press*> best;
    for (const Press& press : presses) {
        const char32_t character = characterOfKeysym(press.symbol);
        if (character == 0)
            continue;
        auto rank = [this](const Press& p) {
            return std::tuple_cat(std::make_tuple(!m_virtualKeyOfKeycode.contains(p.keycode)),
                                  plainness(p));
        };
        auto [it, added] = best.try_emplace(character, &press);
        if (!added && rank(press) < rank(*it->second))
            it->second = &press;
    }
    for (const auto& [character, press] : best)
        m_strokes.emplace(character, Stroke{press->keycode, press->mask});
}

std::optional<Stroke> LayoutKeys::strokeOf(char32_t character) const {
    // A new line is typed with the Return key.
    const auto it = m_strokes.find(character == U'\n' ? U'\r' : character);
    if (it == m_strokes.end())
        return std::nullopt;
    return it->second;
}

std::optional<KeyCode> LayoutKeys::keyCodeOf(char32_t character) const {
    const std::optional<Stroke> stroke = strokeOf(character);
    if (!stroke || (stroke->modifiers & ~kShiftMask) != 0)
        return std::nullopt;
    const auto named = m_virtualKeyOfKeycode.find(stroke->keycode);
    if (named == m_virtualKeyOfKeycode.end())
        return std::nullopt;
    return KeyCode{named->second} | (stroke->modifiers != 0 ? kShiftBit : 0);
}

std::vector<int> LayoutKeys::modifierKeycodes(ModifierMask modifiers) const {
    std::vector<int> keycodes;
    for (const LayoutModifier& modifier : m_modifiers) {
        if ((modifiers & modifier.mask) != 0)
            keycodes.push_back(modifier.keycode);
    }
    return keycodes;
}

} // namespace vn::x11
