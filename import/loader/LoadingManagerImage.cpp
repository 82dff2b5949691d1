// LoadingManager::loadImageAsMesh: a raster picture as a flat textured
// rectangle centred on the origin, 0.1 mm a pixel, shown in grey while its
// colour pixels stay with the mesh.

#include "import/LoadingManager.h"

#include "geometry/FileHelper.h"
#include "import/image/ImageProgress.h"
#include "render/core/ImageFileDecode.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureItem.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/PlaneGeometry.h"
#include "scene/Sigs.h"

#include <memory>

std::vector<Mesh*> LoadingManager::loadImageAsMesh(const std::wstring& path)
{
    Sigs::get()->sigLoadProgress(2);
    const std::string utf8 = Utility::wideToUtf8(path);
    // The header's size first: a small file may declare a picture whose
    // pixels would not fit in memory.
    int width = 0, height = 0;
    std::string reason;
    const ImageFileDecode::Outcome probed = ImageFileDecode::probe(utf8, width, height, &reason);
    if (probed == ImageFileDecode::Outcome::Refused) {
        lastErrorText = "Image is too large (" + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels)";
        return {};
    }
    if (probed != ImageFileDecode::Outcome::Decoded) {
        lastErrorText = "Image file could not be decoded";
        return {};
    }

    auto mesh = std::make_unique<Mesh>(std::string(), nullptr, MeshType::Model);
    auto material = std::make_unique<MeshBasicMaterial>(glm::vec3(1.0f), utf8);
    material->useColor = false;
    TextureItem* texture = material->texture.get();
    // No texture, no size: no plane is made from a picture that did not
    // decode.
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        lastErrorText = "Image file could not be decoded";
        return {};
    }
    const float halfWidth = static_cast<float>(texture->width) * 0.1f * 0.5f;
    const float halfHeight = static_cast<float>(texture->height) * 0.1f * 0.5f;
    mesh->setGeometry(
        new PlaneGeometry({-halfWidth, -halfHeight, 0.0f}, {-halfWidth, halfHeight, 0.0f},
                          {halfWidth, halfHeight, 0.0f}, {halfWidth, -halfHeight, 0.0f}));
    mesh->material = material.release();
    mesh->kind = MeshType::Image;
    if (imageProgress)
        imageProgress->toGetGrayImage(mesh.get());
    return {mesh.release()};
}
