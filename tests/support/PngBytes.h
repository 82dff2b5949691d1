#pragma once
// PNG files made in code for the image bound tests: a header may declare any
// size while the file stays a few dozen bytes.

#include "tests/support/Crc32.h"

#include <QByteArray>
#include <QtEndian>

namespace brenwick::test {

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += type + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(type + data), crc.data());
    return chunk + crc;
}

// Signature, an IHDR declaring `width` x `height` 8-bit RGBA pixels, one
// IDAT holding a zlib stream of a single row's filter byte, IEND: well
// formed, its pixel data cut short.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // colour type: RGBA
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering
    header[12] = 0; // not interlaced
    // qCompress puts the length before a zlib stream.
    const QByteArray pixels = qCompress(QByteArray(1, '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", pixels) + pngChunk("IEND", QByteArray());
}

} // namespace brenwick::test
