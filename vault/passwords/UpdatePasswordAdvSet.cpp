/*
 * Builds the "Advanced Settings" dialog of the password form around a record buffer that the
 * caller keeps. The constructor fills a text box from P_:WINDOWCONTENTS and, in the Vault variant
 * only, a Direct Send box from P_:DIRECTSEND. done writes both back into the same buffer. Every
 * way of closing passes through done, so the caller sees the edits in its record as soon as exec
 * returns.
 */
#include "vault/passwords/UpdatePasswordAdvSet.h"

#include "framework/storage/RecordBuffer.h"
#include "framework/ui/DialogUnits.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vn {
namespace {

// The window-contents box accepts at most 40 characters.
constexpr int kContentsWidth = 40;
// The smallest size, in dialog units (a quarter of the average character width, an eighth of
// the character height).
constexpr int kMinimumWidthUnits = 195;
constexpr int kMinimumHeightUnits = 118;

// Long explanations wrap to the dialog's width instead of widening it.
QLabel* wrappedText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

UpdatePasswordAdvSet::UpdatePasswordAdvSet(RecordBuffer& entry, PasswordFormVariant variant,
                                           QWidget* parent)
    : QDialog(parent), m_entry(entry), m_contents(new QLineEdit(this)),
      m_close(new QPushButton(tr("Cl&ose"), this)) {
    setObjectName("UpdatePasswordAdvSet");
    setWindowTitle(tr("Advanced Settings"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedText(
        tr("Some applications show text that can be examined, typically the text on buttons "
           "and error messages. To make sure the right window was found, the window can be "
           "confirmed by looking for such text."),
        this));
    // The buddy lets the label's text give the focus to the edit box.
    auto* prompt = new QLabel(tr("Confirm window selection by looking for the text:"), this);
    prompt->setBuddy(m_contents);
    layout->addWidget(prompt);
    m_contents->setMaxLength(kContentsWidth);
    m_contents->setToolTip(tr("Contents of window to locate"));
    m_contents->setText(
        QString::fromStdString(std::string(entry.text(entry.field("P_:WINDOWCONTENTS")))));
    layout->addWidget(m_contents);

    // The monitor program's variant never creates the Direct Send box, so m_directSend stays null
    // and done leaves P_:DIRECTSEND untouched.
    if (variant == PasswordFormVariant::Vault) {
        layout->addWidget(
            wrappedText(tr("Some applications can accept high-speed keystroke transmission\n"
                           "by a method called Direct Send."),
                        this));
        m_directSend = new QCheckBox(tr("Try to use \"Direct Send\""), this);
        m_directSend->setToolTip(tr("Send directly to other application"));
        m_directSend->setChecked(entry.integer(entry.field("P_:DIRECTSEND")) != 0);
        layout->addWidget(m_directSend);
    }
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    m_close->setDefault(true);
    // Only Close is connected. Escape and the title-bar button still reach done through QDialog's
    // reject.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // The Close button was made first: Tab goes through the window top to bottom.
    if (m_directSend != nullptr)
        setTabOrder(m_contents, m_directSend);
    // Without the check box, the chain runs straight from the text box to Close.
    setTabOrder(m_directSend != nullptr ? static_cast<QWidget*>(m_directSend) : m_contents,
                m_close);

    // The size is converted from dialog units using this dialog's font, so it grows with a larger
    // font.
    setMinimumSize(dialogUnits(*this, kMinimumWidthUnits, kMinimumHeightUnits));
}

// QDialog's accept and reject both end here, so no path closes the dialog without storing what was
// typed.
void UpdatePasswordAdvSet::done(int result) {
    // Closing in any way keeps the entries: the window has no cancel.
    m_entry.setText(m_entry.field("P_:WINDOWCONTENTS"), m_contents->text().toStdString());
    if (m_directSend != nullptr) {
        m_entry.setInteger(m_entry.field("P_:DIRECTSEND"), m_directSend->isChecked() ? 1 : 0);
    }
    QDialog::done(result);
}

} // namespace vn
