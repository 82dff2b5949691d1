#include "machine/discovery/MachineQueryReply.h"

MachineQueryReply MachineQueryReply::parse(const QByteArray& datagram)
{
    const int zero = datagram.indexOf('\0');
    const QByteArray text = zero < 0 ? datagram : datagram.left(zero);
    MachineQueryReply reply;
    reply.fields = QString::fromUtf8(text).split(QLatin1Char(','), Qt::KeepEmptyParts);
    return reply;
}
