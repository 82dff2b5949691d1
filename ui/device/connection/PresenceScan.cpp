/*
 * Collects announcements on the calling thread for one time window, then sorts them against the
 * known names. The detector's signal is queued to a receiver living on this thread, so the list of
 * heard machines is touched by one thread and needs no lock. The slot is what other threads share
 * with the scan: its mutex guards the loop pointer, and its counter is atomic. To abandon a scan,
 * set the stop flag first and call quitLoop() afterwards.
 */
#include "ui/device/connection/PresenceScan.h"

#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/MachineQueryReply.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>

void PresenceScanLoopSlot::quitLoop()
{
    // The scan clears the pointer under this mutex before its loop is destroyed, so the loop is
    // alive while the call is posted. Queueing also keeps a quit that comes just before exec(),
    // which a direct call would lose.
    QMutexLocker lock(&mutex);
    if (loop)
        QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
}

bool PresenceScanLoopSlot::isListening()
{
    QMutexLocker lock(&mutex);
    return loop != nullptr;
}

bool heardFromAnnouncement(const QByteArray& datagram, const QString& sender, HeardMachine& out)
{
    const MachineQueryReply reply = MachineQueryReply::parse(datagram);
    // counts() has to come first, since the reads of fields 1 to 3 rely on those fields being
    // there. On failure `out` is left untouched.
    if (!reply.counts() || reply.fields.at(1) != sender)
        return false;
    out.name = reply.name();
    out.address = sender;
    out.port = reply.fields.at(2).toInt();
    out.busy = reply.fields.at(3) == QLatin1String("1");
    out.state = reply.state();
    return true;
}

PresenceScanResult runPresenceScan(MachineDetector* detector,
                                   const QVector<QPair<QString, QString>>& knownNames, int windowMs,
                                   const std::atomic<bool>& stop, PresenceScanLoopSlot& slot)
{
    PresenceScanResult result;
    if (stop.load() || !detector)
        return result;

    QVector<HeardMachine> heard;
    QEventLoop loop;
    // The detector lives on the interface thread; its datagrams arrive here
    // queued, in the order they were read.
    QObject receiver;
    slot.heard = 0;
    QObject::connect(detector, &MachineDetector::datagramReceived, &receiver,
                     [&heard, &slot](const QByteArray& data, const QString& sender) {
                         HeardMachine machine;
                         if (!heardFromAnnouncement(data, sender, machine))
                             return;
                         // Repeats are counted too: one machine announcing twice adds 2 here but
                         // has one entry in the list.
                         ++slot.heard;
                         for (HeardMachine& seen : heard) {
                             if (seen.name == machine.name) {
                                 seen = machine; // the later announcement wins
                                 return;
                             }
                         }
                         heard.append(machine);
                     });
    QTimer window;
    window.setSingleShot(true);
    QObject::connect(&window, &QTimer::timeout, &loop, &QEventLoop::quit);
    {
        QMutexLocker lock(&slot.mutex);
        slot.loop = &loop;
    }
    // Testing the flag after publishing the loop closes a gap: a stop set before that is seen
    // here, and a later one finds a loop to quit.
    if (!stop.load()) {
        window.start(windowMs);
        loop.exec();
    }
    {
        QMutexLocker lock(&slot.mutex);
        slot.loop = nullptr;
    }
    QObject::disconnect(detector, nullptr, &receiver, nullptr);
    // Findings of a stopped window are dropped, and `completed` stays false.
    if (stop.load())
        return result;

    for (const auto& known : knownNames) {
        PresenceFinding finding;
        finding.name = known.first;
        finding.address = known.second;
        // Machines are matched by name, so a known one heard at a new address gets that address.
        // One that was not heard keeps its stored address and the defaults, not found and busy.
        for (const HeardMachine& machine : heard) {
            if (machine.name == known.first) {
                finding.found = true;
                finding.address = machine.address;
                finding.busy = machine.busy;
                finding.state = machine.state;
                break;
            }
        }
        result.known.append(finding);
    }
    for (const HeardMachine& machine : heard) {
        const bool known = std::any_of(knownNames.cbegin(), knownNames.cend(),
                                       [&machine](const QPair<QString, QString>& entry) {
                                           return entry.first == machine.name;
                                       });
        if (!known)
            result.unknown.append(machine);
    }
    result.completed = true;
    return result;
}
