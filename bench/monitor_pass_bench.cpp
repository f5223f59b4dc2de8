// The cost of one monitor pass over 1,000 queued entries whose windows are not there, among 300
// windows: the fake desktop shows the engine's own cost; the X11 desktop (when DISPLAY is set)
// adds the real window listing.
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "send/desktop/FakeDesktop.h"
#include "send/monitor/DesktopSendPort.h"
#include "send/monitor/MonitoredEntrySource.h"
#include "send/monitor/VaultMonitor.h"
#include "send/x11/SystemDesktop.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace vn;

// Supplies count entries titled "Absent window 0" upward. None of these titles matches the fake
// desktop's "Window number" windows, so each pass looks for windows it never finds.
class ManyEntries : public MonitoredEntrySource {
public:
    explicit ManyEntries(int count) {
        for (int i = 0; i < count; ++i) {
            Loaded loaded;
            loaded.source.windowTitle = "Absent window " + std::to_string(i);
            loaded.source.sendText = "[Name][Tab][Password][Enter]";
            m_entries.push_back(loaded);
        }
    }
    // The list name is ignored; every entry is visited whatever name is asked for.
    void forEachMonitored(const std::string&,
                          const std::function<void(const Loaded&)>& visit) override {
        for (const Loaded& loaded : m_entries)
            visit(loaded);
    }

private:
    std::vector<Loaded> m_entries;
};

// Empty notices, so posting from the monitor adds nothing to the measured time.
class NoNotices : public VaultNotices {
public:
    void postSendNow() override {}
    void postMinimiseForSend() override {}
    void postRegisterChanged() override {}
};

void runPasses(benchmark::State& state, Desktop& desktop, Clock& clock) {
    DesktopSendPort port(desktop, clock, Activation::Raise, [] { return NormalPacing{}; }, {});
    ScriptedUserInterface ui;
    ManyEntries entries(1000);
    NoNotices notices;
    VaultMonitor monitor({port, clock, ui, {}}, notices, entries, true);
    // The list is opened and a register change is signalled before the loop, so the timed ticks
    // contain the passes alone.
    monitor.listOpened("bench");
    monitor.onRegisterChanged();
    for (auto _ : state)
        monitor.onTimerTick();
    // Read after the last pass, so it shows how many entries were still queued at the end.
    state.counters["entries"] = static_cast<double>(monitor.queue().size());
}

void BM_MonitorPassFakeDesktop(benchmark::State& state) {
    FakeDesktop desktop;
    for (int i = 0; i < 300; ++i)
        desktop.addWindow("Window number " + std::to_string(i), "class", {"some text"});
    FakeClock clock(90000, 36000000 / 10);
    runPasses(state, desktop, clock);
}
BENCHMARK(BM_MonitorPassFakeDesktop)->Unit(benchmark::kMicrosecond);

void BM_MonitorPassX11(benchmark::State& state) {
    SystemClock clock;
    std::unique_ptr<Desktop> desktop = openSystemDesktop(clock);
    // The desktop is opened before the check. The run is skipped when DISPLAY is unset or when the
    // desktop reports a reason it cannot be used.
    if (std::getenv("DISPLAY") == nullptr || !desktop->unavailableReason().empty()) {
        state.SkipWithError("no X display");
        return;
    }
    // The real window count depends on the session, so it is reported next to the time.
    state.counters["windows"] = static_cast<double>(desktop->topLevelWindows().size());
    runPasses(state, *desktop, clock);
}
BENCHMARK(BM_MonitorPassX11)->Unit(benchmark::kMicrosecond);

} // namespace
