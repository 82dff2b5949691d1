/*
 * Moves pictures between a mesh's texture, an OpenCV matrix and a QImage. The read path looks the
 * texture up, downloads it into a matrix and can turn that into an image; the write path makes a
 * four-channel matrix from an image and uploads it. Neither path flips rows, so a round trip keeps
 * their order. Matrices that wrap borrowed bytes are cloned or converted into new memory before
 * they are returned.
 */
#include "import/image/ImageMat.h"

#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureItem.h"
#include "scene/Mesh.h"

#include <opencv2/imgproc.hpp>

#include <memory>

TextureItem* imageMeshTexture(Mesh* mesh)
{
    if (!mesh)
        return nullptr;
    // The cast gives null for a missing material as well as for one of another class, so a single
    // test covers both. The returned pointer is borrowed from the material.
    auto* material = dynamic_cast<MeshBasicMaterial*>(mesh->material.get());
    return material ? material->texture.get() : nullptr;
}

bool meshTextureToMat(Mesh* mesh, cv::Mat& out)
{
    TextureItem* texture = imageMeshTexture(mesh);
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return false;
    const std::unique_ptr<unsigned char[]> bytes(texture->download2Memery(4));
    if (!bytes)
        return false;
    // The inner matrix only wraps `bytes`, which is freed on return; the clone gives the caller
    // pixels of its own.
    out = cv::Mat(texture->height, texture->width, CV_8UC4, bytes.get(),
                  static_cast<std::size_t>(texture->width) * 4)
              .clone();
    return true;
}

QImage MatToImage(const cv::Mat& mat)
{
    if (mat.empty())
        return QImage();
    // Rows may lie further apart than their pixels need, as in a view into a wider matrix.
    const int step = static_cast<int>(mat.step[0]);
    switch (mat.type()) {
    case CV_8UC4:
        return QImage(mat.data, mat.cols, mat.rows, step, QImage::Format_RGBA8888).copy();
    case CV_8UC3:
        return QImage(mat.data, mat.cols, mat.rows, step, QImage::Format_RGB888).rgbSwapped();
    case CV_8UC1:
        return QImage(mat.data, mat.cols, mat.rows, step, QImage::Format_Grayscale8).copy();
    default:
        return QImage();
    }
}

cv::Mat ImageToMat(const QImage& image)
{
    if (image.isNull())
        return cv::Mat();
    const auto step = static_cast<std::size_t>(image.bytesPerLine());
    // The const bits keep a shared image from detaching; the matrices below
    // only read them before copying.
    auto* bits = const_cast<uchar*>(image.constBits());
    cv::Mat out;
    switch (image.format()) {
    case QImage::Format_RGBA8888:
        return cv::Mat(image.height(), image.width(), CV_8UC4, bits, step).clone();
    case QImage::Format_RGB888:
        cv::cvtColor(cv::Mat(image.height(), image.width(), CV_8UC3, bits, step), out,
                     cv::COLOR_BGR2BGRA);
        return out;
    case QImage::Format_Grayscale8:
        cv::cvtColor(cv::Mat(image.height(), image.width(), CV_8UC1, bits, step), out,
                     cv::COLOR_GRAY2BGRA);
        return out;
    default: {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        return cv::Mat(rgba.height(), rgba.width(), CV_8UC4, const_cast<uchar*>(rgba.constBits()),
                       static_cast<std::size_t>(rgba.bytesPerLine()))
            .clone();
    }
    }
}

bool uploadMatToMesh(Mesh* mesh, const cv::Mat& rgba)
{
    TextureItem* texture = imageMeshTexture(mesh);
    if (!texture || rgba.empty() || rgba.type() != CV_8UC4)
        return false;
    // The texture keeps its own size: a buffer of another pixel count would
    // be read past its end or leave stale pixels.
    if (static_cast<long long>(rgba.cols) * rgba.rows !=
        static_cast<long long>(texture->width) * texture->height)
        return false;
    // The texture receives a pointer and a size but no row distance, so a matrix with gaps between
    // its rows is first cloned into one packed block.
    const cv::Mat packed = rgba.isContinuous() ? rgba : rgba.clone();
    texture->updateImageBuffer(packed.cols, packed.rows, packed.data);
    return true;
}
