#pragma once
// One 2D texture: its pixels in main memory (rows from the bottom of the
// picture up) and the OpenGL texture made from them at the first bind.

#include <cstdint>
#include <string>
#include <vector>

class QOpenGLContext;

class TextureItem
{
public:
    TextureItem() = default;
    TextureItem(std::string path, int width, int height, int channels,
                std::vector<unsigned char> pixels);
    TextureItem(const TextureItem&) = delete;
    TextureItem& operator=(const TextureItem&) = delete;
    // Calls no OpenGL: an uploaded texture goes to the deferred-release list
    // of the context it was uploaded in (GlNameRelease).
    ~TextureItem();

    // Use counting by the materials that show a record (TextureUse): a
    // record that is not in the texture cache is deleted when its last user
    // lets go. Null is allowed.
    static void retain(TextureItem* item);
    static void letGo(TextureItem* item);
    int32_t users() const { return useCount; }

    // Uploads the texture on first use and binds it to the given unit.
    // False without a context or without pixels.
    bool bind(int unit);
    // A new buffer (owned by the caller, delete[]) of channels x width x
    // height bytes: 1 red, 3 RGB or 4 RGBA. Read from the pixels in memory,
    // or back from the GPU when only the texture is left; null when neither.
    // Other channel counts give an unfilled buffer.
    unsigned char* download2Memery(int channels) const;
    // Replaces the pixels (RGBA, the item's own size) in memory and, once
    // uploaded, on the GPU.
    void updateImageBuffer(int width, int height, const unsigned char* rgba);

    // OpenGL texture name; 0 until the first bind.
    uint32_t id = 0;
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    // Four channels and at least one alpha byte below 255.
    bool hasAlpha = false;
    std::vector<unsigned char> pixels;
    // Wrap mode of file textures (repeat) and memory textures (clamp).
    bool repeat = true;
    // Held by the texture cache, which frees it when it is released.
    bool cached = false;

private:
    void scanAlpha();

    QOpenGLContext* uploadContext = nullptr;
    int32_t useCount = 0;
};
