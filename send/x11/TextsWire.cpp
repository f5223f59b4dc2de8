#include "send/x11/TextsWire.h"

#include <charconv>

namespace vn::x11 {
namespace {

// More texts than one window can sensibly show are a broken answer.
constexpr std::size_t kMostTexts = 100000;

template <typename Number> std::optional<Number> number(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Splits off the text up to the next blank; the rest stays in `line`.
std::string_view word(std::string_view& line) {
    const std::size_t blank = line.find(' ');
    const std::string_view first = line.substr(0, blank);
    line = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    return first;
}

std::optional<TextsQuestion::Rect> parseRect(std::string_view text) {
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        const std::optional<int> value = number<int>(text.substr(0, comma));
        if (!value)
            return std::nullopt;
        values[i] = *value;
        text = i < 3 ? text.substr(comma + 1) : std::string_view{};
    }
    return TextsQuestion::Rect{values[0], values[1], values[2], values[3]};
}

} // namespace

std::string escapeLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line;
}

std::optional<std::string> unescapeLine(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            text += line[i];
            continue;
        }
        if (++i == line.size())
            return std::nullopt;
        switch (line[i]) {
        case '\\':
            text += '\\';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

std::string questionLine(const TextsQuestion& question) {
    std::string line = std::to_string(question.pid) + ' ' + std::to_string(question.budgetMs) + ' ';
    if (question.rect)
        line += std::to_string(question.rect->x) + ',' + std::to_string(question.rect->y) + ',' +
                std::to_string(question.rect->width) + ',' + std::to_string(question.rect->height);
    else
        line += '-';
    return line + ' ' + escapeLine(question.title);
}

std::optional<TextsQuestion> parseQuestion(std::string_view line) {
    TextsQuestion question;
    const std::optional<int> pid = number<int>(word(line));
    const std::optional<long> budget = number<long>(word(line));
    if (!pid || !budget || *pid <= 0 || *budget <= 0)
        return std::nullopt;
    question.pid = *pid;
    question.budgetMs = *budget;
    if (const std::string_view rect = word(line); rect != "-") {
        question.rect = parseRect(rect);
        if (!question.rect)
            return std::nullopt;
    }
    std::optional<std::string> title = unescapeLine(line);
    if (!title)
        return std::nullopt;
    question.title = std::move(*title);
    return question;
}

AnswerHead parseAnswerHead(std::string_view line, std::size_t& count) {
    count = 0;
    if (line == "none")
        return AnswerHead::None;
    if (word(line) != "texts")
        return AnswerHead::Broken;
    const std::optional<std::size_t> n = number<std::size_t>(line);
    if (!n || *n > kMostTexts)
        return AnswerHead::Broken;
    count = *n;
    return AnswerHead::Texts;
}

std::string answerText(const std::optional<std::vector<std::string>>& texts) {
    if (!texts)
        return "none\n";
    std::string answer = "texts " + std::to_string(texts->size()) + '\n';
    for (const std::string& text : *texts)
        answer += escapeLine(text) + '\n';
    return answer;
}

} // namespace vn::x11
