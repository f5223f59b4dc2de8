/*
 * Checks that openSystemDesktop, where no X display can be used, still returns a desktop. That
 * desktop explains why, lists no windows, and makes KeystrokeSender refuse every entry with the
 * same explanation, without waiting on the clock. EnvironmentGuard sets DISPLAY and
 * WAYLAND_DISPLAY for each case and puts them back when the test ends, so one case does not leak
 * into the next.
 */
#include "send/desktop/KeystrokeSender.h"
#include "send/x11/SystemDesktop.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vn {
namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    // The old value is recorded before any change. A null value removes the variable instead of
    // setting it empty, which lets the cases tell an unset DISPLAY from an empty one.
    void set(const char* name, const char* value) {
        remember(name);
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
    // Each remembered variable goes back to its old value, or is removed again if it was absent
    // before the test.
    ~EnvironmentGuard() {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void remember(const char* name) {
        const char* old = std::getenv(name);
        // getenv answers null for an absent variable; nullopt is stored then, so the destructor
        // unsets the variable rather than leaving it empty.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A null display or wayland leaves that variable unset; reasonMentions is a substring the
// unavailable reason must contain.
struct SessionCase {
    const char* display;
    const char* wayland;
    const char* reasonMentions;
};

class SessionWithoutX : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionWithoutX, SendingExplainsWhyNothingIsTyped) {
    EnvironmentGuard environment;
    environment.set("DISPLAY", GetParam().display);
    environment.set("WAYLAND_DISPLAY", GetParam().wayland);
    FakeClock clock(10000, 0);

    const std::unique_ptr<Desktop> desktop = openSystemDesktop(clock);
    const std::string reason = desktop->unavailableReason();
    EXPECT_NE(reason.find(GetParam().reasonMentions), std::string::npos) << reason;
    EXPECT_TRUE(desktop->topLevelWindows().empty());

    KeystrokeSender sender(*desktop, clock);
    // Both sending modes must stop at the missing desktop in the same way.
    for (bool direct : {true, false}) {
        const SendReport report = sender.sendEntry(4096, "bob[TAB]x1[ENTER]", direct, {7, 10});
        EXPECT_EQ(report.outcome, SendReport::Outcome::NoDesktop);
        // The sender passes on the desktop's own reason word for word.
        EXPECT_EQ(report.message, reason);
    }
    EXPECT_EQ(clock.timeOfDay(), 0); // nothing was paced either
}

// The three cases are a Wayland-only session, an empty DISPLAY, and a DISPLAY naming a server that
// does not answer.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionWithoutX,
    ::testing::Values(SessionCase{nullptr, "wayland-0", "Wayland"},
                      SessionCase{"", nullptr, "no graphical display"},
                      // A display that cannot be opened (no server listens there).
                      SessionCase{":4093", nullptr, "could not be opened"}));

} // namespace
} // namespace vn
