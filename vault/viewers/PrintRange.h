#pragma once

#include <optional>
#include <string>

namespace vn {

enum class PrintExtent { All, Selection, LineRange };

// What the person asked to print. Line numbers count from 1, as the dialog shows them.
struct PrintRequest {
    PrintExtent extent = PrintExtent::All;
    int firstLine = 1;
    int lastLine = 1;
    bool preview = false;
};

// Lines to print, counted from 0, both ends included; or why there is nothing to print.
struct PrintLines {
    int first = 0;
    int last = -1;
    std::string refusal; // blank when the range can be printed
    bool printable() const { return refusal.empty(); }
};

// The lines a request covers in a text of lineCount lines with the given highlighted line. A
// line range reaching past the end is cut to the text; one that starts past it, or ends before
// it starts, is refused.
PrintLines linesToPrint(const PrintRequest& request, int lineCount, std::optional<int> highlighted);

} // namespace vn
