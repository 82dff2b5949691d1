// The synchronous name query, through the shared socket.
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/MachineQueryReply.h"

#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>

std::string MachineDetector::queryMachineName(const std::string& address, int port, int timeoutMs)
{
    const std::string target = address + ":" + std::to_string(port);
    const QString addressText = QString::fromStdString(address);
    const bool wasBound = isBound();
    bindSocket();
    // A socket bound only for this query goes again when it is answered.
    struct Release
    {
        MachineDetector& detector;
        bool wasBound;
        ~Release()
        {
            if (!wasBound && !detector.isDiscovering())
                detector.releaseSocket();
        }
    } release{*this, wasBound};

    const QByteArray query = QByteArrayLiteral("QUERY");
    if (m_socket->writeDatagram(query, QHostAddress(addressText), quint16(port)) < 0) {
        logError("Failed to send query to " + target);
        return {};
    }
    logDebug("Sent query to " + target);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool received = false;
    std::string name;
    connect(this, &MachineDetector::datagramReceived, &loop,
            [&](const QByteArray& data, const QString& sender, quint16 senderPort) {
                if (sender != addressText || int(senderPort) != port)
                    return;
                const MachineQueryReply reply = MachineQueryReply::parse(data);
                if (!reply.counts())
                    return;
                name = reply.name().toStdString();
                received = true;
                loop.quit();
            });
    connect(&timer, &QTimer::timeout, &loop, [&] {
        logWarn("Query timeout for " + target);
        loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    if (received)
        logInfo("Received machine name from " + target + ": " + name);
    return name;
}
