#pragma once

#include <string>

namespace vn {

class Shell;
class UserInterface;

// Starts an entry's program or document before a send (the list's "Send", the form's "Test").
// A blank text or "N/A" in any letter case starts nothing. The text is first started as a
// program (no shell in between); when that fails and it names a file that is there, the file
// goes to the desktop's opener. When there is no such file, the opener cannot be started, or
// it reports soon after that it could not open the file, the person is told with the
// "Critical Error Message". True when something was started (as far as is known now).
bool startEntryProgram(const std::string& fileName, Shell& shell, UserInterface& ui);

// Whether the text names something to start at all.
bool namesEntryProgram(const std::string& fileName);

} // namespace vn
