#pragma once
// The host's one socket on the machines' announcement port. A "QUERY"
// reply comes back by unicast to that port, and the kernel hands such a
// datagram to only one of the sockets sharing a port; so one socket is
// bound, kept for the program's life, sends the queries, and hands every
// datagram with its sender to everyone listening (name queries, discovery,
// the background scan), who each pick what concerns them.

#include "machine/discovery/DeviceLinkSettings.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;

class MachineDetector : public QObject
{
    Q_OBJECT

public:
    explicit MachineDetector(const DeviceLinkSettings& settings, QObject* parent = nullptr);
    ~MachineDetector() override;

    // Binds the port on the dual-stack any-address, once; true when bound.
    bool ensureBound();
    bool isBound() const;
    // The bound port (the chosen one when the settings ask for 0).
    quint16 boundPort() const;
    const DeviceLinkSettings& settings() const { return m_settings; }

    // Sends "QUERY" to the host's query port; false when the send failed.
    bool sendQuery(const QHostAddress& host);

    // The sender's address as text, an IPv4 sender seen through the
    // dual-stack socket ("::ffff:a.b.c.d") in its dotted form.
    static QString senderText(const QHostAddress& sender);

signals:
    void datagramReceived(const QByteArray& data, const QString& sender);

private:
    void readPending();

    DeviceLinkSettings m_settings;
    QUdpSocket* m_socket = nullptr;
};
