#pragma once

#include <QIcon>

namespace vn {

// The monitor program's own pictures, drawn from the scalable files in its resources.
namespace monitor_pictures {

// The resting picture of the window and the tray: the red orb while the user is asked for on
// every restore, else the orb.
QIcon baseIcon(bool askOnRestore);
// Animation frame 1 to 8 of the tray: bars 1, 2, 3, 4, 5, 4, 3, 2 (red ones with the question).
QIcon animationFrame(int frame, bool askOnRestore);
// The resource name of that frame ("bar3", "rbar2", ...) and of the resting picture.
QString animationFrameName(int frame, bool askOnRestore);
QString baseIconName(bool askOnRestore);
// The list's picture of an entry's monitor flag: blank when off, glasses when watched, a red box
// for a value that is neither.
QIcon monitorFlagPicture(long flag);

} // namespace monitor_pictures
} // namespace vn
