#pragma once

#include "vault/frame/RecordNavigation.h"

#include <optional>

class QAbstractItemView;

namespace vn {

// The row a move leads to in a list of `rows` rows where `current` is highlighted (-1 for none)
// and a page shows `pageRows` rows. Nothing for an empty list and for Insert, which moves nothing.
// Moves stop at either end; with nothing highlighted every move but LastPage starts at the top.
std::optional<int> rowAfterMove(RecordMove move, int current, int rows, int pageRows);

// How many whole rows the view shows at once (at least one).
int visibleRows(const QAbstractItemView& view);

// Moves the view's highlight among its top-level rows; false when it did not move.
bool moveHighlight(QAbstractItemView& view, RecordMove move);

} // namespace vn
