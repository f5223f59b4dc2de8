/*
 * Shows the older numbered file messages through the user interface and, for fatal ones, ends the
 * program through the halt. Each call builds the error text and the trimmed file name once, then
 * picks title, text, icon and buttons by message; notices and questions return an answer, while
 * fatal messages show an OK box and halt with exit code 0.
 */
#include "framework/messages/LegacyMessages.h"

#include "framework/messages/Halt.h"
#include "framework/messages/MessageManager.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/UserInterface.h"

namespace vn {
namespace {

// Appended straight after the file name, so each fatal text ends with the name, a full stop and
// this request.
constexpr const char* kEndsApplication = ".  Press OK to end this application.";

} // namespace

// The box is shown before halting, so the person reads the message before the halt text is written
// and the program ends.
void LegacyMessages::fatal(const std::string& title, const std::string& text,
                           const std::string& haltText) {
    m_ui.message({title, text, Icon::Exclamation, ButtonOk, ButtonOk});
    m_halt.halt(0, haltText);
}

LegacyAnswer LegacyMessages::show(LegacyMessage message, const std::string& fileName,
                                  const std::optional<ErrorSnapshot>& recordedError) {
    // value_or evaluates its argument before the call, so currentErrors() is read even when a
    // recorded error is given; the recorded one then wins.
    const std::string e = errorTextOf(recordedError.value_or(currentErrors()));
    const std::string f = trimRight(fileName);

    auto notice = [&](const std::string& title, const std::string& text) {
        m_ui.message({title, text, Icon::Exclamation, ButtonOk, ButtonOk});
        return LegacyAnswer::Acknowledged;
    };

    switch (message) {
    case LegacyMessage::InvalidFile:
        fatal("Invalid File", "Error: (" + e + ") accessing " + f + kEndsApplication,
              "Invalid File!");
    // Yes returns Rebuild so the caller can rebuild the key; No or any other answer ends the
    // program.
    case LegacyMessage::InvalidKey: {
        const Button answer = m_ui.message(
            {"Invalid Key", f + " key file is invalid.  Do you want to rebuild the key?",
             Icon::Question, ButtonYes | ButtonNo, ButtonYes});
        if (answer != ButtonYes)
            m_halt.halt(0, "Invalid Key!");
        return LegacyAnswer::Rebuild;
    }
    case LegacyMessage::KeyRebuildError:
        fatal("Key Rebuild Error", "Error: (" + e + ") repairing key for " + f + kEndsApplication,
              "Error Rebuilding Key!");
    case LegacyMessage::FileCreationError:
        fatal("File Creation Error", "Error: (" + e + ") creating " + f + kEndsApplication,
              "File Creation Error!");
    case LegacyMessage::CreatedFileOpenError:
        fatal("File Creation Error",
              "Error: (" + e + ") opening created file:" + f + kEndsApplication,
              "File Creation Error!");
    // Cancel is the default, so only an explicit Retry asks the caller to try numbering again.
    case LegacyMessage::AutoIncrementError: {
        const Button answer = m_ui.message(
            {"Auto Increment Error",
             "Attempts to automatically number this record have failed.  Error: " + e + ".",
             Icon::Exclamation, ButtonRetry | ButtonCancel, ButtonCancel});
        return answer == ButtonRetry ? LegacyAnswer::Retry : LegacyAnswer::Cancel;
    }
    case LegacyMessage::FileAccessError:
        return notice("File Access Error",
                      "File (" + f + ") could not be opened.  Error: " + e + ".");
    case LegacyMessage::RecordRetrievalError:
        return notice("Record Retrieval Error", "Error: (" + e +
                                                    ") attempting to access a record from the " +
                                                    f + " file.  Returning to previous window.");
    case LegacyMessage::WriteAccessDenied:
        return notice("Access Denied",
                      "Could not get write access to " + f + " so trying read-only.");
    case LegacyMessage::ViewOpenError:
        return notice("View Open Error",
                      "Error: (" + e +
                          ") attempting to open the current VIEW. Filter and Range Limits "
                          "ignored.");
    }
    // Reached only for a value that is none of the enumerators, such as a number cast to
    // LegacyMessage.
    return LegacyAnswer::Acknowledged;
}

} // namespace vn
