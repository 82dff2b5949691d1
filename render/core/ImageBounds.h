#pragma once
// The size bounds of pictures from outside (project thumbnails, texture
// files). A small file can declare a huge picture, and a decoder allocates
// for the declared size before it reads a pixel, so the header's size is
// checked first and a picture past the bounds is never decoded.

#include <QImage>
#include <QString>

class QByteArray;

namespace ImageBounds {

constexpr qint64 kMaxSide = 16384;
// Counted at 4 bytes a pixel, whatever the format holds.
constexpr qint64 kMaxPixelBytes = 256LL * 1024 * 1024;

// Empty when a `width` x `height` picture may be decoded; otherwise why not
// (a side that is not positive means the size could not be read).
QString refusal(qint64 width, qint64 height);

// Decodes `data` (any format Qt reads) when its header's size is within
// the bounds. False with the reason in `error`, `image` unchanged, when
// the size is out of bounds or unreadable or the data does not decode.
bool decode(const QByteArray& data, QImage& image, QString& error);

} // namespace ImageBounds
