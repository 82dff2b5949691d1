#pragma once
// Asking the network which host answers to a machine's name, and asking
// one host for its name, through the host's shared announcement socket.
// Each wait turns a nested event loop, so the window keeps painting and its
// timers keep going, and ends early once the owner's closing flag is set.

#include "machine/discovery/MachineDetector.h"

#include <QString>

#include <atomic>

class MachineNameQuery
{
public:
    MachineNameQuery(MachineDetector& detector, const std::atomic<bool>& closing);

    // True when a machine named exactly `name` answered; `newIP` then holds
    // the address it answered from, and is empty after any failure. The
    // query goes to `oldIP` (when known) and to the broadcast address, and
    // again at every resend interval until the limit.
    bool resolveDeviceIPByName(const QString& name, const QString& oldIP, QString& newIP,
                               int timeoutMs);

    // Fills `name` and, when the reply has it, `state` from the machine at
    // `ip`; leaves them as they are when no reply counts.
    void queryMachineName(const QString& ip, QString& name, QString& state, int timeoutMs);

private:
    QString queryTarget(const QString& ip) const;

    MachineDetector& m_detector;
    const std::atomic<bool>& m_closing;
};
