#pragma once

class QHBoxLayout;
class QPushButton;

namespace vn {

// The row of OK and Cancel at the foot of a dialog, right-aligned, OK the default button.
QHBoxLayout* okCancelRow(QPushButton* ok, QPushButton* cancel);

} // namespace vn
