// The window-texts worker: reads the texts inside other programs' windows from the
// accessibility tree for the program that started it, one question per line on standard input,
// one answer on standard output (see TextsWire.h). It runs apart from the program so that an
// accessibility call that never returns costs the program a killed worker, not a frozen window.
#include "framework/runtime/CoreDumpGuard.h"
#include "send/x11/TextsWire.h"
#include "send/x11/worker/AccessibleTree.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// How long finding and joining the accessibility bus may take.
constexpr std::chrono::milliseconds kConnectLimit{1500};

bool say(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

bool readLine(std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF) {
        if (c == '\n')
            return true;
        line += static_cast<char>(c);
    }
    return false;
}

} // namespace

int main() {
    vn::disableCoreDumps();
    vn::x11::AccessibleTree tree;
    std::string whyNot;
    if (!tree.connect(kConnectLimit, whyNot)) {
        say("unusable " + vn::x11::escapeLine(whyNot) + "\n");
        return 0;
    }
    if (!say("ready\n"))
        return 0;
    std::string line;
    while (readLine(line)) {
        const std::optional<vn::x11::TextsQuestion> question = vn::x11::parseQuestion(line);
        const std::optional<std::vector<std::string>> texts =
            question ? tree.windowTexts(*question) : std::nullopt;
        if (!say(vn::x11::answerText(texts)))
            return 0;
    }
    return 0; // the program closed its end
}
