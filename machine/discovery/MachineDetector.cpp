// The shared socket and the discovery window.
#include "machine/discovery/MachineDetector.h"

#include "machine/protocol/MachineMetaTypes.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {

const QByteArray kQueryText = QByteArrayLiteral("QUERY");
const QString kMappedPrefix = QStringLiteral("::ffff:");

} // namespace

MachineDetector::MachineDetector(QObject* parent)
    : MachineDetector(DeviceLinkSettings::programDefaults(), parent)
{
}

MachineDetector::MachineDetector(const DeviceLinkSettings& settings, QObject* parent)
    : ModuleBase(parent), m_settings(settings)
{
    registerProtocolMetaTypes(); // std::string in signals
    qRegisterMetaType<DiscoveredMachine>("DiscoveredMachine");
    m_wallClock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_clock = Clock::steady();
    m_socket = new QUdpSocket(this);
    connect(m_socket, &QUdpSocket::readyRead, this, &MachineDetector::onUdpDataReceived);
    m_discoveryTimer = new QTimer(this);
    m_discoveryTimer->setSingleShot(true);
    connect(m_discoveryTimer, &QTimer::timeout, this, &MachineDetector::onDiscoveryTimeout);
    // Wired but not started: callers judge presence by age.
    m_cleanupTimer = new QTimer(this);
    m_cleanupTimer->setInterval(kCleanupIntervalMs);
    connect(m_cleanupTimer, &QTimer::timeout, this, &MachineDetector::onCleanupTimeout);
}

MachineDetector::~MachineDetector()
{
    if (m_discoveryTimer->isActive()) {
        m_discoveryTimer->stop();
        m_socket->close();
        emit sigDiscoveryStopped();
    }
}

void MachineDetector::setWallClock(WallClock clock)
{
    m_wallClock = std::move(clock);
}

void MachineDetector::setClock(std::shared_ptr<Clock> clock)
{
    m_clock = std::move(clock);
}

qint64 MachineDetector::nowMs() const
{
    return m_clock->now();
}

std::time_t MachineDetector::wallSeconds() const
{
    return std::time_t(m_wallClock() / 1000);
}

bool MachineDetector::bindSocket()
{
    if (isBound())
        return true;
    return m_socket->bind(m_settings.listenAddress, m_settings.localPort,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

bool MachineDetector::ensureBound()
{
    const bool bound = bindSocket();
    m_keptByListener = m_keptByListener || bound;
    return bound;
}

void MachineDetector::releaseSocket()
{
    if (!m_keptByListener)
        m_socket->close();
}

bool MachineDetector::isBound() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

quint16 MachineDetector::boundPort() const
{
    return isBound() ? m_socket->localPort() : 0;
}

bool MachineDetector::sendQuery(const QHostAddress& host)
{
    if (!ensureBound())
        return false;
    return m_socket->writeDatagram(kQueryText, host, m_settings.queryPort) == kQueryText.size();
}

QString MachineDetector::senderText(const QHostAddress& sender)
{
    QString text = sender.toString();
    if (text.startsWith(kMappedPrefix))
        text.remove(0, kMappedPrefix.size());
    return text;
}

bool MachineDetector::startDiscovery(int windowMs)
{
    if (m_discoveryTimer->isActive())
        return false;
    if (!bindSocket())
        return false;
    m_discoveryTimer->start(windowMs);
    emit sigDiscoveryStarted();
    return true;
}

void MachineDetector::stopDiscovery()
{
    m_discoveryTimer->stop();
    releaseSocket();
    emit sigDiscoveryStopped();
}

bool MachineDetector::isDiscovering() const
{
    return m_discoveryTimer->isActive();
}

int MachineDetector::discoveryWindowMs() const
{
    return m_discoveryTimer->interval();
}

void MachineDetector::onDiscoveryTimeout()
{
    m_discoveryTimer->stop();
    releaseSocket();
    emit sigDiscoveryStopped();
    if (m_machines.empty())
        logInfo("Discovery completed: no machines found");
    emit sigFindWifiMachine(int(m_machines.size()));
}

void MachineDetector::onUdpDataReceived()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        const QString sender = senderText(datagram.senderAddress());
        // Listeners first: a name query's reply is an announcement too.
        emit datagramReceived(datagram.data(), sender, quint16(datagram.senderPort()));
        if (m_discoveryTimer->isActive())
            processAnnouncement(datagram.data(), sender);
    }
}

void MachineDetector::onCleanupTimeout()
{
    cleanupOfflineMachines(kOfflineAgeSeconds);
}
