// Finds a window by title pattern and contents on the real desktop, activates it and sends a
// push text into it, as the send engine does. Prints what it did; used by the end-to-end tests.
//
//   vn_e2e_send [--normal] [--contents TEXT] [--repeat N] PATTERN PUSH-TEXT
//   vn_e2e_send --list            the top-level windows, top first
//   vn_e2e_send --texts PATTERN   the texts inside the first window whose title fits
//   vn_e2e_send --caps            whether Caps Lock is on
//   vn_e2e_send [--claims FOLDER] --monitor SECONDS INTERVAL PATTERN PUSH
//                                 runs the vault's window monitor for SECONDS with one monitored
//                                 entry (record key 1) that repeats after INTERVAL seconds;
//                                 prints each send. With --claims it shares the typing with the
//                                 other programs on data folder FOLDER through the monitor claims
//   vn_e2e_send --responsive SECONDS PATTERN...
//                                 for SECONDS, runs a Qt event loop as the vault's windows do and
//                                 reads the texts of each pattern's window from it every few
//                                 tenths of a second; prints each new reading, how many readings
//                                 were made and the longest time the loop did not answer a timer

#include "framework/runtime/CoreDumpGuard.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "send/desktop/KeystrokeSender.h"
#include "send/desktop/WindowLocator.h"
#include "send/monitor/DesktopSendPort.h"
#include "send/monitor/FileMonitorClaims.h"
#include "send/monitor/MonitoredEntrySource.h"
#include "send/monitor/VaultMonitor.h"
#include "send/x11/SystemDesktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class OneEntry : public vn::MonitoredEntrySource {
public:
    OneEntry(std::string pattern, std::string push, long interval) {
        m_loaded.source.windowTitle = std::move(pattern);
        m_loaded.source.sendText = std::move(push);
        m_loaded.source.doNotRepeatSeconds = interval;
        m_loaded.source.directSend = true;
        m_loaded.source.recordId = 1;
    }
    void forEachMonitored(const std::string&,
                          const std::function<void(const Loaded&)>& visit) override {
        visit(m_loaded);
    }

private:
    Loaded m_loaded;
};

class NoNotices : public vn::VaultNotices {
public:
    void postSendNow() override {}
    void postMinimiseForSend() override {}
    void postRegisterChanged() override {}
};

// Counts what the monitor typed, for the test to read.
class CountingPort : public vn::DesktopSendPort {
public:
    using DesktopSendPort::DesktopSendPort;
    vn::SendOutcome send(vn::WindowHandle window, const std::string& push, bool direct) override {
        const vn::SendOutcome outcome = DesktopSendPort::send(window, push, direct);
        std::printf("monitor sent %s\n", outcome.sent ? "ok" : outcome.message.c_str());
        std::fflush(stdout);
        return outcome;
    }
};

int runMonitor(vn::Desktop& desktop, vn::Clock& clock, int seconds, long interval,
               const std::string& pattern, const std::string& push,
               const std::string& claimsFolder) {
    CountingPort port(desktop, clock, vn::Activation::RestoreAndRaise,
                      [] {
                          return vn::NormalPacing{7, 0};
                      },
                      {});
    vn::ScriptedUserInterface ui;
    OneEntry entries(pattern, push, interval);
    NoNotices notices;
    // Made before the monitor, which lets them go when it ends.
    std::unique_ptr<vn::MonitorClaims> claims;
    if (!claimsFolder.empty())
        claims = vn::openSessionMonitorClaims(claimsFolder);
    vn::VaultMonitor monitor({port, clock, ui, {}}, notices, entries, true);
    monitor.useClaims(claims.get());
    monitor.listOpened("e2e");
    monitor.onRegisterChanged();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        monitor.onTimerTick();
        clock.wait(10);
    }
    for (const auto& shown : ui.shown())
        std::printf("message %s: %s\n", shown.title.c_str(), shown.text.c_str());
    return 0;
}

