#pragma once

class QDialog;
class QWidget;

namespace vn {

// The "About" window of the monitor program: its name and "&OK".
QDialog* makeMonitorAbout(QWidget* parent);
// Shows it until the person closes it.
void showMonitorAbout(QWidget* parent);

} // namespace vn
