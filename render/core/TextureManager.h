#pragma once
// The process-wide cache of image textures, keyed by the path as given.

#include <map>
#include <string>

class TextureItem;

class TextureManager
{
public:
    static TextureManager* get();
    // Destroys the manager and the cached records no material holds.
    static void release();
    // The process's current working directory.
    static std::wstring getCurrentDir();

    virtual ~TextureManager();

    // The texture of an image file; with `cache` the same record for the
    // same path, owned by the cache; without, a record freed with the last
    // material that holds it (or by the caller when none does). Null when the file is missing,
    // cannot be decoded or its header declares a picture past ImageBounds.
    TextureItem* loadTexture(const std::string& path, bool cache);
    // A new texture from raw pixels (rows from the bottom up, 3 or 4
    // channels; the pixels stay the caller's). Null for other channel counts
    // or missing pixels. Never cached.
    TextureItem* creatTexture(const unsigned char* pixels, int width, int height, int channels);

    std::map<std::string, TextureItem*> items;

private:
    TextureManager() = default;
    static TextureManager* manager;
};
