#pragma once

#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"
#include "send/language/SendPlanning.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vn {

// What the direct send does with the keyboard focus.
enum class FocusMode {
    Leave = 0,          // keys go wherever the focus is
    Give = 1,           // the target gets the focus (what the send engine uses)
    GiveAndRestore = 2, // ... and the window that had it gets it back afterwards
};

struct SendReport {
    enum class Outcome {
        Sent,              // every key went out
        NoDesktop,         // nothing typed: keys cannot be sent in this session
        FocusLost,         // stopped: the target did not have the focus (or lost it)
        CharactersSkipped, // sent, but characters the keyboard cannot produce were left out
    };
    Outcome outcome = Outcome::Sent;
    std::size_t skippedCharacters = 0;
    std::string message; // for the person; empty when everything was sent

    bool complete() const { return outcome == Outcome::Sent; }
};

// Turns push texts into key events on a desktop: the direct and the normal send, the character
// path and the key path, with every pause through the clock so that windows stay responsive.
//
// When the keys are meant for a located window, the sender makes sure before every key and
// every group of characters that the keyboard focus is in that window and stops otherwise, so
// that a password never lands in a window the person happened to switch to. It also stops when
// that window has gone (even if a new one got its handle) or its title no longer fits the
// entry's pattern.
class KeystrokeSender {
public:
    KeystrokeSender(Desktop& desktop, Clock& clock) : m_desktop(desktop), m_clock(clock) {}

    // The located target must keep a title that fits this window pattern while keys go to it;
    // empty: any title.
    void requireTitle(std::string pattern) { m_titlePattern = std::move(pattern); }

    // Sends one queued entry: the direct send (focus given to the target) when the target is a
    // located window and `direct` is set, else the normal send paced by `pacing`.
    SendReport sendEntry(WindowHandle target, std::string_view pushText, bool direct,
                         NormalPacing pacing);

    SendReport directSend(WindowHandle target, FocusMode mode, std::string_view text);
    // Types into whatever has the focus; when `target` is a located window, only while it does.
    SendReport normalSend(std::string_view text, NormalPacing pacing, WindowHandle target = 0);

    // The character path: each character with the key and Shift state the layout gives it,
    // Caps Lock switched off for the string and back on afterwards. Answers how many
    // characters could not be typed at all.
    std::size_t typeCharacters(std::string_view text);
    // The key path: modifiers down (Shift, Ctrl, Alt, Win), the key down and up, the modifiers
    // up in the same order.
    void pressKey(KeyCode code);
    void wait(long hundredths);

private:
    SendReport run(SendPlan& plan, WindowHandle guard);
    bool stillTheTarget(WindowHandle guard, std::optional<std::uint64_t> identity);

    Desktop& m_desktop;
    Clock& m_clock;
    std::string m_titlePattern;
};

} // namespace vn
