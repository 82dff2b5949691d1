#pragma once
// Decoding of one picture from a machine's stream, format by content. The
// header's size is read first and a picture past ImageBounds is never
// decoded, so a small hostile message cannot make the decoder allocate
// gigabytes.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace VideoFrameDecode {

// Streams cap every message at this many bytes.
constexpr qint64 kMaxMessageBytes = 8LL * 1024 * 1024;

// A null picture when `bytes` is not a picture within bounds; `why` then
// says why.
QImage decode(const QByteArray& bytes, QString* why = nullptr);

// The first 16 bytes in hexadecimal, for the log.
QByteArray head(const QByteArray& bytes);

} // namespace VideoFrameDecode
