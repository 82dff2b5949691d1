#pragma once
// The heard machines that are not known, written by the background scan's
// thread and read by the interface thread, under one lock.

#include "ui/device/connection/PresenceScan.h"

#include <QMutex>
#include <QVector>

class HeardMachines
{
public:
    void replace(const QVector<HeardMachine>& machines)
    {
        QMutexLocker lock(&m_mutex);
        m_machines = machines;
    }
    QVector<HeardMachine> snapshot() const
    {
        QMutexLocker lock(&m_mutex);
        return m_machines;
    }

private:
    mutable QMutex m_mutex;
    QVector<HeardMachine> m_machines;
};
