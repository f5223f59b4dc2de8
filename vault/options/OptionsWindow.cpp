/*
 * The options child window loads the stored values once into m_loaded and shows them in its
 * controls. On OK it gathers the controls back into an OptionsValues and saves them. When another
 * cipher was picked, it then closes the other child windows and converts the passwords. The
 * database jobs run behind a progress window with an event loop of its own, so m_busy makes OK,
 * Validate, Cancel and closing do nothing while a job runs. The report font is kept apart in
 * m_font and previewed on the sample label.
 */
#include "vault/options/OptionsWindow.h"

#include "vault/VaultState.h"
#include "vault/backup/BackupLaunch.h"
#include "vault/frame/ChildWindows.h"
#include "vault/options/DatabaseMaintenance.h"
#include "vault/options/EncryptionTypeChoice.h"
#include "vault/options/OtherWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vn {
namespace {

QSpinBox* numberBox(QWidget* parent, const char* name, int maximum, const char* tip = nullptr) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    // Every number box starts at 0, so a negative stored value is shown as 0.
    box->setRange(0, maximum);
    if (tip)
        box->setToolTip(QString::fromUtf8(tip));
    return box;
}

QCheckBox* flagBox(QWidget* parent, const char* name, const char* label,
                   const char* tip = nullptr) {
    auto* box = new QCheckBox(QString::fromUtf8(label), parent);
    box->setObjectName(QString::fromUtf8(name));
    if (tip)
        box->setToolTip(QString::fromUtf8(tip));
    return box;
}

// For example, 150000 stored seconds show as 99999 in the box, and that shown value is what OK
// writes back.
int clampToBox(long value, const QSpinBox* box) {
    return static_cast<int>(std::clamp<long>(value, box->minimum(), box->maximum()));
}

} // namespace

