/*
 * Asks for a display picture in a small modal dialog and returns it to the import's picture
 * editing. The entry is checked when it loses focus and again on OK. A picture that is neither
 * blank nor begins with "@" brings up a message and keeps the dialog open. DialogPictureEditor
 * wraps the dialog so that callers get a plain string, which is blank when the person cancels.
 */
#include "vault/exchange/PictureDialog.h"

#include "framework/seams/UserInterface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vn {
namespace {

// Upper bound on the picture's length in characters; the entry itself refuses longer text.
constexpr int kPictureLength = 30;

} // namespace

PictureDialog::PictureDialog(UserInterface& ui, const QString& picture, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_entry(new QLineEdit(picture, this)) {
    setWindowTitle(QStringLiteral("Enter Picture..."));
    setObjectName(QStringLiteral("EnterPicture"));
    m_entry->setObjectName(QStringLiteral("picture"));
    m_entry->setMaxLength(kPictureLength);
    auto* label = new QLabel(QStringLiteral("&Picture:"), this);
    label->setBuddy(m_entry);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_entry);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    connect(m_entry, &QLineEdit::editingFinished, this, [this] { checkEntry(); });
    // Any typing forgets the refused text, so the same wrong picture typed again is reported
    // again.
    connect(m_entry, &QLineEdit::textEdited, this, [this] { m_refused.clear(); });
    connect(ok, &QPushButton::clicked, this, &PictureDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString PictureDialog::picture() const {
    // Blank unless the dialog ended through accept(), which only ok() calls, and only after
    // checkEntry() has passed the text.
    return result() == Accepted ? m_entry->text().trimmed() : QString();
}

bool PictureDialog::checkEntry() {
    const QString text = m_entry->text().trimmed();
    // A blank entry passes, as does any text starting with "@"; leading and trailing blanks are
    // ignored for both tests.
    if (text.isEmpty() || text.startsWith(QLatin1Char('@')))
        return true;
    // Leaving the entry for OK refuses it once, not twice.
    if (m_checking || text == m_refused)
        return false;
    // Set while the message is up, so a call made meanwhile (editingFinished fires when the entry
    // loses focus) returns false without showing a second message.
    m_checking = true;
    m_refused = text;
    m_ui.message({"Invalid Picture!", "Pictures must begin with \"@\"", Icon::Exclamation, ButtonOk,
                  ButtonOk});
    m_entry->setFocus();
    m_entry->selectAll();
    m_checking = false;
    return false;
}

void PictureDialog::ok() {
    if (checkEntry())
        accept();
}

// Runs the dialog modally and answers its picture, which is empty after Cancel or closing.
std::string DialogPictureEditor::editPicture(const std::string& picture) {
    PictureDialog dialog(m_ui, QString::fromStdString(picture), m_parent);
    dialog.exec();
    return dialog.picture().toStdString();
}

} // namespace vn
