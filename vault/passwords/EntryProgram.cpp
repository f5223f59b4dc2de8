#include "vault/passwords/EntryProgram.h"

#include "framework/runtime/Utf8.h"
#include "framework/seams/Shell.h"
#include "framework/seams/UserInterface.h"

#include <QApplication>

namespace vn {
namespace {

void reportStartFailure(UserInterface& ui, const std::string& command) {
    QApplication::beep();
    MessageRequest request;
    request.title = "Critical Error Message";
    request.text = "EXE, Batch File or PIF File Not Found:" + command +
                   "\nPlease notify technical support immediately!";
    request.icon = Icon::Hand;
    ui.message(request);
}

} // namespace

bool namesEntryProgram(const std::string& fileName) {
    const std::string text(trim(fileName));
    return !text.empty() && !equalsIgnoreCase(text, "N/A");
}

bool startEntryProgram(const std::string& fileName, Shell& shell, UserInterface& ui) {
    if (!namesEntryProgram(fileName)) {
        return false;
    }
    const std::string command(withoutTrailingBlanks(fileName));
    if (shell.run(command, false).started) {
        return true;
    }
    // Not a program: a file handed to the desktop's opener. Its answer comes later; a send
    // does not wait for it.
    if (shell.openFile(command, [&ui, command] { reportStartFailure(ui, command); })) {
        return true;
    }
    reportStartFailure(ui, command);
    return false;
}

} // namespace vn
