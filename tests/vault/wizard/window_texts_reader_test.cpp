// Reading other windows' texts for the wizard never waits on the window's thread.
#include "send/desktop/FakeDesktop.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/wizard/WindowTextsReader.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

namespace vn::test {
namespace {

// A desktop whose texts take as long as the test wants: each question waits for a release.
class HeldDesktop : public FakeDesktop {
public:
    // Counts and records each question, then blocks the asking thread until a release is
    // available; each release lets exactly one question through, and a release given before any
    // question is waiting is kept for the next one.
    std::vector<std::string> descendantTexts(WindowHandle window) override {
        std::unique_lock lock(mutex);
        ++asked;
        askedFor.push_back(window);
        // Wakes waitForQuestions, which waits on the same condition variable for the count to
        // grow.
        changed.notify_all();
        changed.wait(lock, [this] { return released > 0; });
        --released;
        return {"text of " + std::to_string(window)};
    }
    void release() {
        const std::lock_guard lock(mutex);
        ++released;
        changed.notify_all();
    }
    // A question counts as soon as it starts, even while it is still held.
    void waitForQuestions(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return asked >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    int asked = 0;
    int released = 0;
    std::vector<WindowHandle> askedFor;
};

// Runs the event loop until the condition holds (or a generous limit passes).
template <typename Condition> bool eventually(Condition condition) {
    // At most 500 waits of 10 ms, about five seconds, with the event loop running meanwhile; the
    // last check decides the result.
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

TEST(ThreadedWindowTexts, AnswersLaterWithoutHoldingUpTheAsker) {
    HeldDesktop* desktop = nullptr;
    // The desktop pointer is set only when the factory runs, so the test polls for it rather than
    // assuming it exists once the reader is built.
    ThreadedWindowTexts reader([&desktop] {
        auto made = std::make_unique<HeldDesktop>();
        desktop = made.get();
        return made;
    });
    QObject asker;
    std::vector<std::string> answer;
    // Returns while the other side has not answered: the question is still held.
    reader.read(40, &asker, [&answer](std::vector<std::string> texts) { answer = texts; });
    ASSERT_TRUE(eventually([&] { return desktop != nullptr; }));
    desktop->waitForQuestions(1);
    // Queued answers get a chance to arrive, so the empty answer below shows that the question is
    // really still held.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answer.empty());
    desktop->release();
    ASSERT_TRUE(eventually([&] { return !answer.empty(); }));
    EXPECT_EQ(answer, std::vector<std::string>{"text of 40"});
}

// Trace: 40 is held while 41 and 42 are asked; releasing 40 leads to 42, never 41. 43 is asked for
// an asker that is destroyed while 43 is held, and its answer is dropped.
TEST(ThreadedWindowTexts, ANewerQuestionReplacesOneNotYetAskedAndGoneAskersGetNothing) {
    HeldDesktop* desktop = nullptr;
    ThreadedWindowTexts reader([&desktop] {
        auto made = std::make_unique<HeldDesktop>();
        desktop = made.get();
        return made;
    });
    std::vector<std::string> answers;
    auto keep = [&answers](std::vector<std::string> texts) {
        answers.push_back(texts.at(0));
    };
    QObject asker;
    reader.read(40, &asker, keep);
    ASSERT_TRUE(eventually([&] { return desktop != nullptr; }));
    desktop->waitForQuestions(1);
    // While 40 is being read, 41 and then 42 are asked: only 42 follows.
    reader.read(41, &asker, keep);
    reader.read(42, &asker, keep);
    desktop->release();
    desktop->waitForQuestions(2);
    {
        auto gone = std::make_unique<QObject>();
        reader.read(43, gone.get(), keep);
        // This release is for 42; 43 stays held until after the scope ends and its asker is
        // destroyed.
        desktop->release();
        desktop->waitForQuestions(3);
    }
    desktop->release();
    ASSERT_TRUE(eventually([&] { return answers.size() >= 2; }));
    // Gives a stray answer for 41 or 43 time to arrive, so the comparison below would catch it.
    QTest::qWait(50);
    EXPECT_EQ(answers, (std::vector<std::string>{"text of 40", "text of 42"}));
    EXPECT_EQ(desktop->askedFor, (std::vector<WindowHandle>{40, 42, 43}));
}

// The answer is queued rather than given during read, so it is still empty until events are
// processed.
TEST(DirectWindowTexts, AnswersFromTheEventLoop) {
    FakeDesktop desktop;
    const WindowHandle window = desktop.addWindow("Dialog", "", {"OK", "Cancel"});
    DirectWindowTexts reader(desktop);
    QObject asker;
    std::vector<std::string> answer;
    reader.read(window, &asker, [&answer](std::vector<std::string> texts) { answer = texts; });
    EXPECT_TRUE(answer.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(answer, (std::vector<std::string>{"OK", "Cancel"}));
}

} // namespace
} // namespace vn::test
