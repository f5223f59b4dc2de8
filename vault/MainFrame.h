#pragma once

#include "send/desktop/Desktop.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QTimer;
class QToolButton;

namespace vn {

struct VaultState;
enum class ReportKind;
class ActivityFilter;
class DesktopSendPort;
class FrameTimerDuties;
class NavigationButtons;
class PasswordMonitorSource;
class RecordNavigation;
class SplashWindow;
class VaultMonitor;

// The vault's main window: menus, toolbar, status bar and the once-a-second duties (clock,
// clipboard clearing, inactivity close-down, the window monitor). Every window opened from it
// is a child window of its document area.
class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    MainFrame(VaultState& state, Desktop& desktop, QWidget* parent = nullptr);
    ~MainFrame() override;

    QMdiArea* documentArea() const { return m_area; }
    VaultMonitor& monitor() { return *m_monitor; }

    // Windows built elsewhere plug in here; until then their items stay disabled. The password
    // list gets the user button's number (0 to 2), or nothing for a list that asks for a user.
    void setPasswordListOpener(std::function<void(std::optional<int> userButton)> opener);
    void setUserSetupOpener(std::function<void()> opener);
    // The File menu's reports and "Print &Setup ...".
    void setReportOpeners(std::function<void(ReportKind)> report, std::function<void()> printSetup);
    // Reads the first three users in stored order again for the user buttons.
    void refreshUserButtons();

    // One pass of the timer duties (the timer calls it once a second).
    void runTimerDuties();
    void toggleMonitor();
    void filterClipboard();
    // "Monitor clear": empties the send queue.
    void postMonitorClear();

    QString statusZone(int zone) const;
    WindowHandle lastForegroundWindow() const { return m_lastForeground; }
    const std::string& filteredClipboard() const { return m_filteredClipboard; }

    // The splash until the main window is first used; nullptr after that.
    SplashWindow* splash() const;
    // The current child window when it can be moved through from the toolbar.
    RecordNavigation* navigationTarget() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Notices;

    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void openOptions();
    void openAbout();
    void startCloseDown();
    void refreshIndicator();
    void userActivity();
    void watchFirstUse();
    void closeSplash();
    void openPasswordList(std::optional<int> userButton);
    WindowHandle ownWindowHandle() const;

    VaultState& m_state;
    Desktop& m_desktop;
    QMdiArea* m_area;
    QTimer* m_timer;
    std::unique_ptr<Notices> m_notices;
    std::unique_ptr<DesktopSendPort> m_port;
    std::unique_ptr<PasswordMonitorSource> m_entries;
    std::unique_ptr<VaultMonitor> m_monitor;
    std::unique_ptr<FrameTimerDuties> m_duties;
    ActivityFilter* m_activity = nullptr;
    NavigationButtons* m_navigation = nullptr;
    QPointer<SplashWindow> m_splash;
    bool m_splashStarted = false;

    QAction* m_passwordsAction = nullptr;
    QAction* m_usersAction = nullptr;
    std::array<QAction*, 3> m_userButtons{};
    std::array<std::string, 3> m_userNames;
    QToolButton* m_monitorSwitch = nullptr;
    QLabel* m_indicator = nullptr;
    std::array<QLabel*, 3> m_zones{};
    std::function<void(std::optional<int>)> m_passwordListOpener;
    std::function<void()> m_userSetupOpener;
    std::function<void(ReportKind)> m_reportOpener;
    std::function<void()> m_printSetupOpener;
    std::vector<QAction*> m_printActions;
    WindowHandle m_lastForeground = 0;
    std::string m_filteredClipboard;
    bool m_closeDownOpen = false;
};

} // namespace vn
