#include "TextureManager.h"

#include "AppPaths.h"
#include "ImageBounds.h"
#include "TextureItem.h"

#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>

TextureManager* TextureManager::manager = nullptr;

namespace {

std::string appDir()
{
    return getAppDir().toStdString();
}

} // namespace

TextureManager* TextureManager::get()
{
    if (!manager)
        manager = new TextureManager();
    return manager;
}

void TextureManager::release()
{
    delete manager;
    manager = nullptr;
}

// The map owns neither the records nor their textures: materials and meshes
// keep pointers to them for the rest of the run.
TextureManager::~TextureManager() = default;

TextureItem* TextureManager::loadTexture(const std::string& path, bool cache)
{
    const std::string resolved = !path.empty() && path[0] == '.' ? appDir() + path : path;
    std::printf("loading image...%s\n", resolved.c_str());
    if (cache) {
        const auto hit = items.find(path);
        if (hit != items.end())
            return hit->second;
    }
    std::error_code error;
    if (!std::filesystem::exists(resolved, error)) {
        std::printf("%s does not exist!", resolved.c_str());
        std::printf("load image failed:[%s]", resolved.c_str());
        std::fflush(stdout);
        return nullptr;
    }
    // One open file for the size check and the decoding, so both see the
    // same bytes.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(resolved.c_str(), "rb"),
                                                     &std::fclose);
    int width = 0, height = 0, channels = 0;
    if (!file || !stbi_info_from_file(file.get(), &width, &height, &channels)) {
        std::printf("failed to load texture:[%s]\n", resolved.c_str());
        return nullptr;
    }
    // The header's size before any pixel: stb allocates for it up front.
    const QString refused = ImageBounds::refusal(width, height);
    if (!refused.isEmpty()) {
        std::printf("texture refused:[%s] %s\n", resolved.c_str(), qPrintable(refused));
        return nullptr;
    }
    // Rows from the bottom up, as OpenGL expects them.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* decoded = stbi_load_from_file(file.get(), &width, &height, &channels, 0);
    if (!decoded) {
        std::printf("failed to load texture:[%s]\n", resolved.c_str());
        return nullptr;
    }
    std::vector<unsigned char> pixels(decoded, decoded + static_cast<std::size_t>(width) *
                                                             static_cast<std::size_t>(height) *
                                                             static_cast<std::size_t>(channels));
    stbi_image_free(decoded);
    auto* item = new TextureItem(resolved, width, height, channels, std::move(pixels));
    if (cache)
        items[path] = item;
    return item;
}

TextureItem* TextureManager::creatTexture(const unsigned char* pixels, int width, int height,
                                          int channels)
{
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
        std::printf("load memory image failed:[%d %d]", width, height);
        std::fflush(stdout);
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(channels);
    auto* item = new TextureItem(std::string(), width, height, channels,
                                 std::vector<unsigned char>(pixels, pixels + bytes));
    item->repeat = false;
    return item;
}
