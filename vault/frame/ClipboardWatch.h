#pragma once

#include <string>

namespace vn {

class Clipboard;
class Clock;

// Empties the clipboard a set number of seconds after its text last changed, and says how long
// is left. Run once a second by the main window.
class ClipboardWatch {
public:
    ClipboardWatch(Clipboard& clipboard, Clock& clock) : m_clipboard(clipboard), m_clock(clock) {}
    ~ClipboardWatch();
    ClipboardWatch(const ClipboardWatch&) = delete;
    ClipboardWatch& operator=(const ClipboardWatch&) = delete;

    // One timer duty with clearing after `seconds` (0: never). Answers the countdown text,
    // "7 seconds to clipboard clear", or a blank while nothing is being counted.
    std::string tick(long seconds);

    // Deadline as a time of day in hundredths; above one day when it falls after midnight.
    long deadline() const { return m_deadline; }
    bool counting() const { return !m_remembered.empty(); }

private:
    void clear(long now, long seconds);

    Clipboard& m_clipboard;
    Clock& m_clock;
    std::string m_remembered; // the first 1000 characters, as last seen (often a password)
    long m_deadline = 0;
};

// The clipboard text that the main window compares: its first 1000 characters.
std::string clipboardHead(const std::string& text);

} // namespace vn
