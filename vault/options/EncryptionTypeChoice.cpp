/*
 * A group box of radio buttons built from kEntries. In the QButtonGroup each button's id is its
 * cipher number, so chosen() returns that number itself. choose() finds a button by the number or,
 * for an unknown number, leaves none checked.
 */
#include "vault/options/EncryptionTypeChoice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vn {

// Screen order, not cipher order: RC4 (5) comes before MDC/SHS (4).
const EncryptionTypeChoice::Entry EncryptionTypeChoice::kEntries[7] = {
    {"Normal", 0}, {"Blowfish", 1}, {"Triple DES", 2}, {"DES", 3},
    {"RC4", 5},    {"MDC/SHS", 4},  {"Safer", 6},
};

const char* const EncryptionTypeChoice::kWarning =
    "Changing the encryption type takes a short delay after OK is pressed: every password "
    "record is deciphered with the old type and enciphered with the new one. Close all other "
    "copies of Varnolt and the Varnolt Monitor first, and make a backup before you change it.";

EncryptionTypeChoice::EncryptionTypeChoice(QWidget* parent)
    : QGroupBox(QStringLiteral("Encryption Type"), parent), m_buttons(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("EncType"));
    auto* radios = new QVBoxLayout;
    for (const Entry& entry : kEntries) {
        auto* button = new QRadioButton(QString::fromUtf8(entry.text), this);
        button->setObjectName(QStringLiteral("EncType%1").arg(entry.cipher));
        // The id is the cipher number, not the position: RC4's button gets id 5 and object name
        // EncType5.
        m_buttons->addButton(button, entry.cipher);
        radios->addWidget(button);
    }
    auto* warning = new QLabel(QString::fromUtf8(kWarning), this);
    warning->setObjectName(QStringLiteral("EncTypeWarning"));
    warning->setWordWrap(true);
    warning->setMinimumWidth(180);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(radios);
    // Stretch 1 gives the warning the width left over beside the radios.
    layout->addWidget(warning, 1, Qt::AlignTop);
}

int EncryptionTypeChoice::chosen() const {
    return m_buttons->checkedId();
}

void EncryptionTypeChoice::choose(int cipher) {
    // For an unknown number such as 9 no button exists, so every button is unchecked and chosen()
    // then returns -1.
    if (QAbstractButton* button = m_buttons->button(cipher)) {
        button->setChecked(true);
        return;
    }
    // Nothing chosen: an exclusive group keeps its last button checked otherwise.
    m_buttons->setExclusive(false);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

} // namespace vn
