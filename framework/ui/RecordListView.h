#pragma once

class QAbstractItemModel;
class QTableView;

namespace vn {

// A list of records as every list window shows one: whole rows, one highlighted at a time,
// read-only, single lines, Tab leaving the list, no row numbers.
void setUpRecordList(QTableView& list, QAbstractItemModel& model);

} // namespace vn
