// Characters per second typed on the direct path into a real window (a text field of this
// program, on the X display), checking that not one character is lost. Needs DISPLAY.
#include "framework/seams/Clock.h"
#include "send/desktop/KeystrokeSender.h"
#include "send/desktop/WindowLocator.h"
#include "send/x11/SystemDesktop.h"

#include <QApplication>
#include <QLineEdit>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace vn;

QApplication& application() {
    static int argc = 1;
    static char name[] = "typing_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void BM_DirectSendIntoARealWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication& app = application();
    QLineEdit field;
    field.setWindowTitle("Typing Bench Target");
    field.resize(600, 40);
    field.show();
    for (int i = 0; i < 50; ++i) {
        app.processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
    std::size_t lost = 0;
    for (auto _ : state) {
        field.clear();
        std::atomic<bool> done = false;
        SendReport report;
        std::thread sender([&] {
            SystemClock clock;
            std::unique_ptr<Desktop> desktop = openSystemDesktop(clock);
            const WindowHandle window = findWindow(*desktop, "Typing Bench Target", "");
            desktop->activate(window, Activation::Raise);
            report = KeystrokeSender(*desktop, clock).sendEntry(window, text, true, {});
            done = true;
        });
        // The window's own event loop runs while the keys arrive.
        while (!done || field.text().size() < static_cast<qsizetype>(text.size())) {
            app.processEvents(QEventLoop::AllEvents, 5);
            if (done && field.text().size() < static_cast<qsizetype>(text.size())) {
                // Give late events a moment, then count what never came.
                for (int i = 0;
                     i < 100 && field.text().size() < static_cast<qsizetype>(text.size()); ++i)
                    app.processEvents(QEventLoop::AllEvents, 10);
                break;
            }
        }
        sender.join();
        lost += text.size() - static_cast<std::size_t>(field.text().size());
        if (!report.complete())
            state.SkipWithError(report.message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["chars_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectSendIntoARealWindow)
    ->Arg(250)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
