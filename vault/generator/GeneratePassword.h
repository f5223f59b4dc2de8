#pragma once

class QWidget;

namespace vn {

class Clipboard;
class FileManager;
class SettingsStore;
class UserInterface;

// What "Generate Password" works on: the current user (Users record buffer, updated with the
// new defaults), the Passwords record buffer being edited (its two password fields, plain text
// at this point), the word list, the settings and the clipboard.
struct GeneratorServices {
    FileManager& users;
    FileManager& passwords;
    FileManager& words;
    SettingsStore& settings;
    Clipboard& clipboard;
    UserInterface& ui;
};

// The vault's window has "Fast Generat&e"; the monitor program's has not.
enum class GeneratorVariant { Vault, MonitorProgram };

// Shows "Generate Password" modally. True when a password was generated: it is then in
// P_:PASSWORD and P_:CONFIRMPASSWORD of the Passwords record buffer and on the clipboard.
// A try that found no usable word in the word list leaves both fields blank (the person is told
// and may choose another type), so callers refresh their windows whatever the answer.
bool runGeneratePassword(const GeneratorServices& services, QWidget* parent,
                         GeneratorVariant variant = GeneratorVariant::Vault);

} // namespace vn
