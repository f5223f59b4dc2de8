/*
 * Builds the modeless Find window: a text entry, a Match Case box, an Up/Down choice, and Next and
 * Cancel buttons. Next stays disabled while the entry is empty. Each click on Next emits findNext
 * with a fresh snapshot from search() and leaves the window open, while Cancel rejects it.
 */
#include "vault/viewers/FindDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vn {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent), m_findWhat(new QLineEdit(this)),
      m_matchCase(new QCheckBox(tr("Match &Case"), this)), m_up(new QRadioButton(tr("&Up"))),
      m_down(new QRadioButton(tr("&Down"))), m_next(new QPushButton(tr("&Next"), this)),
      m_cancel(new QPushButton(tr("&Cancel"), this)) {
    setWindowTitle(tr("Find"));
    setObjectName("Find");
    auto* prompt = new QLabel(tr("Find What:"), this);
    prompt->setBuddy(m_findWhat);

    auto* direction = new QGroupBox(tr("&Direction"), this);
    auto* directionLayout = new QHBoxLayout(direction);
    // The radio buttons are made without a parent; adding them to the group box's layout makes the
    // group box their parent.
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    // Down is the starting choice, so search() reports Down until Up is picked.
    m_down->setChecked(true);

    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(prompt);
    entryRow->addWidget(m_findWhat, 1);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(m_matchCase);
    optionsRow->addStretch();
    optionsRow->addWidget(direction);
    auto* fields = new QVBoxLayout;
    fields->addLayout(entryRow);
    fields->addLayout(optionsRow);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    m_next->setDefault(true);
    // Nothing to search for until something is typed.
    m_next->setEnabled(false);
    connect(m_findWhat, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_next->setEnabled(!text.isEmpty()); });
    // search() is read at click time, so options changed between presses apply to the next search.
    connect(m_next, &QPushButton::clicked, this, [this] { emit findNext(search()); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TextSearch FindDialog::search() const {
    TextSearch search;
    search.text = m_findWhat->text();
    search.matchCase = m_matchCase->isChecked();
    // Up is reported only when its button is checked; anything else counts as Down.
    search.direction = m_up->isChecked() ? SearchDirection::Up : SearchDirection::Down;
    return search;
}

} // namespace vn
