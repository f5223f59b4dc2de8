/*
 * Implements the two window-texts readers. Both hand their answer to deliver, which queues it onto
 * a QObject's thread and drops it if the asker's QPointer has gone null. DirectWindowTexts asks
 * its desktop on the calling thread. ThreadedWindowTexts keeps at most one pending question under
 * a mutex; its worker thread takes that question, asks through a desktop it makes itself, and
 * posts the answer back through m_context.
 */
#include "vault/wizard/WindowTextsReader.h"

#include <QMetaObject>

namespace vn {
namespace {

// Hands the answer to the context's thread, where it reaches the asker unless the asker has
// gone by then.
void deliver(QObject* context, const QPointer<QObject>& asker, WindowTextsReader::Answer answer,
             std::vector<std::string> texts) {
    QMetaObject::invokeMethod(
        context,
        [asker, answer = std::move(answer), texts = std::move(texts)] {
            // This check runs on the context's thread, after the queued call arrives, not when the
            // answer was made.
            if (asker)
                answer(texts);
        },
        Qt::QueuedConnection);
}

} // namespace

void DirectWindowTexts::read(WindowHandle window, QObject* asker, Answer answer) {
    // With a null asker nothing is asked, and the answer is never called.
    if (asker != nullptr)
        deliver(asker, QPointer<QObject>(asker), std::move(answer),
                m_desktop.descendantTexts(window));
}

// m_thread is declared last, so it starts only after the maker, context, mutex and pending slot
// are constructed.
ThreadedWindowTexts::ThreadedWindowTexts(DesktopMaker makeDesktop)
    : m_makeDesktop(std::move(makeDesktop)), m_context(std::make_unique<QObject>()),
      m_thread([this] { run(); }) {}

ThreadedWindowTexts::~ThreadedWindowTexts() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        // A question not yet taken is dropped here, so its answer is never called.
        m_pending.reset();
    }
    m_wake.notify_all();
    // A question under way ends within the desktop's own time limit.
    m_thread.join();
}

void ThreadedWindowTexts::read(WindowHandle window, QObject* asker, Answer answer) {
    {
        const std::lock_guard lock(m_mutex);
        // A question not yet taken by the worker is replaced, and its answer is never called.
        m_pending = Question{window, QPointer<QObject>(asker), std::move(answer)};
    }
    m_wake.notify_all();
}

void ThreadedWindowTexts::run() {
    std::unique_ptr<Desktop> desktop;
    for (;;) {
        Question question;
        {
            std::unique_lock lock(m_mutex);
            // Stopping is checked before the pending question, so destruction wins even when a
            // question is waiting.
            m_wake.wait(lock, [this] { return m_stopping || m_pending.has_value(); });
            if (m_stopping)
                break;
            question = std::move(*m_pending);
            m_pending.reset();
        }
        // The desktop is made on the worker thread. If the maker returns null, it is tried again
        // on the next question, and this one is answered with an empty list.
        if (!desktop)
            desktop = m_makeDesktop();
        std::vector<std::string> texts;
        if (desktop)
            texts = desktop->descendantTexts(question.window);
        // An answer is delivered even when the texts are empty.
        deliver(m_context.get(), question.asker, std::move(question.answer), std::move(texts));
    }
}

} // namespace vn
