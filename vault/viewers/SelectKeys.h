#pragma once

#include <string>

class QWidget;

namespace vn {

class UserInterface;

// "List of Key Abbreviations": the lines of KEYCODES.TXT (the data folder first, then the folder
// of the program) in a fixed-pitch list with "&Print...", "&Search..." and "&Close". Modal.
// False, after telling the person, when the file cannot be opened.
bool runSelectKeys(UserInterface& ui, QWidget* parent);

// Where KEYCODES.TXT is looked for, in order.
std::string keyCodesPath();

} // namespace vn
