/*
 * Keeps one picture in memory and makes a GL texture of it the first time bind() is called; later
 * binds reuse the name in `id`. Reading back prefers the memory copy to the GPU, and an update
 * writes memory first and then the uploaded texture, if there is one. The upload records its
 * context beside the name, so that the destructor can hand the name to that context's release
 * list. Lifetime depends on the use count together with the `cached` flag.
 */
#include "render/core/TextureItem.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cstring>
#include <utility>

TextureItem::TextureItem(std::string sourcePath, int w, int h, int c,
                         std::vector<unsigned char> data)
    : path(std::move(sourcePath)), width(w), height(h), channels(c), pixels(std::move(data))
{
    scanAlpha();
}

TextureItem::~TextureItem()
{
    GlNameRelease::later(uploadContext, GlNameRelease::Kind::Texture, id);
}

void TextureItem::retain(TextureItem* item)
{
    if (item)
        ++item->useCount;
}

void TextureItem::letGo(TextureItem* item)
{
    if (!item)
        return;
    // The count starts at 0, so a record retained once is deleted by its first letGo(). A cached
    // record survives at 0 because the cache still points to it.
    if (--item->useCount <= 0 && !item->cached)
        delete item;
}

void TextureItem::scanAlpha()
{
    hasAlpha = false;
    if (channels != 4)
        return;
    // Alpha bytes sit at offsets 3, 7, 11 and so on; the first one below 255 settles the answer.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) {
            hasAlpha = true;
            return;
        }
    }
}

bool TextureItem::bind(int unit)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    // A nonzero `id` means the upload is done, so `repeat` and direct changes to `pixels` count
    // only before the first bind.
    if (id == 0) {
        if (pixels.empty() || (channels != 3 && channels != 4))
            return false;
        gl->glGenTextures(1, &id);
        uploadContext = RenderGl::currentContext();
        gl->glBindTexture(GL_TEXTURE_2D, id);
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                         GL_UNSIGNED_BYTE, pixels.data());
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl->glGenerateMipmap(GL_TEXTURE_2D);
    }
    // The upload above binds to whichever unit was active; the requested unit is selected only
    // here, and it stays active afterwards.
    gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl->glBindTexture(GL_TEXTURE_2D, id);
    return true;
}

unsigned char* TextureItem::download2Memery(int wanted) const
{
    // Negative sizes count as 0; cast directly, -1 would become a huge size_t.
    const std::size_t count = static_cast<std::size_t>(std::max(0, width)) *
                              static_cast<std::size_t>(std::max(0, height));
    if (!pixels.empty() && (channels == 3 || channels == 4)) {
        auto* out = new unsigned char[count * static_cast<std::size_t>(std::max(0, wanted))];
        if (wanted != 1 && wanted != 3 && wanted != 4)
            return out;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* src = &pixels[i * static_cast<std::size_t>(channels)];
            // Each pixel is widened to RGBA and its first `wanted` bytes are copied. RGB 10, 20,
            // 30 gives 10, 20, 30, 255 for four channels and just 10 for one.
            const unsigned char rgba[4] = {
                src[0], src[1], src[2], channels == 4 ? src[3] : static_cast<unsigned char>(255)};
            std::memcpy(out + i * static_cast<std::size_t>(wanted), rgba,
                        static_cast<std::size_t>(wanted));
        }
        return out;
    }
    auto* gl = RenderGl::functions();
    if (id == 0 || !gl)
        return nullptr;
    auto* out = new unsigned char[count * static_cast<std::size_t>(std::max(0, wanted))];
    const GLenum format = wanted == 1 ? GL_RED : wanted == 3 ? GL_RGB : GL_RGBA;
    if (wanted == 1 || wanted == 3 || wanted == 4) {
        // `out` has no room for row padding: three RGB pixels are 9 bytes, and a pack alignment of
        // 4 would make GL write rows 12 bytes apart, past the end.
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glBindTexture(GL_TEXTURE_2D, id);
        gl->glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out);
    }
    return out;
}

// The size arguments are ignored: `rgba` must hold the item's own width x height x 4 bytes.
void TextureItem::updateImageBuffer(int, int, const unsigned char* rgba)
{
    if (!rgba)
        return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (channels == 4) {
        pixels.assign(rgba, rgba + count * 4);
    } else {
        pixels.resize(count * static_cast<std::size_t>(channels));
        // Copies the leading bytes of each RGBA pixel, so a three-channel item drops the alpha.
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(&pixels[i * static_cast<std::size_t>(channels)], rgba + i * 4,
                        static_cast<std::size_t>(channels));
    }
    hasAlpha = false;
    for (std::size_t i = 0; i < count; ++i)
        if (rgba[i * 4 + 3] != 255) {
            hasAlpha = true;
            break;
        }
    // Before the first bind there is nothing to update on the GPU; bind() will upload the new
    // pixels.
    auto* gl = RenderGl::functions();
    if (id == 0 || !gl)
        return;
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glBindTexture(GL_TEXTURE_2D, id);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
