#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vn {

// The program's command line as the start-up code reads it: keyword parameters written
// keyword=value, bare words counted by position, and switches such as /SyncIn. Keywords and
// switches match exactly as written (letter case included); callers that accept several
// spellings try them one after the other.
class CommandLine {
public:
    CommandLine() = default;
    explicit CommandLine(std::vector<std::string> words) : m_words(std::move(words)) {}
    // argv without the program name.
    static CommandLine fromArgs(int argc, const char* const* argv);

    // The value after "keyword=", or nothing when the keyword is absent.
    std::optional<std::string> value(const std::string& keyword) const;
    // The value, blank when absent.
    std::string valueOr(const std::string& keyword, const std::string& fallback = {}) const;
    // The n-th parameter, counting from 1 over every word of the command line; blank when
    // there are fewer.
    std::string parameter(std::size_t position) const;
    bool hasSwitch(const std::string& word) const;
    const std::vector<std::string>& words() const { return m_words; }
    // The whole command line as one text, words separated by a blank.
    std::string text() const;

private:
    std::vector<std::string> m_words;
};

} // namespace vn
