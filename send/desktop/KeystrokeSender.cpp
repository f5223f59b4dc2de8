/*
 * Turns push text into key events on a Desktop and reports how the send ended. sendEntry chooses a
 * direct send, which attaches input and gives the target the focus first, or a normal send. Both
 * kinds plan the text into steps and hand them to run. Before each step that is not a wait, run
 * checks that the guarded window is still the same window and has the focus, and it stops with
 * FocusLost otherwise. typeCharacters turns text into key presses, falls back to bound extra
 * characters, and wipes the secret material afterwards.
 */
#include "send/desktop/KeystrokeSender.h"

#include "send/desktop/CodePoints.h"
#include "send/desktop/SecretWipe.h"
#include "send/desktop/VirtualKeys.h"
#include "send/desktop/WindowMatching.h"
#include "send/language/TokenEvaluation.h"

#include <algorithm>
#include <vector>

namespace vn {
namespace {

SendReport noDesktop(std::string reason) {
    SendReport report;
    report.outcome = SendReport::Outcome::NoDesktop;
    report.message = std::move(reason);
    return report;
}

SendReport focusLost(bool anythingSent) {
    SendReport report;
    report.outcome = SendReport::Outcome::FocusLost;
    report.message = anythingSent
                         ? "Typing stopped because the target window lost the keyboard focus."
                         : "Nothing was typed because the target window did not get the "
                           "keyboard focus.";
    return report;
}

} // namespace

SendReport KeystrokeSender::sendEntry(WindowHandle target, std::string_view pushText, bool direct,
                                      NormalPacing pacing) {
    // A direct send needs a located target; a handle at or below kLastNonWindowHandle, or direct
    // false, goes the normal way.
    if (isLocatedWindow(target) && direct)
        return directSend(target, FocusMode::Give, pushText);
    return normalSend(pushText, pacing, target);
}

SendReport KeystrokeSender::directSend(WindowHandle target, FocusMode mode, std::string_view text) {
    if (std::string reason = m_desktop.unavailableReason(); !reason.empty())
        return noDesktop(std::move(reason));

    // Input is attached before the focus is set; after the run, it is detached first and only then
    // is the focus restored.
    const bool attached = m_desktop.attachInput(target);
    WindowHandle previousFocus = 0;
    if (mode != FocusMode::Leave)
        previousFocus = m_desktop.setFocus(target);

    SendPlan plan = planDirectSend(text);
    // In Leave mode the focus is not taken, so there is no guard and the keys go wherever the
    // focus is.
    const WindowHandle guard =
        mode != FocusMode::Leave && isLocatedWindow(target) ? target : WindowHandle{0};
    SendReport report = run(plan, guard);
    // The plan holds the typed text, so it is wiped whatever the outcome, including a lost focus.
    wipeSecret(plan);

    if (attached)
        m_desktop.detachInput(target);
    // The focus is restored only when a previous one was known, since 0 means there was none.
    if (mode == FocusMode::GiveAndRestore && previousFocus != 0)
        m_desktop.setFocus(previousFocus);
    return report;
}

SendReport KeystrokeSender::normalSend(std::string_view text, NormalPacing pacing,
                                       WindowHandle target) {
    if (std::string reason = m_desktop.unavailableReason(); !reason.empty())
        return noDesktop(std::move(reason));
    SendPlan plan = planNormalSend(text, pacing);
    SendReport report = run(plan, isLocatedWindow(target) ? target : WindowHandle{0});
    wipeSecret(plan);
    return report;
}

bool KeystrokeSender::stillTheTarget(WindowHandle guard, std::optional<std::uint64_t> identity) {
    // A window that closed may leave its handle to a new one, which the focus check alone
    // would take for the target.
    if (!identity || m_desktop.windowIdentity(guard) != identity || !m_desktop.focusIsIn(guard))
        return false;
    // With no title pattern, the identity and focus checks decide alone.
    if (m_titlePattern.empty())
        return true;
    const std::optional<std::string> title = m_desktop.windowTitle(guard);
    return title && titleMatchesPattern(m_titlePattern, *title);
}

SendReport KeystrokeSender::run(SendPlan& plan, WindowHandle guard) {
    std::size_t skipped = 0;
    bool anythingSent = false;
    // The identity is read once at the start, and a later window under the same handle answers a
    // different one. When the target is already gone, the identity is empty and every check fails,
    // so nothing is sent.
    const std::optional<std::uint64_t> identity =
        guard != 0 ? m_desktop.windowIdentity(guard) : std::nullopt;
    for (const SendStep& step : plan) {
        // Waits skip the check, but the check before the next key catches any change made during a
        // wait.
        if (step.kind != SendStep::Kind::Wait && guard != 0 && !stillTheTarget(guard, identity)) {
            m_desktop.flush();
            return focusLost(anythingSent);
        }
        switch (step.kind) {
        case SendStep::Kind::Type:
            skipped += typeCharacters(step.text);
            break;
        case SendStep::Kind::Press:
            // A repeat of 0 or less still presses the key once.
            for (int i = 0; i < std::max(1, step.repeat); ++i)
                pressKey(step.key);
            break;
        case SendStep::Kind::Wait:
            wait(step.hundredths);
            break;
        }
        // Only Type and Press steps count as sent, so a stop after waits alone reports that
        // nothing was typed.
        anythingSent = anythingSent || step.kind != SendStep::Kind::Wait;
    }
    m_desktop.flush();

    SendReport report;
    if (skipped > 0) {
        report.outcome = SendReport::Outcome::CharactersSkipped;
        report.skippedCharacters = skipped;
        // For example, 3 skipped characters give "3 characters were left out: …"; with none
        // skipped, the default report is returned.
        report.message = std::to_string(skipped) +
                         (skipped == 1 ? " character was" : " characters were") +
                         " left out: the keyboard cannot type them.";
    }
    return report;
}

std::size_t KeystrokeSender::typeCharacters(std::string_view text) {
    if (text.empty())
        return 0;
    std::u32string characters = decodeUtf8(text);

    // Letters must come out in the case written, whatever the Caps Lock state.
    const bool capsWasOn = m_desktop.capsLockOn();
    // One press turns Caps Lock off, and the matching press at the end turns it back on.
    if (capsWasOn)
        pressKey(vk::kCapital);

    std::vector<std::optional<KeyCode>> codes;
    codes.reserve(characters.size());
    std::u32string extras;
    // All key codes are looked up first so that the missing characters can be bound together in
    // one call, each distinct one once; for example, "aéé" binds é a single time.
    for (char32_t c : characters) {
        codes.push_back(m_desktop.keyCodeOf(c));
        if (!codes.back() && extras.find(c) == std::u32string::npos)
            extras.push_back(c);
    }
    std::unique_ptr<ExtraCharacters> bound;
    if (!extras.empty())
        bound = m_desktop.bindExtraCharacters(extras);

    std::size_t skipped = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A character with neither a key nor a binding that types it is counted as skipped.
        if (codes[i])
            pressKey(*codes[i]);
        else if (!bound || !bound->type(characters[i]))
            ++skipped;
    }
    // The key codes say which keys typed the secret; they go too.
    sodium_memzero(codes.data(), codes.size() * sizeof(codes[0]));
    bound.reset(); // gives the spare keys back before Caps Lock returns
    wipeSecret(characters);
    wipeSecret(extras);

    if (capsWasOn)
        pressKey(vk::kCapital);
    return skipped;
}

void KeystrokeSender::pressKey(KeyCode code) {
    // Modifiers go down before the key and come up after it, in kModifierKeys order both times.
    for (const ModifierKey& modifier : kModifierKeys) {
        if ((code & modifier.bit) != 0)
            m_desktop.keyDown(modifier.virtualKey);
    }
    const std::uint8_t key = virtualKeyOf(code);
    m_desktop.keyDown(key);
    m_desktop.keyUp(key);
    for (const ModifierKey& modifier : kModifierKeys) {
        if ((code & modifier.bit) != 0)
            m_desktop.keyUp(modifier.virtualKey);
    }
}

void KeystrokeSender::wait(long hundredths) {
    m_desktop.flush();
    // Input to this program is held back while a send waits: never longer than a wait token
    // may ask for, whatever a setting or a plan says.
    m_clock.wait(std::clamp(hundredths, 0L, kLongestWaitHundredths));
}

} // namespace vn
