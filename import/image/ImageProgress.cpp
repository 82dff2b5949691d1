#include "ImageProgress.h"

#include "ImageAdjust.h"
#include "ImageMat.h"
#include "Mesh.h"

#include <QDebug>

namespace {

// Brightness, contrast, gamma, then grey: the look of an image mesh.
void adjust(QImage& image, const Image_Attr& attr)
{
    imageadjust::brightness(image, static_cast<int>(attr.brightness));
    imageadjust::contrast(image, static_cast<float>(attr.contrastRatio));
    imageadjust::gamma(image, static_cast<float>(attr.gamma));
    imageadjust::toGrey(image);
}

} // namespace

QImage ImageProgress::getImage(Mesh* mesh)
{
    cv::Mat pixels;
    if (!meshTextureToMat(mesh, pixels))
        return QImage();
    return MatToImage(pixels);
}

void ImageProgress::toHandleImage(Mesh* mesh, const Image_Attr& attr)
{
    if (!mesh)
        return;
    if (mesh->image.isNull()) {
        cv::Mat pixels;
        if (!meshTextureToMat(mesh, pixels))
            return;
        mesh->image = MatToImage(pixels);
    }
    QImage image = mesh->image;
    qDebug().noquote() << attr.brightness << attr.contrastRatio << attr.gamma;
    adjust(image, attr);
    mesh->imageAttr = attr;
    uploadMatToMesh(mesh, ImageToMat(image));
}

void ImageProgress::toHandleImage(Mesh* mesh)
{
    if (!mesh || sourceImage.isNull())
        return;
    adjustedImage = sourceImage;
    adjust(adjustedImage, imageAttr);
    uploadMatToMesh(mesh, ImageToMat(adjustedImage));
}

Image_Attr ImageProgress::toGetImageAttr(Mesh* mesh, float width, float height)
{
    cv::Mat pixels;
    if (!mesh || !meshTextureToMat(mesh, pixels))
        return imageAttr;
    // A size that is not above 0 has no resolution to give.
    if (width > 0.0f && height > 0.0f) {
        imageAttr.dpiX = static_cast<int32_t>(static_cast<float>(pixels.cols) * 25.4f / width);
        imageAttr.dpiY = static_cast<int32_t>(static_cast<float>(pixels.rows) * 25.4f / height);
    }
    imageWidth = width;
    imageHeight = height;
    sourceImage = MatToImage(pixels);
    return imageAttr;
}

void ImageProgress::toSetBrightness(QImage& image, int value)
{
    imageadjust::brightness(image, value);
}

void ImageProgress::toSetContrastRatio(QImage& image, float value)
{
    imageadjust::contrast(image, value);
}

void ImageProgress::toSetGamma(QImage& image, float value)
{
    imageadjust::gamma(image, value);
}

void ImageProgress::toReverseImage(QImage& image)
{
    imageadjust::invert(image);
}

void ImageProgress::toSetImageDPI(QImage& image, float pitch, float width, float height)
{
    imageadjust::resampleToPitch(image, pitch, width, height);
}

void ImageProgress::toGetGrayImage(Mesh* mesh)
{
    cv::Mat pixels;
    if (!mesh || !meshTextureToMat(mesh, pixels))
        return;
    sourceImage = MatToImage(pixels);
    mesh->image = sourceImage;
    mesh->imageAttr.brightness = 0.0;
    mesh->imageAttr.contrastRatio = 0.0;
    mesh->imageAttr.gamma = 1.0;
    QImage grey = sourceImage;
    imageadjust::toGrey(grey);
    uploadMatToMesh(mesh, ImageToMat(grey));
}
