// Any window pattern, title, contents text and window texts through the matching a send uses to
// find its window. Every text sits in a heap block of its own exact size, so a read past its end
// is caught. Checks the matching against what it promises: upper-casing keeps lengths and is
// stable, a title always fits itself, "*" patterns find what they name, and the contents are
// found exactly when a plain search of the upper-cased texts finds them.
#include "FuzzSupport.h"
#include "send/desktop/WindowMatching.h"
#include "send/language/TextScan.h"

#include <string>
#include <vector>

namespace {

using vn::fuzz::ExactCopy;
using vn::fuzz::FuzzInput;

bool isLower(unsigned char byte) {
    return byte >= 'a' && byte <= 'z';
}

void checkUpper(std::string_view text) {
    const std::string upper = vn::upperForMatching(text);
    VN_FUZZ_CHECK(upper.size() == text.size());
    VN_FUZZ_CHECK(vn::upperForMatching(upper) == upper);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto before = static_cast<unsigned char>(text[i]);
        const auto after = static_cast<unsigned char>(upper[i]);
        VN_FUZZ_CHECK(!isLower(after));
        // Only ASCII letters and the second byte of an accented letter change.
        VN_FUZZ_CHECK(
            before == after || isLower(before) ||
            (i > 0 && static_cast<unsigned char>(text[i - 1]) == 0xC3 && after == before - 0x20));
    }
}

// The reference the contents search must agree with: a plain search of the upper-cased texts.
bool plainContentsSearch(std::string_view contents, const std::vector<std::string>& texts) {
    const std::string wanted = vn::upperForMatching(vn::withoutTrailingBlanks(contents));
    if (wanted.empty())
        return true;
    for (const std::string& text : texts) {
        const std::string upper = vn::upperForMatching(text);
        for (std::size_t at = 0; at + wanted.size() <= upper.size(); ++at)
            if (upper.compare(at, wanted.size(), wanted) == 0)
                return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const ExactCopy pattern(input.text(120));
    const ExactCopy title(input.text(120));
    const ExactCopy contents(input.text(60));
    std::vector<std::string> texts;
    while (!input.empty() && texts.size() < 8)
        texts.emplace_back(input.text(120));

    for (const std::string_view text : {pattern.view(), title.view(), contents.view()})
        checkUpper(text);

    const bool fits = vn::titleMatchesPattern(pattern.view(), title.view());
    // Letter case never matters.
    VN_FUZZ_CHECK(vn::titleMatchesPattern(vn::upperForMatching(pattern.view()), title.view()) ==
                  fits);
    VN_FUZZ_CHECK(vn::titleMatchesPattern(pattern.view(), vn::upperForMatching(title.view())) ==
                  fits);
    // A title fits itself, with or without trailing blanks.
    VN_FUZZ_CHECK(vn::titleMatchesPattern(title.view(), title.view()));
    VN_FUZZ_CHECK(
        vn::titleMatchesPattern(std::string(title.view()) + "  ", ExactCopy(title.view()).view()));

    const std::string_view name = vn::withoutTrailingBlanks(title.view());
    // "*" first: the title anywhere in a longer one (after a blank, so that no accented letter
    // is made of the byte before it and the first byte of the title).
    const std::string around = std::string(pattern.view()) + " " + std::string(name) + "x";
    VN_FUZZ_CHECK(vn::titleMatchesPattern("*" + std::string(name), ExactCopy(around).view()));
    // "*" later: any title that begins with what stands before the "*".
    if (name.find('*') == std::string_view::npos && !name.empty())
        VN_FUZZ_CHECK(vn::titleMatchesPattern(std::string(name) + "*" + std::string(pattern.view()),
                                              ExactCopy(std::string(name) + "x").view()));

    const bool found = vn::contentsFound(contents.view(), texts);
    VN_FUZZ_CHECK(found == plainContentsSearch(contents.view(), texts));
    // Contents that one of the texts holds are found, in any letter case.
    if (!texts.empty())
        VN_FUZZ_CHECK(vn::contentsFound(vn::upperForMatching(texts.front()), texts));
    return 0;
}
