#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vn {

enum class SearchDirection { Up, Down };

struct TextSearch {
    QString text;
    bool matchCase = false;
    SearchDirection direction = SearchDirection::Down;
};

// The next line holding the searched text, never wrapping past either end. With a highlighted
// line the search starts beside it (so that "Next" moves on); without one it starts at, and
// includes, the first line shown. Nothing for a blank search text or no further match.
std::optional<int> findLine(const QStringList& lines, const TextSearch& search,
                            std::optional<int> highlighted, int firstShown);

} // namespace vn
