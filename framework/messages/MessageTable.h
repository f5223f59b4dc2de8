#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vn {

// What a message does when thrown.
enum MessageKind : std::uint8_t {
    KindSilent = 0,   // nothing shown
    KindQuestion = 1, // Yes / No (4 behaves the same)
    KindFatal = 3,    // shown, then the program ends (2, 3 and any unknown kind)
    KindNotice = 5,   // OK
};

struct MessageEntry {
    std::uint16_t number = 0;
    std::uint8_t kind = KindNotice;
    std::string title;
    std::string text;
    bool operator==(const MessageEntry&) const = default;
};

// The framework's standard messages, in the order they are added.
const std::vector<MessageEntry>& standardMessages();

// The packed form: a 16-bit count, then per entry the number (16 bits, low byte first), the
// kind byte, the title length byte and bytes, the text length byte and bytes.
std::vector<std::uint8_t> packMessages(const std::vector<MessageEntry>& entries);
// Nothing when the data is cut short or carries bytes after the last entry.
std::optional<std::vector<MessageEntry>> unpackMessages(const std::uint8_t* data, std::size_t size);

} // namespace vn
