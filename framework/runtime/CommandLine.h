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

    // The same line, knowing the keywords the program reads: only words written as one of them
    // count as keyword parameters (so a bare password such as "a=b" keeps its position).
    // Without such a list, any word whose part before its first "=" is a run of letters is one.
    CommandLine withKeywords(std::vector<std::string> keywords) const;
    // The word is a keyword parameter, not a bare word.
    bool isKeywordParameter(const std::string& word) const;

    // The value after "keyword=", or nothing when the keyword is absent.
    std::optional<std::string> value(const std::string& keyword) const;
    // The value, blank when absent.
    std::string valueOr(const std::string& keyword, const std::string& fallback = {}) const;
    // The n-th bare word, counting from 1 and skipping keyword parameters wherever they stand
    // ("Data=x /SyncIn anne" has "anne" second); blank when there are fewer.
    std::string parameter(std::size_t position) const;
    bool hasSwitch(const std::string& word) const;
    const std::vector<std::string>& words() const { return m_words; }
    // The whole command line as one text, words separated by a blank.
    std::string text() const;

private:
    std::vector<std::string> m_words;
    std::vector<std::string> m_keywords;
};

} // namespace vn
