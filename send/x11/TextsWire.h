#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vn::x11 {

// What passes between the program and the window-texts worker, one line at a time. Texts are
// escaped so that each fits on its line:
//   worker at start:  "ready" | "unusable <why>"
//   question:         "<pid> <budget ms> <x,y,w,h | -> <title>"
//   answer:           "none" | "texts <n>" followed by n lines, one text each
struct TextsQuestion {
    int pid = 0;
    long budgetMs = 0;
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };
    std::optional<Rect> rect; // where the X window lies on the screen, when known
    std::string title;

    bool operator==(const TextsQuestion&) const = default;
};

// Line breaks and backslashes as two-character escapes; everything else as it is.
std::string escapeLine(std::string_view text);
// The reverse; nothing when the line holds an escape that escapeLine() never writes.
std::optional<std::string> unescapeLine(std::string_view line);

std::string questionLine(const TextsQuestion& question);
std::optional<TextsQuestion> parseQuestion(std::string_view line);

// "texts <n>": how many text lines follow; nothing for "none" or a line that is neither.
enum class AnswerHead { None, Texts, Broken };
AnswerHead parseAnswerHead(std::string_view line, std::size_t& count);

// The whole answer, lines ended, for the worker to write.
std::string answerText(const std::optional<std::vector<std::string>>& texts);

} // namespace vn::x11
