#include "machine/control/BleWorker.h"

#include <QThread>

BleWorker* BleWorker::instance()
{
    static BleWorker worker;
    return &worker;
}

BleWorker::BleWorker() = default;

BleWorker::~BleWorker()
{
    shutdown();
}

void BleWorker::ensureStarted()
{
    if (m_started)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("BleWorker"));
    m_thread->start();
    m_started = true;
}

void BleWorker::shutdown()
{
    if (!m_started || !m_thread)
        return;
    m_thread->quit();
    const bool finished = m_thread->wait(kShutdownWaitMs);
    // A thread that did not finish is left to the process's end rather than
    // destroyed while it runs.
    if (finished)
        delete m_thread;
    m_thread = nullptr;
    m_started = false;
}
