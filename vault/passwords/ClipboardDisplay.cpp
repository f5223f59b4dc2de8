/*
 * Shows the clipboard text in a one-line edit and writes accepted edits back to the clipboard. A
 * timer started in the constructor calls refresh at a fixed interval. refresh first applies the
 * masking callback; then, unless the edit has focus, it compares the clipboard with m_shown and
 * redraws only on a change. accept writes the trimmed edit to the clipboard and records it in
 * m_shown, so the next refresh sees no difference and leaves the display alone.
 */
#include "vault/passwords/ClipboardDisplay.h"

#include "framework/runtime/Utf8.h"
#include "framework/seams/Clipboard.h"

#include <QTimer>

namespace vn {
namespace {

// Bounds both the cut of the clipboard that is shown and what may be typed, so an accepted edit is
// at most 90 characters.
constexpr int kDisplayWidth = 90;
// The clipboard seam has no change signal; the display looks again this often.
constexpr int kLookMilliseconds = 400;

} // namespace

ClipboardDisplay::ClipboardDisplay(Clipboard& clipboard, QWidget* parent)
    : QLineEdit(parent), m_clipboard(clipboard) {
    setObjectName("ClipboardDisplay");
    setMaxLength(kDisplayWidth);
    connect(this, &QLineEdit::returnPressed, this, &ClipboardDisplay::accept);
    // Leaving the edit accepts only when the person typed something, so focus merely passing
    // through does not rewrite the clipboard.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (isModified()) {
            accept();
        }
    });
    auto* look = new QTimer(this);
    look->setInterval(kLookMilliseconds);
    connect(look, &QTimer::timeout, this, &ClipboardDisplay::refresh);
    look->start();
    // A first look fills the display at once instead of after the first 400 ms tick.
    refresh();
}

void ClipboardDisplay::setMasked(bool masked) {
    setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void ClipboardDisplay::followMasking(std::function<bool()> masked) {
    m_masked = std::move(masked);
    refresh();
}

void ClipboardDisplay::refresh() {
    if (m_masked) {
        setMasked(m_masked());
    }
    if (hasFocus()) {
        return;
    }
    // The clipboard may hold a password just copied: every copy made here is wiped.
    const SecretText text(m_clipboard.text());
    if (text == m_shown) {
        return;
    }
    m_shown = text;
    const SecretText shown(cutToWidth(text.str(), kDisplayWidth));
    setText(QString::fromStdString(shown.str()));
    setModified(false);
    const SecretText tip(trimRight(text.str()));
    setToolTip(QStringLiteral("Clipboard contains:\r\n") + QString::fromStdString(tip.str()));
}

void ClipboardDisplay::accept() {
    const SecretText text(trimRight(this->text().toStdString()));
    m_clipboard.setText(text.str());
    m_shown = text;
    setModified(false);
    setToolTip(QStringLiteral("Clipboard contains:\r\n") + QString::fromStdString(text.str()));
}

} // namespace vn
