/*
 * Hands out TextureItem records made from image files or from pixels in memory, and keeps file
 * records in a map when asked to. Nothing is uploaded here; that waits for the item's first bind.
 * The map and the materials share a record through its `cached` flag and use count, which decide
 * who deletes it.
 */
#include "render/core/TextureManager.h"

#include "base/AppPaths.h"
#include "render/core/ImageFileDecode.h"
#include "render/core/TextureItem.h"

#include <cstdio>
#include <filesystem>
#include <utility>

TextureManager* TextureManager::manager = nullptr;

namespace {

std::string appDir()
{
    return getAppDir().toStdString();
}

} // namespace

TextureManager* TextureManager::get()
{
    // A get() after release() starts again with an empty cache.
    if (!manager)
        manager = new TextureManager();
    return manager;
}

void TextureManager::release()
{
    delete manager;
    manager = nullptr;
}

// Cached records go with the cache; one still shown by a material is left to
// that material's last holder, which frees it as any other record.
TextureManager::~TextureManager()
{
    for (auto& [path, item] : items) {
        // Cleared first, because TextureItem::letGo() deletes only records that aren't cached;
        // without this, one still in use would never be freed.
        item->cached = false;
        if (item->users() <= 0)
            delete item;
    }
}

std::wstring TextureManager::getCurrentDir()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::wstring() : QString::fromStdString(current.string()).toStdWString();
}

TextureItem* TextureManager::loadTexture(const std::string& path, bool cache)
{
    // The application directory is put in front as it is, with no separator added. The cache below
    // is keyed by the path as given, not by this one.
    const std::string resolved = !path.empty() && path[0] == '.' ? appDir() + path : path;
    std::printf("loading image...%s\n", resolved.c_str());
    if (cache) {
        const auto hit = items.find(path);
        if (hit != items.end())
            return hit->second;
    }
    ImageFileDecode::Decoded image;
    std::string reason;
    // Only a decoded image gets past this switch. Failures aren't remembered, so the next call
    // tries the file again.
    switch (ImageFileDecode::decode(resolved, image, &reason)) {
    case ImageFileDecode::Outcome::Decoded:
        break;
    case ImageFileDecode::Outcome::Missing:
        std::printf("%s does not exist!", resolved.c_str());
        std::printf("load image failed:[%s]", resolved.c_str());
        std::fflush(stdout);
        return nullptr;
    case ImageFileDecode::Outcome::Refused:
        std::printf("texture refused:[%s] %s\n", resolved.c_str(), reason.c_str());
        return nullptr;
    case ImageFileDecode::Outcome::Undecodable:
        std::printf("failed to load texture:[%s]\n", resolved.c_str());
        return nullptr;
    }
    // The record starts with no users; when it isn't cached, the caller has to retain or delete
    // it.
    auto* item = new TextureItem(resolved, image.width, image.height, image.channels,
                                 std::move(image.pixels));
    if (cache) {
        item->cached = true;
        items[path] = item;
    }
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
    // Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, more than a 32-bit int holds.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(channels);
    auto* item = new TextureItem(std::string(), width, height, channels,
                                 std::vector<unsigned char>(pixels, pixels + bytes));
    // Has to be set before the first bind, which is when the wrap mode is read.
    item->repeat = false;
    return item;
}
