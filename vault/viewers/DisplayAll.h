#pragma once

#include <string>

class QWidget;

namespace vn {

class FileManager;

// "Display All Information": every field of the record in the Passwords record buffer (as the
// list re-read it, password fields enciphered), the password deciphered with a cipher object of
// its own (owner key, database cipher) and shown in clear. Modal; changes no record and leaves
// the buffer's password fields enciphered. False (nothing shown) when the cipher cannot be set
// up or the password cannot be deciphered.
bool runDisplayAll(FileManager& passwords, const std::string& ownerKey, int encType,
                   QWidget* parent);

} // namespace vn
