#include "machine/protocol/ThreadCallRelay.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// Orders a relay's construction before its events on another thread: a relay
// made while its thread already runs reaches that thread through Qt, where
// the thread sanitizer cannot follow.
std::mutex& relayPublicationMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Whether an event posted to `target` can still run there: Qt delivers
// none to a thread of its own once the application object is gone (at
// exit), and a waiting caller would wait for ever.
bool deliversEvents(const QThread* target)
{
    return target && target->isRunning() && QCoreApplication::instance();
}

} // namespace

// A member type rather than a file-local one: Shared, a member of the class
// with external linkage, holds pointers to it.
struct ThreadCallRelay::Pending
{
    enum State { Queued, Running, Done, Failed };

    // A blocking call: the caller keeps the function and waits.
    explicit Pending(const std::function<void()>& f) : fn(&f) {}
    // A posted one: the queue keeps the function and nobody waits.
    explicit Pending(std::function<void()>&& f) : owned(std::move(f)), fn(&owned), posted(true) {}

    std::function<void()> owned;
    const std::function<void()>* fn;
    bool posted = false;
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
    std::lock_guard<std::mutex> published(relayPublicationMutex());
}

ThreadCallRelay::~ThreadCallRelay()
{
    {
        std::lock_guard<std::mutex> published(relayPublicationMutex());
    }
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    for (Pending* pending : m_shared->queue) {
        if (pending->posted)
            delete pending;
        else
            pending->state = Pending::Failed;
    }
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
    if (!deliversEvents(target))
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

bool ThreadCallRelay::post(std::function<void()> fn)
{
    if (!deliversEvents(thread()))
        return false;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->queue.push_back(new Pending(std::move(fn)));
    QMetaObject::invokeMethod(this, "sltRunNext", Qt::QueuedConnection);
    return true;
}

bool ThreadCallRelay::quitThread()
{
    return call([] { QThread::currentThread()->quit(); });
}

bool ThreadCallRelay::postQuitThread()
{
    if (!deliversEvents(thread()))
        return false;
    // By name, as the calls are, after the calls posted before.
    QMetaObject::invokeMethod(this, "sltQuitThread", Qt::QueuedConnection);
    return true;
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

void ThreadCallRelay::sltQuitThread()
{
    QThread::currentThread()->quit();
}

void ThreadCallRelay::sltRunNext()
{
    {
        std::lock_guard<std::mutex> published(relayPublicationMutex());
    }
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
        (*next->fn)();
    } catch (...) {
        outcome = Pending::Failed; // nothing leaves a slot by an exception
    }
    if (next->posted) {
        // Its function goes under the lock too: what it captured was written
        // by the posting thread.
        std::lock_guard<std::mutex> lock(shared->mutex);
        delete next;
        return;
    }
    std::lock_guard<std::mutex> lock(shared->mutex);
    next->state = outcome;
    shared->finished.notify_all();
}
