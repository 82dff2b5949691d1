#pragma once
// The CRC-32 of ZIP and PNG (reflected, polynomial 0xEDB88320), for files
// that tests build byte by byte.

#include <QByteArray>
#include <QtGlobal>

namespace brenwick::test {

inline quint32 crc32(const QByteArray& data, quint32 crc = 0)
{
    crc = ~crc;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace brenwick::test
