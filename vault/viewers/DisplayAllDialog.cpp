/*
 * Builds and runs the read-only "Display All Information" dialog. The constructor makes one
 * read-only widget per row of displayAllRows and files it by label in m_values. start opens the
 * Passwords table if needed, deciphers the password in a copy of the record buffer and fills the
 * widgets from that copy. done and the destructor clear the shown password, and the destructor
 * closes the table only if start opened it.
 */
#include "vault/viewers/DisplayAllDialog.h"

#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "framework/files/FileManager.h"
#include "framework/ui/DialogUnits.h"
#include "vault/viewers/DisplayAll.h"
#include "vault/viewers/DisplayAllFields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vn {
namespace {

// A row without a picture gets a memo at least three lines high; others get one line sized to the
// picture width, capped at 40 average characters.
QWidget* valueWidget(const DisplayAllRow& row, QWidget* parent) {
    if (row.picture.empty()) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setReadOnly(true);
        memo->setMinimumHeight(memo->fontMetrics().lineSpacing() * 3);
        return memo;
    }
    auto* line = new QLineEdit(parent);
    line->setReadOnly(true);
    // A picture width of zero or less keeps the line edit's own width.
    if (const int width = pictureWidth(row.picture); width > 0)
        line->setMinimumWidth(line->fontMetrics().averageCharWidth() * std::min(width, 40));
    return line;
}

} // namespace

DisplayAllDialog::DisplayAllDialog(FileManager& passwords, QWidget* parent)
    : QDialog(parent), m_passwords(passwords), m_monitor(new QCheckBox(tr("Monitor"), this)),
      m_ok(new QPushButton(tr("&OK"), this)) {
    setWindowTitle(tr("Display All Information"));
    setObjectName("DisplayAll");
    setSizeGripEnabled(true);

    auto* form = new QFormLayout;
    // fillFrom and shownText find each widget by its label text, so they depend on these same
    // labels.
    for (const DisplayAllRow& row : displayAllRows()) {
        const QString label =
            QString::fromUtf8(row.label.data(), static_cast<int>(row.label.size()));
        QWidget* value = valueWidget(row, this);
        value->setObjectName(
            QString::fromLatin1(row.field.data(), static_cast<int>(row.field.size())));
        form->addRow(label, value);
        m_values.emplace(label, value);
    }
    // Shown, not changed: the check box follows the record and cannot be ticked here.
    m_monitor->setEnabled(false);
    m_monitor->setToolTip(tr("Monitor for automatic send to other appli"));
    form->addRow(QString(), m_monitor);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // 353 by 176 dialog units converted to pixels, grown to the layout's minimum where that is
    // larger.
    setMinimumSize(dialogUnits(*this, 353, 176).expandedTo(layout->minimumSize()));
}

DisplayAllDialog::~DisplayAllDialog() {
    forgetShownPassword();
    if (m_tableOpen)
        m_passwords.close();
}

bool DisplayAllDialog::start(const std::string& ownerKey, int encType) {
    // The table is opened once; a second start reuses it, and m_tableOpen tells the destructor to
    // close it.
    if (!m_tableOpen) {
        if (m_passwords.open() != FileLevel::Ok)
            return false;
        m_tableOpen = true;
    }
    // A copy of its own: the shared buffer stays enciphered, and the copy wipes itself.
    RecordBuffer plain = m_passwords.record();
    // On failure nothing is filled, so no widget holds deciphered text and runDisplayAll does not
    // show the dialog.
    if (decryptPassword(passwordFieldsOf(plain), ownerKey, encType) != FieldCipher::kOk)
        return false;
    fillFrom(plain);
    return true;
}

void DisplayAllDialog::fillFrom(const RecordBuffer& plain) {
    for (const DisplayAllRow& row : displayAllRows()) {
        const QString label =
            QString::fromUtf8(row.label.data(), static_cast<int>(row.label.size()));
        const QString text = QString::fromStdString(shownValue(row, plain));
        QWidget* value = m_values.at(label);
        if (auto* line = qobject_cast<QLineEdit*>(value)) {
            line->setText(text);
            line->setCursorPosition(0);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(value)) {
            memo->setPlainText(text);
        }
    }
    // Any non-zero value ticks the box.
    m_monitor->setChecked(plain.integer(plain.field("P_:MONITOR")) != 0);
}

// An unknown label, or a widget of another kind, gives an empty string.
QString DisplayAllDialog::shownText(const QString& label) const {
    const auto found = m_values.find(label);
    if (found == m_values.end())
        return {};
    if (const auto* line = qobject_cast<const QLineEdit*>(found->second))
        return line->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(found->second))
        return memo->toPlainText();
    return {};
}

// Clears the password as soon as the dialog closes, not only when the object is destroyed.
void DisplayAllDialog::done(int result) {
    forgetShownPassword();
    QDialog::done(result);
}

void DisplayAllDialog::forgetShownPassword() {
    // at() throws unless a row labelled "Password:" exists; only a line edit is cleared.
    if (auto* line = qobject_cast<QLineEdit*>(m_values.at(QStringLiteral("Password:"))))
        line->clear();
}

bool runDisplayAll(FileManager& passwords, const std::string& ownerKey, int encType,
                   QWidget* parent) {
    DisplayAllDialog dialog(passwords, parent);
    // A refused start returns before exec; the destructor still closes the table if start opened
    // it.
    if (!dialog.start(ownerKey, encType))
        return false;
    dialog.exec();
    return true;
}

} // namespace vn
