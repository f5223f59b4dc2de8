#include "framework/seams/ConsoleUserInterface.h"

#include <iostream>

namespace vn {
namespace {

// The offered button that changes nothing: Cancel, else No, else Abort, else OK.
Button harmless(Buttons offered) {
    for (Button b : {ButtonCancel, ButtonNo, ButtonAbort, ButtonOk})
        if ((offered & b) != 0)
            return b;
    return ButtonOk;
}

// A message of several lines stays readable on one terminal line per text line.
std::string indented(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            continue;
        out += c;
        if (c == '\n')
            out += "  ";
    }
    return out;
}

} // namespace

ConsoleUserInterface::ConsoleUserInterface() : ConsoleUserInterface(std::cout, std::cerr) {}

Button ConsoleUserInterface::message(const MessageRequest& request) {
    std::ostream& stream = request.icon == Icon::Information ? m_out : m_err;
    stream << "varnolt: " << request.title << ": " << indented(request.text) << std::endl;
    return harmless(request.buttons);
}

std::optional<std::string> ConsoleUserInterface::chooseFile(const FileRequest& request) {
    m_err << "varnolt: " << request.title << ": no file can be chosen here." << std::endl;
    return std::nullopt;
}

std::optional<FontChoice> ConsoleUserInterface::chooseFont(const std::string&, const FontChoice&) {
    return std::nullopt;
}

std::optional<long> ConsoleUserInterface::pickDate(const std::string&, long) {
    return std::nullopt;
}

} // namespace vn
