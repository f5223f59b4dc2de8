#pragma once

namespace vn {

// Set once the desktop session ends (or the program is told to terminate): nobody is left to
// answer a form's "save or discard" question, so a form closed then discards its unsaved input
// instead of asking. Stored records are never touched by this.
void markSessionEnding();
bool sessionEnding();

} // namespace vn
