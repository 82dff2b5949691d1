#include "machine/transport/ThreadCallRelay.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

// A member type rather than a file-local one: Shared, a member of the class
// with external linkage, holds pointers to it.
struct ThreadCallRelay::Pending
{
    enum State { Queued, Running, Done, Failed };

    explicit Pending(const std::function<void()>& f) : fn(f) {}

    const std::function<void()>& fn;
    State state = Queued;
};

// Outlives the relay while a caller still waits on it.
struct ThreadCallRelay::Shared
{
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<Pending*> queue;
};

ThreadCallRelay::ThreadCallRelay(QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
}

ThreadCallRelay::~ThreadCallRelay()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    for (Pending* pending : m_shared->queue)
        pending->state = Pending::Failed;
    m_shared->queue.clear();
    m_shared->finished.notify_all();
}

bool ThreadCallRelay::call(const std::function<void()>& fn)
{
    QThread* target = thread();
    if (QThread::currentThread() == target) {
        try {
            fn();
        } catch (...) {
            return false;
        }
        return true;
    }
    if (!target || !target->isRunning())
        return false;
    const std::shared_ptr<Shared> shared = m_shared;
    Pending pending(fn);
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->queue.push_back(&pending);
    // Posted under the lock, so the queue keeps the order of the events and
    // each event runs the call that posted it. By name, so that nothing of
    // the caller's crosses inside Qt.
    QMetaObject::invokeMethod(this, "sltRunNext", Qt::QueuedConnection);
    shared->finished.wait(
        lock, [&] { return pending.state == Pending::Done || pending.state == Pending::Failed; });
    return pending.state == Pending::Done;
}

bool ThreadCallRelay::quitThread()
{
    return call([] { QThread::currentThread()->quit(); });
}

void ThreadCallRelay::startThread(QThread* thread)
{
    std::mutex mutex;
    std::condition_variable ready;
    bool started = false;
    // Emitted on the new thread once its event dispatcher exists.
    const QMetaObject::Connection connection = QObject::connect(
        thread, &QThread::started, thread,
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            started = true;
            ready.notify_all();
        },
        Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
    if (!thread->isRunning()) { // it could not be started
        QObject::disconnect(connection);
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [&] { return started; });
    }
    QObject::disconnect(connection);
}

void ThreadCallRelay::sltRunNext()
{
    const std::shared_ptr<Shared> shared = m_shared;
    Pending* next = nullptr;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->queue.empty())
            return;
        next = shared->queue.front();
        shared->queue.pop_front();
        next->state = Pending::Running;
    }
    Pending::State outcome = Pending::Done;
    try {
        next->fn();
    } catch (...) {
        outcome = Pending::Failed; // nothing leaves a slot by an exception
    }
    std::lock_guard<std::mutex> lock(shared->mutex);
    next->state = outcome;
    shared->finished.notify_all();
}
