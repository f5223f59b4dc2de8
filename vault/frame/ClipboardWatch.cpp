#include "vault/frame/ClipboardWatch.h"

#include "framework/runtime/DayNumber.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Clock.h"

namespace vn {
namespace {

constexpr std::size_t kComparedCharacters = 1000;
constexpr long kAfterMidnight = 5000;      // the first 50 seconds of a day
constexpr long kLastClearBefore = 8639500; // 23:59:55

} // namespace

std::string clipboardHead(const std::string& text) {
    // Characters, not bytes: walk the UTF-8 lead bytes.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters == kComparedCharacters)
                return text.substr(0, i);
            ++characters;
        }
    }
    return text;
}

ClipboardWatch::~ClipboardWatch() {
    wipe(m_remembered);
}

void ClipboardWatch::clear(long now, long seconds) {
    m_clipboard.setText(std::string());
    wipe(m_remembered);
    m_remembered.clear();
    m_deadline = now + seconds * 100;
}

std::string ClipboardWatch::tick(long seconds) {
    if (seconds == 0)
        return {};
    const long now = m_clock.timeOfDay();
    std::string head = clipboardHead(m_clipboard.text());
    if (head != m_remembered) {
        m_deadline = now + seconds * 100;
        wipe(m_remembered);
        m_remembered = std::move(head);
    } else {
        wipe(head);
    }

    // Only text that was seen and counted is cleared: an empty clipboard is left alone, and so
    // is what other programs put there without text (a picture, files).
    const bool counting = !m_remembered.empty();
    if (m_deadline <= kHundredthsPerDay) {
        if (counting && now > m_deadline)
            clear(now, seconds);
    } else {
        // A deadline after midnight is reached after midnight, never late in the evening.
        if (counting && now > m_deadline - kHundredthsPerDay &&
            now < kLastClearBefore - seconds * 100)
            clear(now, seconds);
        else if (now < kAfterMidnight)
            m_deadline -= kHundredthsPerDay;
    }

    if (m_remembered.empty())
        return {};
    return std::to_string((m_deadline - now) / 100) + " seconds to clipboard clear";
}

} // namespace vn
