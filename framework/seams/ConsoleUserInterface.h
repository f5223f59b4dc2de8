#pragma once

#include "framework/seams/UserInterface.h"

#include <iosfwd>

namespace vn {

// The UserInterface of a run without windows (the command line's synchronisation): every
// message is printed, notices on out and everything else on err, and answered at once with the
// button that changes nothing, as Escape would; dialogs are cancelled. Nothing ever waits for a
// person, so a script is never left hanging on a box nobody sees.
class ConsoleUserInterface : public UserInterface {
public:
    ConsoleUserInterface();
    ConsoleUserInterface(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    Button message(const MessageRequest& request) override;
    std::optional<std::string> chooseFile(const FileRequest& request) override;
    std::optional<FontChoice> chooseFont(const std::string& title,
                                         const FontChoice& current) override;
    std::optional<long> pickDate(const std::string& title, long initialDay) override;

private:
    std::ostream& m_out;
    std::ostream& m_err;
};

} // namespace vn
