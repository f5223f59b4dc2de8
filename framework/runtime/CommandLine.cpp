#include "framework/runtime/CommandLine.h"

namespace vn {

CommandLine CommandLine::fromArgs(int argc, const char* const* argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    return CommandLine(std::move(words));
}

std::optional<std::string> CommandLine::value(const std::string& keyword) const {
    const std::string prefix = keyword + "=";
    for (const auto& word : m_words)
        if (word.compare(0, prefix.size(), prefix) == 0)
            return word.substr(prefix.size());
    return std::nullopt;
}

std::string CommandLine::valueOr(const std::string& keyword, const std::string& fallback) const {
    return value(keyword).value_or(fallback);
}

std::string CommandLine::parameter(std::size_t position) const {
    if (position == 0 || position > m_words.size())
        return {};
    return m_words[position - 1];
}

bool CommandLine::hasSwitch(const std::string& word) const {
    for (const auto& w : m_words)
        if (w == word)
            return true;
    return false;
}

std::string CommandLine::text() const {
    std::string result;
    for (const auto& w : m_words) {
        if (!result.empty())
            result += ' ';
        result += w;
    }
    return result;
}

} // namespace vn
