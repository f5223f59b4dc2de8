// Arbitrary send texts and field values through the macro expansion, the token evaluation and
// both send plans. Besides crashes and hangs (a value holding its own macro must not loop), it
// checks the invariants the delivery relies on.
#include "send/language/MacroExpansion.h"
#include "send/language/SendPlanning.h"
#include "send/language/TokenEvaluation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborts rather than throwing or returning, so the fuzzer records any broken invariant as a crash
// together with the input that caused it.
void check(bool condition) {
    if (!condition)
        std::abort();
}

// Reads each lead byte's top bits as the sequence length (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3,
// 11110xxx 4) and wants that many 10xxxxxx bytes after it; for example 0xC3 0xA9 passes, while a
// lone 0xC3 at the end fails.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// Holds each step to the bounds of its kind; the UTF-8 demand on typed text applies only when
// every input part was valid.
void checkPlan(const vn::SendPlan& plan, bool inputValid) {
    for (const vn::SendStep& step : plan) {
        switch (step.kind) {
        case vn::SendStep::Kind::Type:
            check(!step.text.empty() && step.text.size() <= vn::kPushTextLimit);
            check(!inputValid || validUtf8(step.text));
            break;
        case vn::SendStep::Kind::Press:
            check(step.key != 0 && step.key < 2048); // the language cannot name the Win key
            check(step.repeat >= 1 && step.repeat <= 9999);
            break;
        case vn::SendStep::Kind::Wait:
            check(step.hundredths >= 0);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte, read as signed, gives both pacing values, so zero and negative group sizes
    // (-128 to 127) are tried as well.
    const int groupSize = static_cast<std::int8_t>(data[0]);
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    // Send text and the six fields, separated by NUL bytes.
    std::array<std::string_view, 7> parts{};
    std::size_t start = 0;
    // Cuts the rest at NUL bytes into at most seven parts; for example "a\0b" gives "a", "b" and
    // five empty parts, since a find past the end pushes start beyond the size and stops the loop.
    for (std::size_t n = 0; n < parts.size() && start <= input.size(); ++n) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        parts[n] = input.substr(start, end - start);
        start = end + 1;
    }
    bool allValid = true;
    for (const std::string_view part : parts)
        allValid = allValid && validUtf8(part);

    const vn::SendFields fields{parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};
    const std::string pushed = vn::expandMacros(parts[0], fields);
    check(pushed.size() <= vn::kPushTextLimit);
    check(pushed.empty() || pushed.back() != ' ');
    check(!allValid || validUtf8(pushed));

    const vn::SendPlan direct = vn::planDirectSend(pushed);
    checkPlan(direct, allValid);
    // The direct plan must end with the settle wait, even when the expanded text is empty.
    check(!direct.empty() && direct.back() == vn::SendStep::wait(vn::kDirectKeySettle));
    checkPlan(vn::planNormalSend(pushed, vn::NormalPacing{groupSize, groupSize}), allValid);

    // The raw send text is evaluated, not the expansion, so a wait token must carry no key code.
    const vn::TokenValue token = vn::evaluateToken(parts[0]);
    check(!token.isWait || token.keyCode == 0);
    check(token.keyCode < 2048);
    return 0;
}
