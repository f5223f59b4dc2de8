/*
 * Holds the words after the program name and answers lookups by keyword, position or exact switch.
 * Whether a word is a keyword parameter depends on the optional list set by withKeywords, and
 * parameter() uses that test to skip such words; value() and hasSwitch() just scan every word in
 * order.
 */
#include "framework/runtime/CommandLine.h"

#include <algorithm>

namespace vn {

CommandLine CommandLine::fromArgs(int argc, const char* const* argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    return CommandLine(std::move(words));
}

std::optional<std::string> CommandLine::value(const std::string& keyword) const {
    // The first word beginning with "keyword=" wins, case-sensitively; a bare "Data=" yields an
    // empty value, not nothing.
    const std::string prefix = keyword + "=";
    for (const auto& word : m_words)
        if (word.compare(0, prefix.size(), prefix) == 0)
            return word.substr(prefix.size());
    return std::nullopt;
}

std::string CommandLine::valueOr(const std::string& keyword, const std::string& fallback) const {
    return value(keyword).value_or(fallback);
}

CommandLine CommandLine::withKeywords(std::vector<std::string> keywords) const {
    CommandLine line(m_words);
    line.m_keywords = std::move(keywords);
    return line;
}

bool CommandLine::isKeywordParameter(const std::string& word) const {
    const std::size_t equals = word.find('=');
    // A word without "=", or starting with it, is always a bare word.
    if (equals == std::string::npos || equals == 0)
        return false;
    const std::string name = word.substr(0, equals);
    // With a list the name must match an entry exactly; without one, "a=b" is a keyword parameter
    // but "p4=x" is not.
    if (!m_keywords.empty())
        return std::find(m_keywords.begin(), m_keywords.end(), name) != m_keywords.end();
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::string CommandLine::parameter(std::size_t position) const {
    if (position == 0)
        return {};
    for (const auto& word : m_words) {
        if (isKeywordParameter(word))
            continue;
        // Counts down over bare words only: for "a=b pw" without a list parameter(1) is "pw", with
        // keywords {"Data"} it is "a=b".
        if (--position == 0)
            return word;
    }
    return {};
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
