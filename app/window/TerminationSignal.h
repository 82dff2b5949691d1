#pragma once
// Ends the event loop when the process receives SIGTERM or SIGINT, so the
// program leaves through its normal path (lock released, log closed)
// instead of dying in the middle. The handler only writes one byte to a
// socket pair; the user-interface thread reads it and quits.
//
// One at a time; it restores the previous handlers when it goes.

#include <QObject>

class QSocketNotifier;

class TerminationSignal : public QObject
{
public:
    TerminationSignal();
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

private:
    QSocketNotifier* notifier = nullptr;
};
