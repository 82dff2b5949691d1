/*
 * Turns an image mesh's picture into a laser raster and shows it as a textured plane.
 * prepareLaserRaster rotates the picture, lets the supplied services resample, dot and invert it,
 * and ends with 4-byte pixels. placeLaserRaster depends on that pixel size when it copies rows,
 * and needs the line interval used for resampling to size the plane. A null raster means failure,
 * so callers check for it before placing.
 */
#include "toolpath/special/LaserImagePreview.h"

#include "toolpath/engine/ActiveCoordinate.h"

#include "geometry/GizmoMath.h"

#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/PlaneGeometry.h"

#include <QDebug>
#include <QPainter>
#include <QTransform>

#include <glm/gtc/type_ptr.hpp>

namespace SpecialPaths {

namespace {

void logRasterSize(const QImage& raster, const char* prefix)
{
    qDebug().noquote() << QString::fromLatin1(prefix) + QStringLiteral("width ") << raster.width();
    qDebug().noquote() << QString::fromLatin1(prefix) + QStringLiteral("height ")
                       << raster.height();
    qDebug().noquote() << QString::fromLatin1(prefix) + QStringLiteral("bytesperline ")
                       << raster.bytesPerLine();
}

double rotationAboutZ(const Mesh& mesh)
{
    float translation[3], rotation[3], scale[3];
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(mesh.localMatrix.matrix()), translation,
                                          rotation, scale);
    return rotation[2];
}

} // namespace

QImage rotateLaserImage(const QImage& image, double angle, const QColor& fill)
{
    if (image.isNull())
        return QImage();
    QTransform rotation;
    rotation.rotate(angle);
    const QImage turned = image.transformed(rotation, Qt::FastTransformation);
    if (turned.isNull())
        return QImage();
    QImage out(turned.size(), image.format());
    if (out.isNull())
        return QImage();
    // A turn that is not a multiple of 90 leaves corners the picture does not cover; they keep
    // this colour.
    out.fill(fill);
    QPainter painter(&out);
    painter.drawImage(0, 0, turned);
    // Ended by hand because the painter would otherwise still be active on the image while it is
    // returned.
    painter.end();
    return out;
}

QImage prepareLaserRaster(Mesh* image, const LaserImageParam& param,
                          const LaserImageServices& services)
{
    if (image == nullptr || !services.filled())
        return QImage();
    const glm::AABB box = image->getWorldBounds();
    const float width = std::abs(box.max.x - box.min.x);
    const float height = std::abs(box.max.y - box.min.y);
    const QImage picture = services.getImage(image);
    // Uncovered corners end up white either way: the black ones are inverted to 255 below when
    // forward is false.
    const QColor fill = param.forward ? QColor(255, 255, 255, 255) : QColor(0, 0, 0, 255);
    QImage raster = rotateLaserImage(picture, rotationAboutZ(*image), fill);
    if (raster.isNull())
        return raster;
    services.toSetImageDPI(raster, param.lineInterval, width, height);
    if (param.branches)
        services.toDotHandle(raster);
    if (!param.forward)
        services.toReverseImage(raster);
    logRasterSize(raster, "");
    // This format fixes the byte order as red, green, blue, alpha on every platform, for the
    // 4-channel texture made in placeLaserRaster.
    raster = raster.convertToFormat(QImage::Format_RGBA8888);
    logRasterSize(raster, "2");
    return raster;
}

Mesh* placeLaserRaster(Scene& scene, Mesh* image, const QImage& raster, float lineInterval)
{
    const glm::vec3 centre = image->getCenterLocal();
    // The size follows the pixel count, not the footprint: 10.04 wide at an interval of 0.1 gives
    // 100 pixels and a plane 10 wide, so pixels stay one interval apart.
    const float w = static_cast<float>(raster.width()) * lineInterval;
    const float h = static_cast<float>(raster.height()) * lineInterval;
    const float z = centre.z + 0.001f;

    // One texel per pixel, the raster's rows in order.
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(raster.width()) * static_cast<size_t>(raster.height()) * 4);
    for (int row = 0; row < raster.height(); ++row) {
        const uchar* line = raster.constScanLine(row);
        // Copies width * 4 bytes and not bytesPerLine, so that row padding could not shift the
        // texture.
        pixels.insert(pixels.end(), line, line + static_cast<size_t>(raster.width()) * 4);
    }
    auto* material = new MeshBasicMaterial(glm::vec3(1.0f), std::string());
    material->texture =
        TextureManager::get()->creatTexture(pixels.data(), raster.width(), raster.height(), 4);
    material->useColor = false;

    auto* mesh = new Mesh(std::string(), nullptr, MeshType::Model);
    mesh->kind = MeshType::Toolpath;
    // Corners run bottom left, top left, top right, bottom right; the export starts at the second,
    // so this order has to stay.
    mesh->setGeometry(new PlaneGeometry(
        {centre.x - w / 2, centre.y - h / 2, z}, {centre.x - w / 2, centre.y + h / 2, z},
        {centre.x + w / 2, centre.y + h / 2, z}, {centre.x + w / 2, centre.y - h / 2, z}));
    mesh->material = material;
    OffsetEngine::addToActiveCoordinate(scene, mesh);
    return mesh;
}

} // namespace SpecialPaths
