#pragma once

#include "monitor/MonitorSettings.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace vn {

class SettingsStore;
class UserInterface;

// "Options": the monitor program's own settings and the pacing of the normal send, which the
// vault shares. Opening raises a send interval below 20 and a group size of 0 in the table; OK
// stores the five values and reads interval and group size back; Cancel changes nothing.
class MonitorOptionsDialog : public QDialog {
    Q_OBJECT
public:
    MonitorOptionsDialog(SettingsStore& store, UserInterface& ui, MonitorSettings& working,
                         QWidget* parent = nullptr);

    QSpinBox* sendIntervalBox() const { return m_sendInterval; }
    QSpinBox* groupSizeBox() const { return m_groupSize; }
    QCheckBox* askOnRestoreBox() const { return m_askOnRestore; }
    QCheckBox* askBeforeMinimiseBox() const { return m_askBeforeMinimise; }
    QCheckBox* stayOnTopBox() const { return m_stayOnTop; }

    void accept() override;

private:
    SettingsStore& m_store;
    UserInterface& m_ui;
    MonitorSettings& m_working;
    MonitorSettings m_shown;
    bool m_stayOnTopAtOpening;
    QSpinBox* m_sendInterval;
    QSpinBox* m_groupSize;
    QCheckBox* m_askOnRestore;
    QCheckBox* m_askBeforeMinimise;
    QCheckBox* m_stayOnTop;
};

} // namespace vn
