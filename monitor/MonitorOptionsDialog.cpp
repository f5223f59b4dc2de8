/*
 * Builds the Options dialog from the stored settings and writes them back on OK. The constructor
 * reads the values to show through readForOptions, which may already store a corrected interval
 * and group size, and it records whether stay-on-top was on. accept() copies the five controls
 * over the caller's working settings and stores them; store() then reads interval and group size
 * back into the caller's copy. Cancel runs the base reject, so nothing changes beyond what opening
 * wrote.
 */
#include "monitor/MonitorOptionsDialog.h"

#include "framework/seams/UserInterface.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace vn {
namespace {

constexpr int kHighestInterval = 9999;
constexpr int kHighestGroupSize = 255;

// The spin box runs from 0 to highest, and the long value is clamped first so the int cast cannot
// overflow; a stored interval of 20000 shows as 9999.
QSpinBox* numberBox(QWidget* parent, const char* name, int highest, long value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setRange(0, highest);
    box->setValue(static_cast<int>(std::clamp<long>(value, 0, highest)));
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* text, const char* name, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setChecked(checked);
    return box;
}

} // namespace

// readForOptions needs m_working already bound, which the member order in the header ensures,
// since members are initialised in declaration order.
MonitorOptionsDialog::MonitorOptionsDialog(SettingsStore& store, UserInterface& ui,
                                           MonitorSettings& working, QWidget* parent)
    : QDialog(parent), m_store(store), m_ui(ui), m_working(working),
      m_shown(monitor_settings::readForOptions(store, working)),
      m_stayOnTopAtOpening(working.stayOnTop) {
    setWindowTitle(QStringLiteral("Options"));
    setObjectName(QStringLiteral("MonitorOptions"));

    auto* sendGroup = new QGroupBox(QStringLiteral("Send to Other Applications"), this);
    auto* sendLayout = new QFormLayout(sendGroup);
    m_sendInterval = numberBox(sendGroup, "VN_GD", kHighestInterval, m_shown.sendInterval);
    m_groupSize = numberBox(sendGroup, "VN_BS", kHighestGroupSize, m_shown.groupSize);
    sendLayout->addRow(QStringLiteral("Send Interval (1/100ths of a second):"), m_sendInterval);
    sendLayout->addRow(QStringLiteral("Maximum Number of Characters per Send Group:"), m_groupSize);

    m_askOnRestore = checkBox(this, "Select user every time the monitor is restored from the tray",
                              "VN_ASK", m_shown.askOnRestore);
    auto* note =
        new QLabel(QStringLiteral("(Normal user/password entry requirements apply)"), this);
    note->setIndent(24);
    m_askBeforeMinimise = checkBox(this, "Select user before minimizing on start up", "VN_ASKIMM",
                                   m_shown.askBeforeMinimise);
    m_stayOnTop = checkBox(this, "Stay on top when not minimized", "VN_SOT", m_shown.stayOnTop);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &MonitorOptionsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &MonitorOptionsDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sendGroup);
    layout->addWidget(m_askOnRestore);
    layout->addWidget(note);
    layout->addWidget(m_askBeforeMinimise);
    layout->addWidget(m_stayOnTop);
    layout->addLayout(buttons);
}

void MonitorOptionsDialog::accept() {
    // Starting from m_working keeps the fields the dialog does not show, such as encType.
    MonitorSettings values = m_working;
    values.sendInterval = m_sendInterval->value();
    values.groupSize = m_groupSize->value();
    values.askOnRestore = m_askOnRestore->isChecked();
    values.askBeforeMinimise = m_askBeforeMinimise->isChecked();
    values.stayOnTop = m_stayOnTop->isChecked();
    // store() writes the values and replaces interval and group size with what it reads back,
    // adjusted by the startup rules; only then does m_working change.
    monitor_settings::store(m_store, values);
    m_working = values;
    // Only switching stay-on-top off brings the message; switching it on says nothing.
    if (m_stayOnTopAtOpening && !values.stayOnTop) {
        m_ui.message({"Information",
                      "The removal of the \"Stay On Top\" attribute will not take effect until "
                      "your next Varnolt Monitor session.",
                      Icon::Information, ButtonOk, ButtonOk});
    }
    QDialog::accept();
}

} // namespace vn
