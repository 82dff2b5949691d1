#pragma once
// The process-wide cache of image textures, keyed by the path as given.

#include <map>
#include <string>

class TextureItem;

class TextureManager
{
public:
    static TextureManager* get();
    static void release();

    virtual ~TextureManager();

    // The texture of an image file; with `cache` the same record for the
    // same path. Null when the file is missing, cannot be decoded or its
    // header declares a picture past ImageBounds.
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