// m_font is copied from m_loaded, which works because m_loaded is declared before m_font.
OptionsWindow::OptionsWindow(VaultState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_loaded(loadOptions(state.settingsStore)),
      m_font(m_loaded.reportFont) {
    setWindowTitle(QStringLiteral("Varnolt Options"));
    setObjectName(QStringLiteral("Options"));

    m_skip = flagBox(this, "VN_Skip", "Skip Copy/Paste Buttons when tabbing through password form");
    m_hideClipboard = flagBox(this, "VN_HC", "Hide Clipboard Contents",
                              "Hide clipboard display on passwords windows");
    auto* preferences = new QGroupBox(QStringLiteral("Preferences"), this);
    auto* prefLayout = new QVBoxLayout(preferences);
    prefLayout->addWidget(m_skip);
    prefLayout->addWidget(m_hideClipboard);
    m_dateFormat = new QComboBox(this);
    m_dateFormat->setObjectName(QStringLiteral("DateFormat"));
    for (const DateFormatChoice& choice : dateFormatChoices())
        m_dateFormat->addItem(QString::fromUtf8(choice.shown));
    auto* dateRow = new QFormLayout;
    dateRow->addRow(QStringLiteral("Date Format:"), m_dateFormat);
    prefLayout->addLayout(dateRow);

    m_clearSeconds = numberBox(this, "VN_CI", 99999, "Enter # of seconds or 0 to disable");
    m_idleMinutes = numberBox(this, "VN_IT", 9999, "Enter # of minutes or 0 to disable");
    m_encryption = new EncryptionTypeChoice(this);
    auto* validate = new QPushButton(QStringLiteral("Validate database"), this);
    validate->setObjectName(QStringLiteral("validate"));
    auto* backup = new QPushButton(QStringLiteral("&Make Backup"), this);
    backup->setObjectName(QStringLiteral("backup"));
    connect(backup, &QPushButton::clicked, this,
            [this] { startChangeBackup(m_state.shell, m_state.ui); });
    auto* security = new QGroupBox(QStringLiteral("Security"), this);
    auto* secLayout = new QFormLayout(security);
    secLayout->addRow(QStringLiteral("Clear clipboard contents after how many seconds:"),
                      m_clearSeconds);
    secLayout->addRow(QStringLiteral("Close after how many minutes of inactivity:"), m_idleMinutes);
    secLayout->addRow(m_encryption);
    auto* secButtons = new QHBoxLayout;
    secButtons->addWidget(validate);
    secButtons->addWidget(backup);
    secButtons->addStretch();
    secLayout->addRow(secButtons);

    m_sendInterval = numberBox(this, "VN_GD", 9999);
    // A stored group size above 255 is shown, and saved on OK, as 255.
    m_groupSize = numberBox(this, "VN_BS", 255);
    m_monitor = flagBox(this, "VN_MA", "Monitor Active at Startup");
    auto* sending = new QGroupBox(QStringLiteral("Send to Other Applications"), this);
    auto* sendLayout = new QFormLayout(sending);
    sendLayout->addRow(QStringLiteral("Send Interval (1/100ths of a second):"), m_sendInterval);
    sendLayout->addRow(QStringLiteral("Maximum Number of Characters per Send Group:"), m_groupSize);
    sendLayout->addRow(m_monitor);

    auto* reports = new QGroupBox(QStringLiteral("Reports"), this);
    auto* repLayout = new QHBoxLayout(reports);
    auto* fontButton = new QPushButton(QStringLiteral("Select Report Font"), this);
    fontButton->setObjectName(QStringLiteral("font"));
    m_sample = new QLabel(QStringLiteral("Sample Text"), this);
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setMinimumWidth(160);
    repLayout->addWidget(fontButton);
    repLayout->addWidget(m_sample, 1);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(preferences);
    left->addWidget(reports);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(security);
    right->addWidget(sending);
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    m_skip->setChecked(m_loaded.skipCopyPaste);
    m_hideClipboard->setChecked(m_loaded.hideClipboard);
    m_clearSeconds->setValue(clampToBox(m_loaded.clearClipboardSeconds, m_clearSeconds));
    m_idleMinutes->setValue(clampToBox(m_loaded.idleMinutes, m_idleMinutes));
    m_sendInterval->setValue(clampToBox(m_loaded.sendInterval, m_sendInterval));
    m_groupSize->setValue(clampToBox(m_loaded.groupSize, m_groupSize));
    m_monitor->setChecked(m_loaded.monitorAtStart);
    const std::optional<std::string> shown = dateFormatShown(m_loaded.dateFormat);
    // A blank or unknown code leaves no item selected, so the combo shows empty text and OK keeps
    // the stored code.
    m_dateFormat->setCurrentIndex(shown ? m_dateFormat->findText(QString::fromStdString(*shown))
                                        : -1);
    // An unknown stored cipher leaves no button checked; chosen() then gives -1 and OK converts
    // nothing.
    m_encryption->choose(m_loaded.encType);
    showSample();

    connect(validate, &QPushButton::clicked, this, &OptionsWindow::validate);
    connect(fontButton, &QPushButton::clicked, this, &OptionsWindow::chooseFont);
    connect(ok, &QPushButton::clicked, this, &OptionsWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &OptionsWindow::reject);
}

OptionsValues OptionsWindow::valuesShown() const {
    // Starting from m_loaded keeps what the window does not edit, such as dateFormat, which
    // saveOptions takes from the combo's text instead.
    OptionsValues values = m_loaded;
    values.skipCopyPaste = m_skip->isChecked();
    values.hideClipboard = m_hideClipboard->isChecked();
    values.clearClipboardSeconds = m_clearSeconds->value();
    values.idleMinutes = m_idleMinutes->value();
    values.sendInterval = m_sendInterval->value();
    values.groupSize = m_groupSize->value();
    values.monitorAtStart = m_monitor->isChecked();
    values.reportFont = m_font;
    values.encType = m_encryption->chosen();
    return values;
}

void OptionsWindow::accept() {
    if (m_busy)
        return;
    const OptionsValues values = valuesShown();
    // Everything but the cipher is saved first, so it is kept even when the conversion is refused
    // or stops.
    saveOptions(m_state.settingsStore, values, m_dateFormat->currentText().toStdString(),
                m_state.settings);
    // -1 (nothing chosen) and the loaded cipher both skip the conversion.
    if (values.encType >= 0 && values.encType != m_loaded.encType) {
        // m_busy stays set across closing the other windows and the whole conversion, both of
        // which can handle events while this call is under way.
        m_busy = true;
        // No other window may hold a record while the passwords change under it.
        if (closeOtherChildWindows(this))
            convertEncryptionType(m_state, this, m_loaded.encType, values.encType);
        else
            m_state.ui.message({"Conversion Stopped",
                                "The encryption type was not changed: another window of "
                                "Varnolt stayed open. Close it and try again.",
                                Icon::Exclamation, ButtonOk, ButtonOk});
        m_busy = false;
    }
    // The window closes whatever came of the conversion.
    closeChildWindow(this);
}

void OptionsWindow::reject() {
    // Cancel writes nothing, and it is ignored while a job runs.
    if (!m_busy)
        closeChildWindow(this);
}

void OptionsWindow::validate() {
    if (m_busy)
        return;
    // Set for the whole validation, during which the progress window's loop runs.
    m_busy = true;
    runDatabaseValidation(m_state, this);
    m_busy = false;
}

void OptionsWindow::closeEvent(QCloseEvent* event) {
    // A database job is running in this window: it ends first.
    if (m_busy)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void OptionsWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Escape is Cancel, so it too is ignored while a job runs.
    case Qt::Key_Escape:
        reject();
        return;
    // For example, Return with the focus on Validate database runs the validation, not OK; with
    // the focus on Cancel it cancels.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button with the focus does its own work, as in any dialog; elsewhere Return is OK.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void OptionsWindow::chooseFont() {
    // A cancelled font dialog gives nothing, leaving m_font and the sample as they were; m_font is
    // stored only when OK saves.
    if (const std::optional<FontChoice> chosen =
            m_state.ui.chooseFont("Select Report Font", m_font)) {
        m_font = *chosen;
        showSample();
    }
}

void OptionsWindow::showSample() {
    // Each part falls back to the window's own font: an empty family, or a size such as "" or "0"
    // that is not a positive number, keeps the default.
    QFont font = this->font();
    if (!m_font.family.empty())
        font.setFamily(QString::fromStdString(m_font.family));
    bool ok = false;
    const double points = QString::fromStdString(m_font.size).toDouble(&ok);
    if (ok && points > 0)
        font.setPointSizeF(points);
    const QString style = QString::fromStdString(m_font.style);
    // Style words match anywhere and in any case, so "Bold Italic" sets both.
    font.setBold(style.contains(QStringLiteral("Bold"), Qt::CaseInsensitive));
    font.setItalic(style.contains(QStringLiteral("Italic"), Qt::CaseInsensitive));
    m_sample->setFont(font);
    const QString colour = QString::fromStdString(m_font.colour);
    // A colour name that QColor rejects clears the style sheet, so the sample takes the default
    // colour.
    m_sample->setStyleSheet(
        QColor::isValidColorName(colour) ? QStringLiteral("color: %1;").arg(colour) : QString());
}

} // namespace vn
