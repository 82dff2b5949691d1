#include "base/BoundedFileRead.h"

#include <QFile>

#include <utility>

BoundedFileRead readFileBounded(const QString& path, qint64 maxBytes, QByteArray* contents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BoundedFileRead::CannotOpen;
    // A regular file's size refuses it at once; one byte past the bound
    // catches what has no size (a pipe) or grows meanwhile.
    if (!file.isSequential() && file.size() > maxBytes)
        return BoundedFileRead::TooLarge;
    QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return BoundedFileRead::ReadError;
    if (data.size() > maxBytes)
        return BoundedFileRead::TooLarge;
    if (contents)
        *contents = std::move(data);
    return BoundedFileRead::Read;
}
