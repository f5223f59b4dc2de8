/*
 * Sets up a table view as a record list. It shows the given model, which the caller must keep
 * alive, and becomes read-only with single-row selection.
 */
#include "framework/ui/RecordListView.h"

#include <QHeaderView>
#include <QTableView>

namespace vn {

void setUpRecordList(QTableView& list, QAbstractItemModel& model) {
    list.setModel(&model);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setTabKeyNavigation(false);
    list.setWordWrap(false);
    list.verticalHeader()->hide();
}

} // namespace vn
