/*
 * Builds the Generate Password dialog and runs it over a PasswordGeneration that supplies the
 * opening choices, generates and stores defaults. The radio buttons carry ids that map straight
 * back to a PasswordType or an index of kConcatenationValues, so choices() and showChoices()
 * translate between buttons and GeneratorChoices. OK checks the size and type, then generates and
 * accepts only on success. Fast Generate shows and uses the fast choices and accepts whatever the
 * result. runGeneratePassword reports generated() after the modal run.
 */
#include "vault/generator/GeneratePasswordDialog.h"

#include "framework/ui/DialogUnits.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>
#include <utility>
#include <vector>

namespace vn {
namespace {

struct Choice {
    const char* label;
    int id;
};

// Each button's id is the PasswordType value itself, so a checked id casts back to the type.
constexpr std::array<Choice, 5> kTypeChoices{{
    {"Wor&d", static_cast<int>(PasswordType::Word)},
    {"&Concatenated Words", static_cast<int>(PasswordType::ConcatenatedWords)},
    {"&Alphabet Only", static_cast<int>(PasswordType::AlphabetOnly)},
    {"Alpha&numeric", static_cast<int>(PasswordType::Alphanumeric)},
    {"A&ll Characters", static_cast<int>(PasswordType::AllCharacters)},
}};

constexpr std::array<const char*, 3> kConcatenationLabels{"&Plus Sign", "H&yphen", "&Number"};
// Parallel to the labels: a concatenation button's id is its index here.
constexpr std::array<const char*, 3> kConcatenationValues{kPlusSign, kHyphen, kNumber};

// The smallest size the window may be resized to, in dialog units of its font.
constexpr int kMinimumWidthUnits = 200;
constexpr int kMinimumHeightUnits = 89;

QGroupBox* radioGroup(QWidget* parent, const QString& title, QButtonGroup* buttons,
                      const std::vector<std::pair<QString, int>>& choices) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    // Each button joins both the group box, which lays it out, and the QButtonGroup, which keeps
    // the choice exclusive and maps the button to its id.
    for (const auto& [label, id] : choices) {
        auto* button = new QRadioButton(label, group);
        buttons->addButton(button, id);
        layout->addWidget(button);
    }
    return group;
}

// Checks the button with the id, or none at all (an exclusive group keeps one checked).
void checkOnly(QButtonGroup* buttons, int id) {
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while an id of -1 clears every button.
    buttons->setExclusive(false);
    for (QAbstractButton* button : buttons->buttons()) {
        button->setChecked(buttons->id(button) == id);
    }
    buttons->setExclusive(true);
}

} // namespace

GeneratePasswordDialog::GeneratePasswordDialog(PasswordGeneration& generation,
                                               GeneratorVariant variant, QWidget* parent)
    : QDialog(parent), m_generation(generation), m_types(new QButtonGroup(this)),
      m_size(new QSpinBox(this)), m_concatenations(new QButtonGroup(this)),
      m_ok(new QPushButton(tr("&OK"), this)), m_cancel(new QPushButton(tr("Cancel"), this)) {
    setObjectName("GeneratePassword");
    setWindowTitle(tr("Generate Password"));
    setSizeGripEnabled(true);

    std::vector<std::pair<QString, int>> types;
    for (const Choice& choice : kTypeChoices) {
        types.emplace_back(tr(choice.label), choice.id);
    }
    m_typeGroup = radioGroup(this, tr("Password Type"), m_types, types);

    std::vector<std::pair<QString, int>> joiners;
    for (std::size_t i = 0; i < kConcatenationLabels.size(); ++i) {
        joiners.emplace_back(tr(kConcatenationLabels[i]), static_cast<int>(i));
    }
    m_concatenationGroup = radioGroup(this, tr("Type Of Concatenation"), m_concatenations, joiners);

    // With the range set first, setValue in showChoices clamps an out-of-range default into it.
    m_size->setRange(static_cast<int>(kSmallestPasswordSize),
                     static_cast<int>(kLargestPasswordSize));
    auto* sizeLabel = new QLabel(tr("&Size:"), this);
    sizeLabel->setBuddy(m_size);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_size);
    sizeRow->addWidget(new QLabel(tr("characters"), this));
    sizeRow->addStretch();

    auto* choicesColumn = new QVBoxLayout;
    choicesColumn->addLayout(sizeRow);
    choicesColumn->addWidget(m_concatenationGroup);
    choicesColumn->addStretch();
    auto* choicesRow = new QHBoxLayout;
    choicesRow->addWidget(m_typeGroup);
    choicesRow->addLayout(choicesColumn);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    // Fast Generate is created and connected only for the vault variant; otherwise the row holds
    // just OK and Cancel.
    if (variant == GeneratorVariant::Vault) {
        m_fastGenerate = new QPushButton(tr("Fast Generat&e"), this);
        buttons->addWidget(m_fastGenerate);
        connect(m_fastGenerate, &QPushButton::clicked, this,
                &GeneratePasswordDialog::onFastGenerate);
    }
    buttons->addWidget(m_cancel);
    m_ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choicesRow);
    layout->addStretch();
    layout->addLayout(buttons);

    // Toggling a type re-applies the enabling rule, so the size and concatenation controls follow
    // the checked type.
    connect(m_types, &QButtonGroup::idToggled, this, [this] { applyEnablingRule(); });
    connect(m_ok, &QPushButton::clicked, this, &GeneratePasswordDialog::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &GeneratePasswordDialog::reject);

    // Runs after the connections and the layout, so the opening choices also set the enabled
    // state. The minimum size is taken last, from the filled layout.
    showChoices(m_generation.openingChoices());
    setMinimumToDialogUnits();
}

