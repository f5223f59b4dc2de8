#pragma once

#include "framework/forms/WindowRequest.h"
#include "monitor/MonitorPopup.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;

namespace vn {

class DesktopSendPort;
class MonitorListModel;
class MonitorProgramQueue;
class PasswordMonitorSource;
class PasswordPrompt;
class PasswordRowReader;
class TrayArea;
struct MonitorState;

// "Varnolt Monitor": the current user's entries with send, clipboard, URL and form buttons, the
// tray icon it lives behind, and the once-a-second timer that runs the window monitor and
// animates the tray while there are entries to watch.
class MonitorWindow : public QWidget {
    Q_OBJECT
public:
    // Runs the password form on the Passwords record buffer; the default shows the monitor
    // program's variant of the real one.
    using FormProcedure = std::function<Response(Request, QWidget* parent)>;

    MonitorWindow(MonitorState& state, TrayArea& tray, QWidget* parent = nullptr);
    ~MonitorWindow() override;

    // The start-up after the window is made: the request to go to the tray, the preset, the
    // current user (asked for at once when the settings say so), the send queue and the list.
    void start();

    void setFormProcedure(FormProcedure form) { m_form = std::move(form); }
    // The prompt of the user selection's password check (the "Security Check" window unless a
    // test gives another).
    void setPasswordPrompt(PasswordPrompt* prompt) { m_prompt = prompt; }

    // The buttons' actions.
    // Runs the user selection; true when a user was chosen (else the window goes to the tray).
    bool selectUser();
    void showToolsMenu();
    void startUrl();
    void add();
    void edit();
    void openOptions();
    void send();
    void copyToClipboard();

    // The tray and the window's states.
    void goToTray();
    void restore();
    void applyStayOnTop();
    bool inTray() const { return m_inTray; }

    // The popup menu of the moment: of the shown window, or of the tray icon otherwise.
    std::vector<PopupItem> popupItems() const;
    QMenu* makePopup(QWidget* parent);
    void choose(PopupChoice choice);
    void switchMonitor();
    void reloadQueue();
    void showAbout();

    // One tick of the timer (it calls this once a second).
    void runTimer();
    int animationFrame() const { return m_frame; }
    // The name of the picture the tray shows ("orb", "bar3", ...); blank while not in the tray.
    QString trayPicture() const { return m_trayPicture; }

    MonitorProgramQueue& queue() { return *m_queue; }
    QTableView* list() const { return m_list; }
    MonitorListModel* model() const { return m_model; }
    QComboBox* presetBox() const { return m_preset; }
    QPushButton* button(const QString& text) const;
    void refreshList();

signals:
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool rereadHighlighted(bool forChange);
    bool decipherBuffer();
    bool loadCurrentUser();
    void chooseUserAtStart();
    void runForm(Request request);
    void showTrayPicture(const QString& name);
    void updateButtons();
    void saveListLayout();
    void restoreListLayout();

    MonitorState& m_state;
    TrayArea& m_tray;
    FormProcedure m_form;
    PasswordPrompt* m_prompt = nullptr;
    std::unique_ptr<PasswordPrompt> m_dialogPrompt;
    std::unique_ptr<PasswordRowReader> m_reader;
    std::unique_ptr<DesktopSendPort> m_port;
    std::unique_ptr<PasswordMonitorSource> m_entries;
    std::unique_ptr<MonitorProgramQueue> m_queue;
    QTimer* m_timer;
    QTableView* m_list;
    MonitorListModel* m_model;
    QComboBox* m_preset;
    std::vector<QPushButton*> m_rowButtons;
    QPushButton* m_addButton = nullptr;

    bool m_inTray = false;
    bool m_goingToTray = false;
    bool m_stayOnTopApplied = false;
    int m_frame = 0;
    int m_ticks = 0;
    QString m_trayPicture;
};

} // namespace vn
