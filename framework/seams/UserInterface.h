#pragma once

#include <optional>
#include <string>

namespace vn {

// Every message box, question and standard dialog of both programs goes through this seam:
// the Qt implementation shows real dialogs, the scripted one answers tests without blocking.

enum class Icon { None, Information, Exclamation, Question, Hand };

// Standard buttons, combinable as a mask.
enum Button : unsigned {
    ButtonNone = 0,
    ButtonOk = 1,
    ButtonYes = 2,
    ButtonNo = 4,
    ButtonAbort = 8,
    ButtonRetry = 16,
    ButtonIgnore = 32,
    ButtonCancel = 64,
    ButtonHelp = 128,
};
using Buttons = unsigned;

struct MessageRequest {
    std::string title;
    std::string text;
    Icon icon = Icon::Exclamation;
    Buttons buttons = ButtonOk;
    Button defaultButton = ButtonOk;
};

struct FileRequest {
    std::string title;
    std::string initialPath;
    std::string filter; // e.g. "Text files (*.txt);;All files (*)"
    bool save = false;
};

struct FontChoice {
    std::string family;
    std::string size;   // points, as text: stored as the settings store keeps it
    std::string colour; // "#rrggbb" or blank
    std::string style;  // "Bold", "Italic", "Bold Italic" or blank
    bool operator==(const FontChoice&) const = default;
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Shows the message and answers the button pressed. Escape or closing the box answers the
    // offered button that changes nothing: Cancel, else No, else Abort, else OK.
    virtual Button message(const MessageRequest& request) = 0;
    // A path, or nothing when the person cancelled.
    virtual std::optional<std::string> chooseFile(const FileRequest& request) = 0;
    virtual std::optional<FontChoice> chooseFont(const std::string& title,
                                                 const FontChoice& current) = 0;
    // A day number (see DayNumber.h), or nothing when cancelled.
    virtual std::optional<long> pickDate(const std::string& title, long initialDay) = 0;
};

} // namespace vn