QRadioButton* GeneratePasswordDialog::typeButton(PasswordType type) const {
    return qobject_cast<QRadioButton*>(m_types->button(static_cast<int>(type)));
}

QRadioButton* GeneratePasswordDialog::concatenationButton(int index) const {
    return qobject_cast<QRadioButton*>(m_concatenations->button(index));
}

GeneratorChoices GeneratePasswordDialog::choices() const {
    GeneratorChoices choices;
    choices.size = m_size->value();
    // checkedId is -1 when nothing is checked, which leaves type empty; onOk treats that as not
    // yet chosen.
    if (const int type = m_types->checkedId(); type >= 0) {
        choices.type = static_cast<PasswordType>(type);
    }
    if (const int joiner = m_concatenations->checkedId(); joiner >= 0) {
        choices.concatenation = kConcatenationValues[static_cast<std::size_t>(joiner)];
    }
    return choices;
}

void GeneratePasswordDialog::showChoices(const GeneratorChoices& choices) {
    m_size->setValue(static_cast<int>(choices.size));
    checkOnly(m_types, choices.type ? static_cast<int>(*choices.type) : -1);
    int joiner = -1;
    for (std::size_t i = 0; i < kConcatenationValues.size(); ++i) {
        // No match leaves joiner at -1, which unchecks all three buttons.
        if (choices.concatenation == kConcatenationValues[i]) {
            joiner = static_cast<int>(i);
        }
    }
    checkOnly(m_concatenations, joiner);
    applyEnablingRule();
}

void GeneratePasswordDialog::applyEnablingRule() {
    const bool concatenated =
        m_types->checkedId() == static_cast<int>(PasswordType::ConcatenatedWords);
    // For concatenated words the size cannot be edited and the joiner can; for every other type it
    // is the reverse.
    m_size->setEnabled(!concatenated);
    m_concatenationGroup->setEnabled(concatenated);
}

void GeneratePasswordDialog::onOk() {
    const GeneratorChoices chosen = choices();
    // Each failed check keeps the dialog open and puts the focus on the control to correct.
    if (chosen.size == 0) {
        m_size->setFocus();
        return;
    }
    if (!chosen.type) {
        m_typeGroup->setFocus();
        if (!m_types->buttons().isEmpty()) {
            m_types->buttons().constFirst()->setFocus();
        }
        return;
    }
    // A word list without a usable word has been reported; another type may still be chosen.
    if (!m_generation.generate(chosen)) {
        return;
    }
    m_generated = true;
    // Defaults are stored only on this path; Fast Generate does not store them.
    m_generation.storeDefaults(chosen);
    accept();
}

void GeneratePasswordDialog::onFastGenerate() {
    const GeneratorChoices fast = m_generation.fastChoices(choices());
    showChoices(fast);
    // The fast choices are shown before generating. The dialog closes even when generation fails,
    // and generated() then reports false.
    m_generated = m_generation.generate(fast);
    accept();
}

void GeneratePasswordDialog::setMinimumToDialogUnits() {
    setMinimumSize(
        minimumSizeHint().expandedTo(dialogUnits(*this, kMinimumWidthUnits, kMinimumHeightUnits)));
}

bool runGeneratePassword(const GeneratorServices& services, QWidget* parent,
                         GeneratorVariant variant) {
    PasswordGeneration generation(services);
    GeneratePasswordDialog dialog(generation, variant, parent);
    // The exec result is not used: Cancel and a failed Fast Generate both come out through
    // generated().
    dialog.exec();
    return dialog.generated();
}

} // namespace vn
