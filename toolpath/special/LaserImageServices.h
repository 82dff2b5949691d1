#pragma once
// What the laser's picture preparation needs of the image import, which
// sits above the toolpath engines: the picture of an image mesh and three
// operations on it. The workspace fills them from its image processor; left
// empty, every picture reads as null and the image generation reports -1.

#include <QImage>

#include <functional>

class Mesh;

struct LaserImageServices
{
    // The picture an image mesh's texture shows; null when there is none.
    std::function<QImage(Mesh*)> getImage;
    // Resamples to round(width / pitch) by round(height / pitch) pixels,
    // 4-byte RGBA; may throw std::invalid_argument for a bad pitch or size.
    std::function<void(QImage&, float pitch, float width, float height)> toSetImageDPI;
    // Black and white dots by error diffusion, alpha kept.
    std::function<void(QImage&)> toDotHandle;
    // Red, green and blue inverted, alpha kept.
    std::function<void(QImage&)> toReverseImage;

    bool filled() const { return getImage && toSetImageDPI && toDotHandle && toReverseImage; }
};
