#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Runs functions on the thread this object lives on for callers on any
// thread, and waits until each has run: a blocking queued call. The function
// and whatever it writes for its caller cross the threads under a standard
// mutex, a hand-off the thread sanitizer follows; a functor handed to Qt's
// BlockingQueuedConnection crosses inside Qt, where it cannot look.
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
    // relay's thread does not run, the relay went away first, or fn threw.
    bool call(const std::function<void()>& fn);

private slots:
    void sltRunNext();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
