// The window-texts worker: reads the texts inside other programs' windows from the
// accessibility tree for the program that started it, one question per line on standard input,
// one answer on standard output (see TextsWire.h). It runs apart from the program so that an
// accessibility call that never returns costs the program a killed worker, not a frozen window.
#include "send/x11/TextsWire.h"
#include "send/x11/worker/AccessibleTree.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

// How long finding and joining the accessibility bus may take.
constexpr std::chrono::milliseconds kConnectLimit{1500};

void forbidCoreDumps() {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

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
    forbidCoreDumps();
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
