#include "machine/discovery/MachineDetector.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

const QByteArray kQuery = QByteArrayLiteral("QUERY");
const QString kMappedPrefix = QStringLiteral("::ffff:");

} // namespace

MachineDetector::MachineDetector(const DeviceLinkSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

MachineDetector::~MachineDetector() = default;

bool MachineDetector::ensureBound()
{
    if (isBound())
        return true;
    if (!m_socket) {
        m_socket = new QUdpSocket(this);
        connect(m_socket, &QUdpSocket::readyRead, this, &MachineDetector::readPending);
    }
    return m_socket->bind(QHostAddress::Any, m_settings.localPort,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

bool MachineDetector::isBound() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

quint16 MachineDetector::boundPort() const
{
    return isBound() ? m_socket->localPort() : 0;
}

bool MachineDetector::sendQuery(const QHostAddress& host)
{
    if (!ensureBound())
        return false;
    return m_socket->writeDatagram(kQuery, host, m_settings.queryPort) == kQuery.size();
}

QString MachineDetector::senderText(const QHostAddress& sender)
{
    QString text = sender.toString();
    if (text.startsWith(kMappedPrefix))
        text.remove(0, kMappedPrefix.size());
    return text;
}

void MachineDetector::readPending()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        emit datagramReceived(datagram.data(), senderText(datagram.senderAddress()));
    }
}
