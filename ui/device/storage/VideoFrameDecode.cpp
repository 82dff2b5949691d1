/*
 * Hands the bytes to ImageBounds::decode and turns a refusal into a null picture, passing the
 * reason on only if the caller supplied a place for it.
 */
#include "ui/device/storage/VideoFrameDecode.h"

#include "render/core/ImageBounds.h"

QImage VideoFrameDecode::decode(const QByteArray& bytes, QString* why)
{
    QImage image;
    QString error;
    if (!ImageBounds::decode(bytes, image, error)) {
        if (why)
            *why = error;
        return QImage();
    }
    return image;
}

QByteArray VideoFrameDecode::head(const QByteArray& bytes)
{
    return bytes.left(16).toHex();
}
