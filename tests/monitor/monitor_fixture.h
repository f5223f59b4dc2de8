#pragma once

// The monitor window on a real data folder that the vault's start-up has set up (offscreen
// platform), with a tray, a desktop, a clock and a clipboard in memory.
#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"
#include "monitor/MonitorListModel.h"
#include "monitor/MonitorState.h"
#include "monitor/MonitorWindow.h"
#include "monitor/TrayArea.h"
#include "send/monitor/MonitorProgramQueue.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/frame_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace vn::test {

// A notification area in memory: present or not, with the pictures it was given.
class FakeTray : public TrayArea {
public:
    bool add(const QIcon&, const QString& tip) override {
        ++adds;
        lastTip = tip;
        shown = available;
        return available;
    }
    void change(const QIcon&) override { ++changes; }
    void remove() override {
        shown = false;
        ++removes;
    }

    bool available = true;
    bool shown = false;
    int adds = 0;
    int changes = 0;
    int removes = 0;
    QString lastTip;
};

// Records what was handed to the desktop's opener.
class OpenerShell : public NoShell {
public:
    bool openDocument(const std::string& url) override {
        opened.push_back(url);
        return false;
    }
    std::vector<std::string> opened;
};

// Entries are written with designated initialisers that name only what a test cares about; the
// other fields keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct Entry {
    std::string service = "Bank";
    std::string name = "bob";
    std::string password = "x1";
    std::string windowTitle;
    std::string sendText = "[Name][Tab][Password][Enter]";
    long secondsToWait = 0;
    long doNotRepeat = 0;
    bool monitor = false;
    std::string program;
    std::string url;
};

class MonitorFolder : public SettingsFolder {
protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        db->configuration().open();
        db->passwords().open();
        db->users().open();
    }
    void TearDown() override {
        window.reset();
        state.reset();
        db->users().close();
        db->passwords().close();
        db->configuration().close();
        SettingsFolder::TearDown();
    }

    void setSetting(const char* name, long value) { store->writeNumber(value, name); }

    // The window as the program makes it, before its start-up.
    MonitorWindow& makeWindow() {
        state = std::make_unique<MonitorState>(ui, clock, clipboard, shell, desktop, driver, *db,
                                               *store, monitor_settings::readAtStartup(*store),
                                               store->reload());
        window = std::make_unique<MonitorWindow>(*state, tray);
        window->setPasswordPrompt(&prompt);
        return *window;
    }
    // The window through its start-up, in the tray (or minimised) as the program starts.
    MonitorWindow& startWindow() {
        MonitorWindow& w = makeWindow();
        w.start();
        QCoreApplication::processEvents();
        return w;
    }

    std::int64_t storeEntry(const std::string& user, const Entry& entry) {
        FileManager& p = db->passwords();
        EXPECT_EQ(p.prime(), FileLevel::Ok);
        RecordBuffer& r = p.record();
        r.setText(r.field("P_:USER"), user);
        r.setText(r.field("P_:SERVICE"), entry.service);
        r.setText(r.field("P_:NAME"), entry.name);
        r.setText(r.field("P_:WINDOWTITLETOLOCATE"), entry.windowTitle);
        r.setText(r.field("P_:PASTE"), entry.sendText);
        r.setText(r.field("P_:FILENAME"), entry.program);
        r.setText(r.field("P_:URL"), entry.url);
        r.setInteger(r.field("P_:SECONDSTOWAIT"), entry.secondsToWait);
        r.setInteger(r.field("P_:DONOTREPEATSECONDS"), entry.doNotRepeat);
        r.setInteger(r.field("P_:MONITOR"), entry.monitor ? 1 : 0);
        r.setBytes(r.field("P_:PASSWORD"), entry.password);
        r.setBytes(r.field("P_:CONFIRMPASSWORD"), entry.password);
        EXPECT_EQ(encryptPassword(passwordFieldsOf(r), db->ownerKey().str(), 0), FieldCipher::kOk);
        EXPECT_EQ(p.insert(), FileLevel::Ok);
        const std::int64_t id = r.integer(r.field("P_:ID"));
        r.clear();
        return id;
    }

    // Runs the action while the first modal window that opens meanwhile is handled by
    // `handle`; answers whether one opened.
    static bool withModal(const std::function<void(QWidget*)>& handle,
                          const std::function<void()>& action) {
        bool handled = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                poll.stop();
                handled = true;
                handle(modal);
            }
        });
        poll.start();
        action();
        return handled;
    }

    MemoryClipboard clipboard;
    OpenerShell shell;
    FakeDesktop desktop;
    FakeTray tray;
    std::unique_ptr<MonitorState> state;
    std::unique_ptr<MonitorWindow> window;
};

} // namespace vn::test
