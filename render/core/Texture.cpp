/*
 * Turns image files and pixel buffers into GL textures, hands decoded pixels back to the caller,
 * and writes pixels out as PNG. Both ways of uploading meet in uploadTexture() and differ in the
 * wrap mode they pass. File reads go through ImageFileDecode, whose rows come bottom first, and
 * saveToFile() reverses them again. The state kept between calls is the map of loaded names, a
 * plain map without a lock, so calls that use the cache belong on one thread.
 */
#include "render/core/Texture.h"

#include "render/core/GlFunctions.h"
#include "render/core/ImageFileDecode.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <QOpenGLFunctions_4_1_Core>

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

std::map<std::string, uint32_t> Texture::loaded_textures;

namespace {

// Uploads level 0 with an unpack alignment of 1, the caller's alignment put
// back afterwards.
GLuint uploadTexture(QOpenGLFunctions_4_1_Core* gl, const unsigned char* pixels, int width,
                     int height, int channels, GLint wrap)
{
    GLuint name = 0;
    gl->glGenTextures(1, &name);
    // The new texture stays bound to the active unit when this function returns.
    gl->glBindTexture(GL_TEXTURE_2D, name);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Four channels mean RGBA and anything else is read as RGB, so callers must pass 3 or 4.
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    GLint alignment = 4;
    gl->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are tightly packed: three RGB pixels take 9 bytes. With an alignment of 4, GL would
    // step 12 bytes per row, skewing the picture and reading past the end of the buffer.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                     GL_UNSIGNED_BYTE, pixels);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // No mipmaps: the minifying filter is GL_LINEAR, which samples the base
    // level only, and a software driver spends a shader build and a render
    // pass on every level it would make.
    return name;
}

// The callback through which stb delivers encoded bytes; `context` is the QByteArray that
// saveToFile() passes along.
void appendBytes(void* context, void* data, int size)
{
    static_cast<QByteArray*>(context)->append(static_cast<const char*>(data), size);
}

} // namespace

uint32_t Texture::loadTexture(const std::string& path, int& width, int& height, int& channels,
                              bool cache, bool* hasAlpha)
{
    if (hasAlpha)
        *hasAlpha = false;
    if (cache) {
        // The key is the text of the path, so "a.png" and "./a.png" are two entries with a texture
        // each.
        const auto hit = loaded_textures.find(path);
        if (hit != loaded_textures.end())
            return hit->second;
    }
    auto* gl = RenderGl::functions();
    ImageFileDecode::Decoded image;
    switch (ImageFileDecode::decode(path, image)) {
    case ImageFileDecode::Outcome::Missing:
        std::printf("%s does not exist!", path.c_str());
        std::fflush(stdout);
        return 0;
    case ImageFileDecode::Outcome::Decoded:
        break;
    default:
        // Nothing is uploaded or cached, so a repaired file loads later.
        std::printf("failed to load texture:[%s]\n", path.c_str());
        width = height = channels = 0;
        return 0;
    }
    width = image.width;
    height = image.height;
    channels = image.channels;
    if (hasAlpha && image.channels == 4)
        *hasAlpha = ImageFileDecode::anyTransparent(image.pixels.data(),
                                                    static_cast<std::size_t>(image.width) *
                                                        static_cast<std::size_t>(image.height));
    // The context is looked at only after decoding, so without one the sizes and the alpha flag
    // are still filled in, while nothing is uploaded or cached.
    if (!gl)
        return 0;
    const GLuint name = uploadTexture(gl, image.pixels.data(), image.width, image.height,
                                      image.channels, GL_REPEAT);
    // A name that isn't cached is recorded nowhere here, so deleting it is up to the caller.
    if (cache)
        loaded_textures[path] = name;
    return name;
}

void Texture::loadTexture3D(const std::string&)
{
    throw std::logic_error("not implement!");
}

unsigned char* Texture::loadImage(const std::string& path, int& width, int& height, int& channels)
{
    ImageFileDecode::Decoded image;
    const auto outcome = ImageFileDecode::decode(path, image);
    if (outcome == ImageFileDecode::Outcome::Missing) {
        std::printf("%s does not exist!", path.c_str());
        std::fflush(stdout);
        return nullptr;
    }
    // The sizes are written before the outcome is tested, so a file that exists but can't be
    // decoded overwrites them too; a missing file leaves them alone.
    width = image.width;
    height = image.height;
    channels = image.channels;
    if (outcome != ImageFileDecode::Outcome::Decoded)
        return nullptr;
    // The pixels are copied because `image` frees its own on return. If malloc fails the result is
    // null although the sizes are set.
    auto* out = static_cast<unsigned char*>(std::malloc(image.pixels.size()));
    if (out)
        std::memcpy(out, image.pixels.data(), image.pixels.size());
    return out;
}

uint32_t Texture::createTexFromPixels(const unsigned char* pixels, int width, int height,
                                      int channels)
{
    if (channels != 3 && channels != 4) {
        std::printf("not supported image type");
        std::fflush(stdout);
        throw std::invalid_argument("not supported image type");
    }
    // This test comes after the channel check, so a wrong channel count throws even without a
    // context, while missing pixels or an empty size just give 0.
    auto* gl = RenderGl::functions();
    if (!gl || !pixels || width <= 0 || height <= 0)
        return 0;
    return uploadTexture(gl, pixels, width, height, channels, GL_CLAMP_TO_EDGE);
}

bool Texture::saveToFile(std::string path, const unsigned char* pixels, int width, int height,
                         int channels)
{
    if (!pixels || width <= 0 || height <= 0 || channels < 1 || channels > 4)
        return false;
    // The buffer's first row is the bottom of the picture and a PNG's first
    // row its top: the rows are written last first, so that a decode (which
    // flips back) gives the same buffer.
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<unsigned char> topDown(rowBytes * static_cast<std::size_t>(height));
    // With three rows, output row 0 takes source row 2, row 1 takes row 1 and row 2 takes row 0.
    for (int row = 0; row < height; ++row)
        std::memcpy(topDown.data() + rowBytes * static_cast<std::size_t>(row),
                    pixels + rowBytes * static_cast<std::size_t>(height - 1 - row), rowBytes);
    QByteArray encoded;
    if (!stbi_write_png_to_func(&appendBytes, &encoded, width, height, channels, topDown.data(),
                                width * channels) ||
        encoded.isEmpty())
        return false;
    // The file is opened only once encoding has succeeded, so pixels that can't be encoded never
    // touch the disk.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(encoded) != encoded.size()) {
        file.cancelWriting();
        return false;
    }
    // The target is replaced only here; on the earlier returns QSaveFile drops its temporary file.
    return file.commit();
}
