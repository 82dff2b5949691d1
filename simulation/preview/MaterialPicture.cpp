/*
 * Turns encoded picture bytes into packed RGBA pixels with Qt's image reader, or builds a small
 * checker instead. Decoding fills a local picture and moves it into the result only as the last
 * step, so a failure changes nothing.
 */
#include "simulation/preview/MaterialPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace cutsim {

bool decodeMaterialPicture(const std::string& bytes, RgbaPicture& out)
{
    if (bytes.empty() || bytes.size() > kMaxMaterialPictureBytes) {
        return false;
    }
    // fromRawData makes no copy, so the bytes must outlive the reader. The size limit above also
    // keeps the cast to int in range.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > kMaxMaterialPictureSide ||
        declared.height() > kMaxMaterialPictureSide) {
        return false;
    }
    QImage image;
    // The decoded image is measured again because the buffer below is sized from it, not from the
    // header.
    if (!reader.read(&image) || image.isNull() || image.width() > kMaxMaterialPictureSide ||
        image.height() > kMaxMaterialPictureSide) {
        return false;
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    RgbaPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    // Four bytes per texel: a width of 300 gives rows of 1200 bytes, stored without gaps.
    const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
    picture.rgba.resize(row * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(picture.rgba.data() + row * static_cast<std::size_t>(y), image.constScanLine(y),
                    row);
    }
    out = std::move(picture);
    return true;
}

RgbaPicture checkerPicture()
{
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const std::uint8_t grey[4] = {190, 190, 190, 255};
    RgbaPicture picture;
    picture.width = 2;
    picture.height = 2;
    for (const std::uint8_t* texel : {white, grey, grey, white}) {
        picture.rgba.insert(picture.rgba.end(), texel, texel + 4);
    }
    return picture;
}

} // namespace cutsim
