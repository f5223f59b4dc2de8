// Characters per second that the send engine's character path types into a real window (the
// end-to-end target window, a Qt program of its own), side by side in one run with raw XTest
// events for the same characters, and how many characters were lost or came out of place.
// The text holds every printable ASCII character and some that a US keyboard lacks.
//
//   bash scripts/with-display.sh build/bench/typing_bench
//
// Needs an X display with a window manager and the target program (build/tests/e2e/
// vn_e2e_target, or the program VN_E2E_TARGET names).
#include "framework/seams/Clock.h"
#include "send/desktop/CodePoints.h"
#include "send/desktop/KeystrokeSender.h"
#include "send/desktop/WindowLocator.h"
#include "send/x11/SystemDesktop.h"
#include "send/x11/X11Keysyms.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: the Xlib headers define macros (None, Bool, Status) that break the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

using namespace vn;
using Clock_ = std::chrono::steady_clock;

// A push holds at most 255 characters: the engine types the text as pushes of this many.
constexpr std::size_t kPushLength = 250;
constexpr std::size_t kPushes = 8;

std::u32string benchText() {
    std::u32string pattern;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        pattern.push_back(c);
    pattern += U" é ß € ✓ ÿ ";
    std::u32string text;
    while (text.size() < kPushLength * kPushes)
        text += pattern;
    text.resize(kPushLength * kPushes);
    return text;
}

std::string targetProgram() {
    if (const char* named = std::getenv("VN_E2E_TARGET"))
        return named;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path() / ".." / "tests" / "e2e" / "vn_e2e_target").string();
}

// The end-to-end target window: records every key it receives into a file.
class TargetWindow {
public:
    static constexpr const char* kTitle = "Typing Bench Target";

    TargetWindow() : m_record(std::filesystem::temp_directory_path() / "vn_typing_bench_keys") {
        std::filesystem::remove(m_record);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        const std::string program = targetProgram();
        const std::string record = m_record.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(kTitle),
                        const_cast<char*>(record.c_str()), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            m_pid = 0;
    }

    ~TargetWindow() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        std::filesystem::remove(m_record);
    }

    bool started() const { return m_pid > 0; }

    // Every character the window has recorded so far.
    std::u32string received() const {
        std::ifstream file(m_record);
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("keys:", 0) == 0)
                return decodeUtf8(std::string_view(line).substr(5));
        }
        return {};
    }

    // Waits until `count` characters more than `before` have come, or nothing more comes for
    // twenty seconds (a target busy with a burst writes its record only after it); answers when
    // the last of them was seen.
    Clock_::time_point awaitCharacters(std::size_t before, std::size_t count) const {
        std::size_t seen = 0;
        Clock_::time_point lastChange = Clock_::now();
        while (Clock_::now() - lastChange < std::chrono::seconds(20)) {
            const std::size_t now = received().size();
            if (now != seen) {
                seen = now;
                lastChange = Clock_::now();
            }
            if (seen >= before + count)
                break;
            // Seldom enough to leave the CPU to the target.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lastChange;
    }

private:
    std::filesystem::path m_record;
    pid_t m_pid = 0;
};

// The characters of `expected` that did not arrive, and those that arrived in other places
// (extra or out of order): both through the longest common subsequence.
struct Accuracy {
    std::size_t lost = 0;
    std::size_t outOfPlace = 0;
};

Accuracy compare(const std::u32string& expected, const std::u32string& received) {
    std::vector<std::size_t> row(received.size() + 1, 0);
    for (const char32_t e : expected) {
        std::size_t diagonal = 0;
        for (std::size_t j = 1; j <= received.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = e == received[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    const std::size_t common = row.back();
    return {expected.size() - common, received.size() - common};
}

// Types with XTest alone: each character on the first key that has it (Shift for the second
// level), characters the map lacks on spare keys bound for the whole text beforehand and
// given back once everything has arrived. The least any typist can do.
class RawTypist {
public:
    RawTypist() : m_display(XOpenDisplay(nullptr)) {}
    ~RawTypist() {
        restore();
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }

    bool open() const { return m_display != nullptr; }

    void type(const std::u32string& text) {
        // Take in the notices of earlier map changes, so that the key lookups below are current.
        XSync(m_display, False);
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MappingNotify)
                XRefreshKeyboardMapping(&event.xmapping);
        }
        const ::KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
        for (const char32_t c : text) {
            const auto [keycode, shifted] = keyOf(c);
            if (keycode == 0)
                continue;
            if (shifted)
                XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
            XTestFakeKeyEvent(m_display, keycode, True, CurrentTime);
            XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);
            if (shifted)
                XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        }
        XFlush(m_display);
    }

    void restore() {
        for (const auto& [c, keycode] : m_bound) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(m_display, keycode, m_perKeycode < 2 ? 1 : 2, none, 1);
        }
        if (!m_bound.empty())
            XSync(m_display, False);
        m_bound.clear();
    }

