/*
 * Works out and applies moves of a list view's highlight for the toolbar's record buttons.
 * rowAfterMove computes the target row from the current row and the page height. visibleRows
 * measures that page height, and moveHighlight ties both to the view.
 */
#include "vault/frame/ListHighlight.h"

#include <QAbstractItemView>
#include <algorithm>

namespace vn {

std::optional<int> rowAfterMove(RecordMove move, int current, int rows, int pageRows) {
    if (rows <= 0 || move == RecordMove::Insert) {
        return std::nullopt;
    }
    const int last = rows - 1;
    if (move == RecordMove::LastPage) {
        return last;
    }
    if (current < 0 || current > last) {
        return 0;
    }
    // A page of zero rows still moves by one. With 10 rows, current 7 and a page of 4, NextPage
    // gives min(11, 9) = 9 and PriorPage gives 3.
    const int page = std::max(pageRows, 1);
    switch (move) {
    case RecordMove::FirstPage:
        return 0;
    case RecordMove::PriorPage:
        return std::max(current - page, 0);
    case RecordMove::PriorRecord:
        return std::max(current - 1, 0);
    case RecordMove::NextRecord:
        return std::min(current + 1, last);
    case RecordMove::NextPage:
        return std::min(current + page, last);
    default:
        return std::nullopt;
    }
}

int visibleRows(const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr || model->rowCount() == 0) {
        return 1;
    }
    // The first row's height stands for every row's: a 200-pixel viewport with 18-pixel rows shows
    // 11.
    const int rowHeight = view.visualRect(model->index(0, 0)).height();
    if (rowHeight <= 0) {
        return 1;
    }
    return std::max(view.viewport()->height() / rowHeight, 1);
}

bool moveHighlight(QAbstractItemView& view, RecordMove move) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) {
        return false;
    }
    const QModelIndex current = view.currentIndex();
    const int from = current.isValid() ? current.row() : -1;
    const auto to = rowAfterMove(move, from, model->rowCount(), visibleRows(view));
    // A move that stays on the same row, such as NextRecord on the last row, or Insert, reports
    // false and leaves the view untouched.
    if (!to || *to == from) {
        return false;
    }
    view.setCurrentIndex(model->index(*to, 0));
    return true;
}

} // namespace vn
