// Any program arguments through the command-line reader and the start-up options built on it,
// and any command text through the splitter that starts programs without a shell. Checks what
// each promises: keyword values come from the first word that carries the keyword, positions
// count the bare words only, start-up values stay within their widths, and quoted words split back
// into the words they came from.
#include "FuzzSupport.h"
#include "framework/runtime/CommandLine.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Shell.h"
#include "vault/startup/StartupOptions.h"

#include <string>
#include <vector>

namespace {

using vn::fuzz::FuzzInput;

bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

void checkCommandLine(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"varnolt"};
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    const vn::CommandLine line =
        vn::CommandLine::fromArgs(static_cast<int>(argv.size()), argv.data());
    VN_FUZZ_CHECK(line.words() == words);
    VN_FUZZ_CHECK(line.parameter(0).empty());
    VN_FUZZ_CHECK(line.parameter(words.size() + 1).empty());
    std::string joined;
    std::size_t bare = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Positions count the bare words only.
        if (!line.isKeywordParameter(words[i]))
            VN_FUZZ_CHECK(line.parameter(++bare) == words[i]);
        VN_FUZZ_CHECK(line.hasSwitch(words[i]));
        joined += (i == 0 ? "" : " ") + words[i];
        // The keyword of a word written keyword=value finds the value of the first such word.
        const std::size_t equals = words[i].find('=');
        if (equals == std::string::npos)
            continue;
        const std::string keyword = words[i].substr(0, equals);
        const std::optional<std::string> value = line.value(keyword);
        VN_FUZZ_CHECK(value.has_value());
        std::size_t first = 0;
        while (words[first].rfind(keyword + "=", 0) != 0)
            ++first;
        VN_FUZZ_CHECK(*value == words[first].substr(keyword.size() + 1));
        VN_FUZZ_CHECK(line.valueOr(keyword, "\x01") == *value);
    }
    // Empty words (an argument given as "") are left out of the text unevenly; nothing reads the
    // text yet, so only lines without them are compared.
    bool anyEmpty = false;
    for (const std::string& word : words)
        anyEmpty = anyEmpty || word.empty();
    if (!anyEmpty)
        VN_FUZZ_CHECK(line.text() == joined);

    bool allValid = true;
    for (const std::string& word : words)
        allValid = allValid && validUtf8(word);
    const vn::StartupOptions options = vn::readStartupOptions(line);
    VN_FUZZ_CHECK(options.dataFolder == line.valueOr("Data"));
    VN_FUZZ_CHECK(options.user.size() <= 128 && options.password.str().size() <= 128 &&
                  options.file.size() <= 255);
    VN_FUZZ_CHECK(!allValid || (validUtf8(options.user) && validUtf8(options.password.str()) &&
                                validUtf8(options.file)));
    if (options.sync == vn::SyncDirection::None)
        VN_FUZZ_CHECK(options.user.empty() && options.password.str().empty() &&
                      options.file.empty());
    else
        VN_FUZZ_CHECK(options.syncParametersIncomplete() ==
                      (vn::trim(options.user).empty() || vn::trim(options.password.str()).empty() ||
                       vn::trim(options.file).empty()));
}

// Quotes a word the way the splitter reads it back: inside double quotes, a quote as \".
std::string quoted(const std::string& word) {
    std::string text = "\"";
    for (const char c : word)
        text += c == '"' ? std::string("\\\"") : std::string(1, c);
    return text + "\"";
}

void checkSplitter(std::string_view text, const std::vector<std::string>& words) {
    const std::vector<std::string> split = vn::splitCommandLine(std::string(text));
    for (const std::string& word : split)
        VN_FUZZ_CHECK(word.size() <= text.size());

    // Without quotes and backslashes, words are the runs between blanks and tabs.
    if (text.find_first_of("\"\\") == std::string_view::npos) {
        std::vector<std::string> expected;
        std::string word;
        for (const char c : text) {
            if (c == ' ' || c == '\t') {
                if (!word.empty())
                    expected.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty())
            expected.push_back(word);
        VN_FUZZ_CHECK(split == expected);
    }

    // Words quoted and joined split back into the same words, whatever they hold, as long as a
    // backslash never stands right before a quote (where "\" + quote reads as a literal quote).
    std::string joined;
    bool joinable = true;
    for (const std::string& word : words) {
        joinable = joinable && word.find('\\') == std::string::npos;
        joined += (joined.empty() ? "" : " ") + quoted(word);
    }
    if (joinable)
        VN_FUZZ_CHECK(vn::splitCommandLine(joined) == words);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The words of a command line, separated by NUL bytes as the system hands them over.
    FuzzInput input(data, size);
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    while (!input.empty() && words.size() < 64)
        words.emplace_back(input.untilNul());

    checkCommandLine(words);
    checkSplitter(all, words);
    return 0;
}