private:
    std::pair<::KeyCode, bool> keyOf(char32_t c) {
        const KeySym keysym = x11::keysymForBinding(c);
        if (keysym == NoSymbol)
            return {0, false};
        if (const ::KeyCode keycode = XKeysymToKeycode(m_display, keysym); keycode != 0)
            return {keycode, XkbKeycodeToKeysym(m_display, keycode, 0, 0) != keysym};
        for (const auto& [bound, keycode] : m_bound) {
            if (bound == c)
                return {keycode, false};
        }
        const ::KeyCode spare = spareKeycode();
        if (spare == 0)
            return {0, false};
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(m_display, spare, m_perKeycode < 2 ? 1 : 2, both, 1);
        XSync(m_display, False);
        m_bound.emplace_back(c, spare);
        return {spare, false};
    }

    ::KeyCode spareKeycode() {
        int min = 0;
        int max = 0;
        XDisplayKeycodes(m_display, &min, &max);
        KeySym* map = XGetKeyboardMapping(m_display, static_cast<::KeyCode>(min), max - min + 1,
                                          &m_perKeycode);
        ::KeyCode found = 0;
        for (int keycode = max; keycode >= min && found == 0 && map != nullptr; --keycode) {
            const KeySym* row = map + (keycode - min) * m_perKeycode;
            if (std::all_of(row, row + m_perKeycode, [](KeySym s) { return s == NoSymbol; }))
                found = static_cast<::KeyCode>(keycode);
        }
        if (map != nullptr)
            XFree(map);
        return found;
    }

    Display* m_display;
    int m_perKeycode = 2;
    std::vector<std::pair<char32_t, ::KeyCode>> m_bound;
};

double seconds(Clock_::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_TypingIntoARealWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    TargetWindow target;
    SystemClock clock;
    std::unique_ptr<Desktop> desktop = openSystemDesktop(clock);
    RawTypist raw;
    if (!target.started() || !desktop->unavailableReason().empty() || !raw.open()) {
        state.SkipWithError("the target window or the X display is not there");
        return;
    }
    WindowHandle window = 0;
    for (int i = 0; i < 100 && !isLocatedWindow(window); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = findWindow(*desktop, TargetWindow::kTitle, "");
    }
    if (!isLocatedWindow(window) || !desktop->activate(window, Activation::Raise)) {
        state.SkipWithError("the target window did not come up");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const std::u32string text = benchText();
    std::vector<std::string> pushes;
    for (std::size_t at = 0; at < text.size(); at += kPushLength) {
        std::string push;
        for (const char32_t c : text.substr(at, kPushLength))
            push += encodeUtf8(c);
        pushes.push_back(push);
    }

    double engineSeconds = 0;
    double rawSeconds = 0;
    Accuracy engineAccuracy;
    Accuracy rawAccuracy;
    KeystrokeSender sender(*desktop, clock);
    for (auto _ : state) {
        std::size_t before = target.received().size();
        auto start = Clock_::now();
        std::size_t skipped = 0;
        for (const std::string& push : pushes)
            skipped += sender.typeCharacters(push);
        desktop->flush();
        auto end = target.awaitCharacters(before, text.size());
        const double engine = seconds(end - start);
        std::u32string got = target.received();
        Accuracy a = compare(text, got.substr(std::min(before, got.size())));
        engineAccuracy.lost += a.lost;
        engineAccuracy.outOfPlace += a.outOfPlace;
        if (skipped != 0)
            state.SkipWithError("the engine could not type every character");

        before = got.size();
        start = Clock_::now();
        raw.type(text);
        end = target.awaitCharacters(before, text.size());
        const double rawTime = seconds(end - start);
        raw.restore();
        got = target.received();
        a = compare(text, got.substr(std::min(before, got.size())));
        rawAccuracy.lost += a.lost;
        rawAccuracy.outOfPlace += a.outOfPlace;

        state.SetIterationTime(engine);
        engineSeconds += engine;
        rawSeconds += rawTime;
    }
    const double characters = static_cast<double>(text.size() * state.iterations());
    state.counters["engine_chars_per_s"] = characters / engineSeconds;
    state.counters["raw_xtest_chars_per_s"] = characters / rawSeconds;
    state.counters["engine_vs_raw"] = rawSeconds / engineSeconds;
    state.counters["engine_lost"] = static_cast<double>(engineAccuracy.lost);
    state.counters["engine_out_of_place"] = static_cast<double>(engineAccuracy.outOfPlace);
    state.counters["raw_lost"] = static_cast<double>(rawAccuracy.lost);
    state.counters["raw_out_of_place"] = static_cast<double>(rawAccuracy.outOfPlace);
}
BENCHMARK(BM_TypingIntoARealWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
