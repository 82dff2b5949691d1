/*
 * Checks a picture's declared size against the bounds, then decodes it from memory; an empty
 * refusal text is the signal to go on.
 */
#include "render/core/ImageBounds.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ImageBounds", text);
}

} // namespace

// The byte limit itself is allowed: 8192 x 8192 x 4 is exactly 256 MiB and passes, 8192 x 8193 is
// refused.
QString ImageBounds::refusal(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return tr("The image size cannot be read.");
    if (width > kMaxSide || height > kMaxSide)
        return tr("The image is %1 x %2 pixels; neither side may pass %3 pixels.")
            .arg(width)
            .arg(height)
            .arg(kMaxSide);
    // Both sides are at most 2^14 here: the product cannot overflow.
    if (width * height * 4 > kMaxPixelBytes)
        return tr("The image is %1 x %2 pixels; it would take more than %3 MiB.")
            .arg(width)
            .arg(height)
            .arg(kMaxPixelBytes / (1024 * 1024));
    return QString();
}

bool ImageBounds::decode(const QByteArray& data, QImage& image, QString& error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Reads the header only.
    const QSize size = reader.size();
    // An unreadable size comes as -1 x -1, which the first test in `refusal` catches. A passing
    // size also clears any earlier text in `error`.
    error = refusal(size.width(), size.height());
    if (!error.isEmpty())
        return false;
    // A local target, so a read that fails midway cannot touch the caller's `image`.
    QImage decoded;
    if (!reader.read(&decoded)) {
        error = tr("The image cannot be decoded: %1").arg(reader.errorString());
        return false;
    }
    image = decoded;
    return true;
}
