#include "ui/device/connection/MachineNameQuery.h"

#include "machine/discovery/MachineQueryReply.h"
#include "machine/protocol/Logger.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

MachineNameQuery::MachineNameQuery(MachineDetector& detector, const std::atomic<bool>& closing)
    : m_detector(detector), m_closing(closing)
{
}

bool MachineNameQuery::resolveDeviceIPByName(const QString& name, const QString& oldIP,
                                             QString& newIP, int timeoutMs)
{
    newIP = QString();
    if (m_closing.load())
        return false;
    const DeviceLinkSettings& settings = m_detector.settings();
    if (!m_detector.ensureBound()) {
        Logger::error("resolveDeviceIPByName: failed to bind UDP port " +
                      std::to_string(settings.localPort));
        return false;
    }

    QEventLoop loop;
    bool matched = false;
    const auto send = [&] {
        if (!oldIP.isEmpty())
            m_detector.sendQuery(QHostAddress(oldIP));
        m_detector.sendQuery(settings.broadcastAddress);
    };
    // The first reply naming the machine wins; later ones, also those
    // already queued, are left alone.
    const QMetaObject::Connection replies =
        QObject::connect(&m_detector, &MachineDetector::datagramReceived, &loop,
                         [&](const QByteArray& data, const QString& sender) {
                             if (matched)
                                 return;
                             const MachineQueryReply reply = MachineQueryReply::parse(data);
                             if (!reply.counts() || reply.name() != name)
                                 return;
                             newIP = sender;
                             matched = true;
                             loop.quit();
                         });

    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        Logger::warn("resolveDeviceIPByName timeout for " + name.toStdString());
        loop.quit();
    });
    QTimer resend;
    QObject::connect(&resend, &QTimer::timeout, &loop, send);
    QTimer closingPoll;
    QObject::connect(&closingPoll, &QTimer::timeout, &loop, [&] {
        if (m_closing.load())
            loop.quit();
    });

    send();
    limit.start(timeoutMs);
    resend.start(settings.queryResendMs);
    closingPoll.start(settings.closingPollMs);
    loop.exec();
    QObject::disconnect(replies);

    if (!matched) {
        newIP = QString();
        return false;
    }
    Logger::debug("resolveDeviceIPByName resolved " + name.toStdString() + " -> " +
                  newIP.toStdString() + (newIP == oldIP ? " (unchanged)" : " (changed)"));
    return true;
}

void MachineNameQuery::queryMachineName(const QString& ip, QString& name, QString& state,
                                        int timeoutMs)
{
    if (!m_detector.ensureBound())
        return;
    const DeviceLinkSettings& settings = m_detector.settings();
    if (!m_detector.sendQuery(QHostAddress(ip))) {
        Logger::error("Failed to send query to " + queryTarget(ip).toStdString());
        return;
    }

    QEventLoop loop;
    // Replies read in one go all count, so the last of them sets the names.
    const QMetaObject::Connection replies =
        QObject::connect(&m_detector, &MachineDetector::datagramReceived, &loop,
                         [&](const QByteArray& data, const QString& sender) {
                             if (sender != ip)
                                 return;
                             const MachineQueryReply reply = MachineQueryReply::parse(data);
                             if (!reply.counts())
                                 return;
                             name = reply.name();
                             if (reply.hasState())
                                 state = reply.state();
                             loop.quit();
                         });

    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        Logger::warn("Query timeout for " + queryTarget(ip).toStdString());
        loop.quit();
    });
    QTimer closingPoll;
    QObject::connect(&closingPoll, &QTimer::timeout, &loop, [&] {
        if (!m_closing.load())
            return;
        Logger::debug("Query aborted due to closing for " + ip.toStdString());
        loop.quit();
    });

    limit.start(timeoutMs);
    closingPoll.start(settings.closingPollMs);
    loop.exec();
    QObject::disconnect(replies);
}

QString MachineNameQuery::queryTarget(const QString& ip) const
{
    return ip + QLatin1Char(':') + QString::number(m_detector.settings().queryPort);
}
