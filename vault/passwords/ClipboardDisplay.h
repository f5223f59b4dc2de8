#pragma once

#include "framework/runtime/SecureWipe.h"

#include <QLineEdit>
#include <functional>

namespace vn {

class Clipboard;

// The one-line clipboard display of the password list and form: shows the clipboard text (cut
// to 90 characters) with the whole text in its tip, masked when the setting asks for it, and
// puts an edited text back on the clipboard when the person accepts it.
class ClipboardDisplay : public QLineEdit {
    Q_OBJECT
public:
    ClipboardDisplay(Clipboard& clipboard, QWidget* parent = nullptr);

    void setMasked(bool masked);
    // Asked at every look at the clipboard, so a change of the setting shows at once.
    void followMasking(std::function<bool()> masked);
    // Takes the clipboard text when it differs from what is shown; not while the person is
    // editing the display.
    void refresh();

private:
    void accept();

    Clipboard& m_clipboard;
    std::function<bool()> m_masked;
    SecretText m_shown;
};

} // namespace vn
