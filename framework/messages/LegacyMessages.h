#pragma once

#include "framework/runtime/RuntimeErrors.h"

#include <optional>
#include <string>

namespace vn {

class Halt;
class UserInterface;

// The older numbered open and load messages, used by the open check of tables that the file
// managers do not open (reports, import, the settings start-up).
enum class LegacyMessage {
    InvalidFile = 1,
    InvalidKey = 2,
    KeyRebuildError = 3,
    FileCreationError = 4,
    CreatedFileOpenError = 5,
    AutoIncrementError = 25,
    FileAccessError = 30,
    RecordRetrievalError = 35,
    ViewOpenError = 36,
    // Not of the older table: the file managers' notice, for a file opened read-only instead.
    WriteAccessDenied = 102,
};

enum class LegacyAnswer { Acknowledged, Rebuild, Retry, Cancel };

class LegacyMessages {
public:
    LegacyMessages(UserInterface& ui, Halt& halt) : m_ui(ui), m_halt(halt) {}

    // Shows the message for the file (trailing blanks are dropped). The error text is built
    // from the caller's recorded file error when there is one, else from the runtime's
    // current error. The messages that end the program do not return.
    LegacyAnswer show(LegacyMessage message, const std::string& fileName,
                      const std::optional<ErrorSnapshot>& recordedError = std::nullopt);

private:
    [[noreturn]] void fatal(const std::string& title, const std::string& text,
                            const std::string& haltText);

    UserInterface& m_ui;
    Halt& m_halt;
};

} // namespace vn
