/*
 * Supplies the plain forms of openFile and start, which fall back on openDocument and run, and
 * splits command lines one character at a time.
 */
#include "framework/seams/Shell.h"

#include <filesystem>

namespace vn {

bool Shell::openFile(const std::string& path, std::function<void()>) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error) && openDocument(path);
}

void Shell::start(const std::string& commandLine, std::function<void(const ProgramResult&)> done) {
    const ProgramResult result = run(commandLine, false);
    if (done)
        done(result);
}

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        // Backslash-quote adds a literal quote and begins a word, so a\"b gives a"b; any other
        // backslash is kept as is.
        if (c == '\\' && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
            word += '"';
            inWord = true;
            ++i;
        } else if (c == '"') {
            // A quote only toggles grouping, but it marks a word as begun, so "" yields an empty
            // word.
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

} // namespace vn
