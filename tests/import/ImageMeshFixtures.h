#pragma once
// Image meshes made in memory: a plane with a MeshBasicMaterial whose
// texture holds given RGBA pixels, as the image reader leaves them.

#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/PlaneGeometry.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace imagetest {

// An RGBA8888 picture filled with one colour.
inline QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

// The picture's bytes row after row (RGBA, no padding).
inline std::vector<unsigned char> rgbaBytes(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    std::vector<unsigned char> bytes;
    for (int y = 0; y < rgba.height(); ++y)
        bytes.insert(bytes.end(), rgba.constScanLine(y), rgba.constScanLine(y) + 4 * rgba.width());
    return bytes;
}

// An image mesh 0.1 mm a pixel whose texture holds `picture` row for row
// (texture row 0 is the picture's row 0).
inline Mesh* imageMesh(const QImage& picture)
{
    const std::vector<unsigned char> bytes = rgbaBytes(picture);
    auto* material = new MeshBasicMaterial(glm::vec3(1.0f), std::string());
    material->useColor = false;
    material->texture =
        TextureManager::get()->creatTexture(bytes.data(), picture.width(), picture.height(), 4);
    const float hw = picture.width() * 0.05f, hh = picture.height() * 0.05f;
    auto* mesh = new Mesh(new PlaneGeometry({-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}),
                          material, MeshType::Model);
    mesh->kind = MeshType::Image;
    return mesh;
}

inline TextureItem* textureOf(Mesh* mesh)
{
    auto* material = dynamic_cast<MeshBasicMaterial*>(mesh->material.get());
    return material ? material->texture.get() : nullptr;
}

// The RGBA bytes of one texture pixel.
inline std::vector<int> texel(Mesh* mesh, int x, int y)
{
    TextureItem* texture = textureOf(mesh);
    const std::size_t at = (static_cast<std::size_t>(y) * texture->width + x) * 4;
    return {texture->pixels[at], texture->pixels[at + 1], texture->pixels[at + 2],
            texture->pixels[at + 3]};
}

} // namespace imagetest
