#pragma once

#include "vault/options/OptionsValues.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace vn {

class EncryptionTypeChoice;
struct VaultState;

// "Varnolt Options": the program-wide settings. OK writes them and reloads the program's copy;
// Cancel leaves everything as it was.
class OptionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit OptionsWindow(VaultState& state, QWidget* parent = nullptr);

    void accept();
    void reject();

protected:
    // A child window, not a dialog: Return/Enter and Escape are given their dialog meaning here.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseFont();
    void validate();
    void showSample();
    OptionsValues valuesShown() const;

    VaultState& m_state;
    OptionsValues m_loaded;
    FontChoice m_font;
    QCheckBox* m_skip;
    QCheckBox* m_hideClipboard;
    QSpinBox* m_clearSeconds;
    QSpinBox* m_idleMinutes;
    EncryptionTypeChoice* m_encryption;
    QComboBox* m_dateFormat;
    QSpinBox* m_sendInterval;
    QSpinBox* m_groupSize;
    QCheckBox* m_monitor;
    QLabel* m_sample;
    // A database job runs: the window neither closes nor starts another.
    bool m_busy = false;
};

} // namespace vn
