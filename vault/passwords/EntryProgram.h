#pragma once

#include <string>

namespace vn {

class Shell;
class UserInterface;

// Starts an entry's program or document before a send (the list's "Send", the form's "Test").
// A blank text or "N/A" in any letter case starts nothing. The text is first started as a
// program (no shell in between); when that fails it is opened as a document with the desktop's
// handler; when that fails too the person is told with the "Critical Error Message".
// True when something was started.
bool startEntryProgram(const std::string& fileName, Shell& shell, UserInterface& ui);

// Whether the text names something to start at all.
bool namesEntryProgram(const std::string& fileName);

} // namespace vn