// The contents checks run from the event loop's own timer, as the vault's monitor pass does,
// while a second timer measures how long the loop goes without answering.
int runResponsive(int argc, char** argv, vn::Desktop& desktop, int seconds,
                  std::vector<std::string> patterns) {
    QCoreApplication app(argc, argv);
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    heartbeat.start(20);

    std::vector<std::string> lastReading(patterns.size());
    int readings = 0;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            const vn::WindowHandle window = vn::findWindow(desktop, patterns[i], "");
            if (!vn::isLocatedWindow(window))
                continue;
            std::string reading;
            for (const std::string& text : desktop.descendantTexts(window))
                reading += text + "|";
            ++readings;
            if (reading != lastReading[i]) {
                lastReading[i] = reading;
                std::printf("read %s: %s\n", patterns[i].c_str(), reading.c_str());
                std::fflush(stdout);
            }
        }
    });
    check.start(300);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    std::printf("readings %d\nlongest gap %lld ms\n", readings, static_cast<long long>(longestGap));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    vn::disableCoreDumps();
    vn::SystemClock clock;
    std::unique_ptr<vn::Desktop> desktop = vn::openSystemDesktop(clock);
    bool direct = true;
    std::string contents;
    std::string pattern;
    std::string push;
    int positional = 0;
    int repeat = 1;
    std::string claimsFolder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--claims") == 0 && i + 1 < argc) {
            claimsFolder = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--list") == 0) {
            for (const vn::WindowInfo& window : desktop->topLevelWindows())
                std::printf("%lu\t%s\t%s\n", static_cast<unsigned long>(window.handle),
                            window.text.c_str(), window.className.c_str());
            return 0;
        }
        if (std::strcmp(argv[i], "--monitor") == 0 && i + 4 < argc)
            return runMonitor(*desktop, clock, std::atoi(argv[i + 1]), std::atol(argv[i + 2]),
                              argv[i + 3], argv[i + 4], claimsFolder);
        if (std::strcmp(argv[i], "--responsive") == 0 && i + 2 < argc)
            return runResponsive(argc, argv, *desktop, std::atoi(argv[i + 1]),
                                 std::vector<std::string>(argv + i + 2, argv + argc));
        if (std::strcmp(argv[i], "--caps") == 0) {
            std::printf("caps lock %s\n", desktop->capsLockOn() ? "on" : "off");
            return 0;
        }
        if (std::strcmp(argv[i], "--texts") == 0 && i + 1 < argc) {
            const vn::WindowHandle window = vn::findWindow(*desktop, argv[i + 1], "");
            for (const std::string& text : desktop->descendantTexts(window))
                std::printf("%s\n", text.c_str());
            return vn::isLocatedWindow(window) ? 0 : 3;
        }
        if (std::strcmp(argv[i], "--normal") == 0)
            direct = false;
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--contents") == 0 && i + 1 < argc)
            contents = argv[++i];
        else if (positional++ == 0)
            pattern = argv[i];
        else
            push = argv[i];
    }
    if (positional != 2) {
        std::fprintf(stderr, "usage: vn_e2e_send [--normal] [--contents TEXT] PATTERN PUSH\n");
        return 2;
    }

    const vn::WindowHandle window = vn::findWindow(*desktop, pattern, contents);
    if (!vn::isLocatedWindow(window)) {
        std::printf("no window: %s\n", desktop->unavailableReason().c_str());
        return 3;
    }
    std::printf("found %lu\n", static_cast<unsigned long>(window));
    const bool focused = desktop->activate(window, vn::Activation::RestoreAndRaise);
    std::printf("focus %s\n", focused ? "confirmed" : "not confirmed");

    vn::KeystrokeSender sender(*desktop, clock);
    sender.requireTitle(pattern);
    const auto start = std::chrono::steady_clock::now();
    vn::SendReport report;
    for (int round = 0; round < repeat && report.complete(); ++round)
        report = sender.sendEntry(window, push, direct, {7, 0});
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    const std::size_t bytes = push.size() * static_cast<std::size_t>(repeat);
    std::printf("sent %zu bytes in %.3f s (%.0f per second)\n", bytes, elapsed.count(),
                static_cast<double>(bytes) / elapsed.count());
    if (!report.complete()) {
        std::printf("incomplete: %s\n", report.message.c_str());
        return 1;
    }
    return 0;
}
