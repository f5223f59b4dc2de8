/*
 * Finds the next or the previous line that contains the search text. The scan starts just past the
 * highlighted line, or at the clamped first shown line when none is highlighted, and it stops at
 * either end.
 */
#include "vault/viewers/TextSearch.h"

#include <algorithm>

namespace vn {

std::optional<int> findLine(const QStringList& lines, const TextSearch& search,
                            std::optional<int> highlighted, int firstShown) {
    const int count = static_cast<int>(lines.size());
    if (search.text.isEmpty() || count == 0)
        return std::nullopt;
    const int step = search.direction == SearchDirection::Down ? 1 : -1;
    // For example, highlighted 4 going Up starts at 3. With nothing highlighted, firstShown 50 in
    // 10 lines starts at 9. Highlighted 9 going Down gives start 10, the loop never runs, and the
    // result is nothing.
    const int start = highlighted ? *highlighted + step : std::clamp(firstShown, 0, count - 1);
    const Qt::CaseSensitivity sensitivity =
        search.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int line = start; line >= 0 && line < count; line += step)
        if (lines[line].contains(search.text, sensitivity))
            return line;
    return std::nullopt;
}

} // namespace vn
