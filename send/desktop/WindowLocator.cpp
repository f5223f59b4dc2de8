/*
 * Searches the top-level windows, in the order listed, for the first located window whose title
 * fits the pattern and whose inner texts hold the contents.
 */
#include "send/desktop/WindowLocator.h"

#include "send/desktop/WindowMatching.h"
#include "send/language/TextScan.h"

namespace vn {

WindowHandle findWindow(Desktop& desktop, std::string_view pattern, std::string_view contents) {
    const std::vector<WindowInfo> windows = desktop.topLevelWindows();
    return findWindowIn(desktop, windows, pattern, contents);
}

WindowHandle findWindowIn(Desktop& desktop, std::span<const WindowInfo> windows,
                          std::string_view pattern, std::string_view contents) {
    const bool needsContents = !withoutTrailingBlanks(contents).empty();
    for (const WindowInfo& window : windows) {
        if (!isLocatedWindow(window.handle) || !titleMatchesPattern(pattern, window.text))
            continue;
        if (!needsContents)
            return window.handle;
        // Inner texts are fetched only once the title fits, and never when the contents are blank.
        const std::vector<std::string> texts = desktop.descendantTexts(window.handle);
        if (contentsFound(contents, texts))
            return window.handle;
    }
    return 0;
}

} // namespace vn
