#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QThread;

// Runs functions on the thread this object lives on for callers on any
// thread, and waits until each has run: a blocking queued call (or, posted,
// a queued one). The function and whatever it writes for its caller cross
// the threads under a standard mutex, a hand-off the thread sanitizer
// follows; a functor handed to Qt's queued connections crosses inside Qt,
// where it cannot look.
//
// The calls of one relay run in the order they were made, each from its own
// queued event, so a call made while another runs a local event loop on the
// thread still runs (and returns) on its own.
class ThreadCallRelay : public QObject
{
    Q_OBJECT

public:
    explicit ThreadCallRelay(QObject* parent = nullptr);
    ~ThreadCallRelay() override;

    // On the relay's thread `fn` runs at once. From another thread it runs
    // there while the caller waits. False when it did not run to its end: the
    // relay's thread does not run, the application object is gone (Qt then
    // delivers nothing to it), the relay went away first, or fn threw.
    bool call(const std::function<void()>& fn);
    // Runs `fn` there later, in turn with the calls, without waiting (from
    // the relay's own thread too); dropped when the relay goes first. False
    // when the relay's thread does not run.
    bool post(std::function<void()> fn);

    // Ends the event loop of the relay's thread from that thread, after the
    // calls relayed before; the owner then waits for the thread. Asked from
    // within, the quit needs no wake-up through the dispatcher's descriptor,
    // which the ending thread closes (a quit from outside is ordered before
    // that close by a mutex inside QThread that ThreadSanitizer cannot see).
    bool quitThread();
    // The same quit without waiting for it, for an owner that waits for the
    // thread a bounded time: false when the relay's thread does not run.
    bool postQuitThread();

    // Starts `thread` and returns once it has its event dispatcher, whose
    // wake-up descriptor the first posted call writes to: Qt hands the new
    // dispatcher to other threads inside Qt, where ThreadSanitizer cannot
    // follow, and the wait here puts its creation before every post.
    static void startThread(QThread* thread);

private slots:
    void sltRunNext();
    void sltQuitThread();

private:
    struct Pending;
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
