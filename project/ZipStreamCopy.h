#pragma once
// Copies one stream into another through a single bounded buffer, so memory
// stays flat whatever the size of an archive entry.

#include <QByteArray>
#include <QIODevice>

namespace ZipStreamCopy {

constexpr qint64 kChunk = 4 * 1024 * 1024;

// Until a read yields nothing; false when a read or a write fails.
inline bool copy(QIODevice& in, QIODevice& out)
{
    QByteArray buffer;
    for (;;) {
        buffer = in.read(kChunk);
        if (buffer.isEmpty())
            return in.atEnd();
        if (out.write(buffer) != buffer.size())
            return false;
    }
}

} // namespace ZipStreamCopy
