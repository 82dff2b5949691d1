#pragma once
// The background presence scan's body: on a pool thread it listens to the
// machine detector's datagrams for one discovery window, bounded, and
// reports for a copy of the known machines which were heard, at which
// address, busy or not and in which state, and which heard machines are
// not known. It touches no list of the dialog; the dialog applies the
// findings on its own thread.

#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>

class MachineDetector;
class QEventLoop;

struct HeardMachine
{
    QString name;
    QString address;
    int port = 0;
    bool busy = false;
    QString state;
};

struct PresenceFinding
{
    QString name;
    QString address;
    bool found = false;
    bool busy = true;
    QString state;
};

struct PresenceScanResult
{
    bool completed = false;
    QVector<PresenceFinding> known;
    QVector<HeardMachine> unknown;
};

// Where the scan publishes its waiting loop so the interface thread can end
// the wait early.
struct PresenceScanLoopSlot
{
    QMutex mutex;
    QEventLoop* loop = nullptr;
    // Announcements the running window has counted, for those who wait on it.
    std::atomic<int> heard{0};

    // Asks a published loop to end; safe from any thread. Unless the scan's
    // stop flag is set too, the window's findings still count.
    void quitLoop();
    bool isListening();
};

// An announcement counts with at least four fields and when the address it
// gives is the one it came from, so no host speaks for another.
bool heardFromAnnouncement(const QByteArray& datagram, const QString& sender, HeardMachine& out);

// Runs on the calling (pool) thread. `knownNames` with their stored
// addresses; returns an incomplete result when `stop` was set.
PresenceScanResult runPresenceScan(MachineDetector* detector,
                                   const QVector<QPair<QString, QString>>& knownNames, int windowMs,
                                   const std::atomic<bool>& stop, PresenceScanLoopSlot& slot);
