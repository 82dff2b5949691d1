#pragma once
// A machine's reply to "QUERY", which carries the fields of its
// announcement: name, address, TCP port, busy flag and, optionally, its
// state word. The datagram ends at its first zero byte; the text is UTF-8,
// split at every comma with empty fields kept.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct MachineQueryReply
{
    static MachineQueryReply parse(const QByteArray& datagram);

    // A reply counts only with at least the four fixed fields.
    bool counts() const { return fields.size() >= 4; }
    QString name() const { return fields.value(0); }
    QString address() const { return fields.value(1); }
    // The TCP port; 0 when the field is no number.
    int port() const { return fields.value(2).toInt(); }
    // Busy only for exactly "1".
    bool isBusy() const { return fields.value(3) == QLatin1String("1"); }
    bool hasState() const { return fields.size() >= 5; }
    // The optional fifth field (the machine's state word); empty without one.
    QString state() const { return fields.value(4); }

    QStringList fields;
};
