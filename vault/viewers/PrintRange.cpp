/*
 * Turns a print request into a 0-based, inclusive line span, or into a message saying why nothing
 * can be printed.
 */
#include "vault/viewers/PrintRange.h"

#include <algorithm>

namespace vn {
namespace {

// Only the refusal is set; first and last keep their defaults of 0 and -1.
PrintLines refused(std::string why) {
    PrintLines lines;
    lines.refusal = std::move(why);
    return lines;
}

} // namespace

PrintLines linesToPrint(const PrintRequest& request, int lineCount,
                        std::optional<int> highlighted) {
    // An empty text is refused before the extent is looked at.
    if (lineCount <= 0)
        return refused("There is nothing to print.");
    switch (request.extent) {
    case PrintExtent::All:
        return {0, lineCount - 1, {}};
    case PrintExtent::Selection:
        if (!highlighted || *highlighted < 0 || *highlighted >= lineCount)
            return refused("No line is selected.");
        return {*highlighted, *highlighted, {}};
    case PrintExtent::LineRange:
        break;
    }
    if (request.firstLine < 1 || request.firstLine > lineCount)
        return refused("The first line must be between 1 and " + std::to_string(lineCount) + ".");
    if (request.lastLine < request.firstLine)
        return refused("The last line must not come before the first line.");
    return {request.firstLine - 1, std::min(request.lastLine, lineCount) - 1, {}};
}

} // namespace vn
