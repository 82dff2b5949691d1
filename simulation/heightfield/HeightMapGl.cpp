// The height map's textures, made in the drawing context.
#include "simulation/heightfield/HeightMap.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/Texture.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Leaves the new texture bound to the active unit. The pixels are read during the call, so the
// caller may free them on return.
uint32_t makeTexture(QOpenGLFunctions_4_1_Core* gl, GLint internalFormat, int width, int height,
                     GLenum format, GLenum type, const void* pixels, GLint wrap)
{
    GLint alignment = 4;
    gl->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // With three-byte pixels a row of 5 is 15 bytes; an alignment of 4 would step 16 bytes per row
    // and skew the image. The previous value is put back after the upload.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint name = 0;
    gl->glGenTextures(1, &name);
    gl->glBindTexture(GL_TEXTURE_2D, name);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // No mipmaps are made, and the default minifying filter needs them, so without this the
    // texture would be incomplete.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, pixels);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return name;
}

struct FreeImage
{
    void operator()(unsigned char* p) const { std::free(p); }
};

} // namespace

void HeightMap::noteContext()
{
    QOpenGLContext* context = RenderGl::currentContext();
    // Queues the old names under the old context before madeIn moves on; later they would be filed
    // under the wrong one.
    if (madeIn && madeIn != context)
        releaseGL();
    madeIn = context;
}

void HeightMap::generateTexture()
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    noteContext();
    using GlNameRelease::Kind;
    GlNameRelease::later(madeIn, Kind::Texture, heightTexture);
    GlNameRelease::later(madeIn, Kind::Texture, baselineTexture);
    heightTexture =
        makeTexture(gl, GL_R32F, width, height, GL_RED, GL_FLOAT, data, GL_CLAMP_TO_EDGE);
    // The second texture has its own storage, so writing changed regions into heightTexture leaves
    // this one at the heights of this call.
    baselineTexture =
        makeTexture(gl, GL_R32F, width, height, GL_RED, GL_FLOAT, data, GL_CLAMP_TO_EDGE);
}

void HeightMap::loadDiffuse(std::string path)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    noteContext();
    int w = 0;
    int h = 0;
    int channels = 0;
    std::unique_ptr<unsigned char, FreeImage> pixels(Texture::loadImage(path, w, h, channels));
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Texture, diffuseTexture);
    if (!pixels) {
        std::printf("error loading %s; using fallback diffuse color\n", path.c_str());
        const unsigned char fallback[3] = {176, 132, 86};
        // A single texel under GL_REPEAT gives the same colour at every coordinate.
        diffuseTexture =
            makeTexture(gl, GL_RGB, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, fallback, GL_REPEAT);
        return;
    }
    // The decoder hands out three or four channels; upload what it gave.
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    diffuseTexture = makeTexture(gl, static_cast<GLint>(format), w, h, format, GL_UNSIGNED_BYTE,
                                 pixels.get(), GL_REPEAT);
}

// Returns the name of colorTexture, whichever way it was filled: from the image, from a resized
// copy or from the fallback colour. When no GL functions are available the name is the previous
// one, 0 if none was made.
unsigned HeightMap::loadTexture(const std::string& path)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    std::unique_ptr<unsigned char, FreeImage> pixels(Texture::loadImage(path, w, h, channels));
    if (!pixels) {
        std::printf("error loading %s; using fallback material color\n", path.c_str());
        std::vector<unsigned char> fallback(static_cast<std::size_t>(width) * height * 3);
        for (std::size_t i = 0; i < fallback.size(); i += 3) {
            fallback[i] = 116;
            fallback[i + 1] = 142;
            fallback[i + 2] = 92;
        }
        generatePackedRGBA32F(fallback.data(), width, height, 3);
        return colorTexture;
    }
    // packColorTexels reads width x height pixels, so a picture of another size must first be
    // resized to the map.
    if (w == width && h == height) {
        generatePackedRGBA32F(pixels.get(), w, h, channels);
        return colorTexture;
    }
    std::unique_ptr<unsigned char[]> resized(
        resampleNearest(pixels.get(), w, h, channels, width, height));
    generatePackedRGBA32F(resized.get(), width, height, channels);
    return colorTexture;
}

void HeightMap::generatePackedRGBA32F(const unsigned char* pixels, int sourceWidth, int,
                                      int channels)
{
    auto* gl = RenderGl::functions();
    // Returning before anything is queued keeps the previous colour texture.
    if (!pixels || !gl)
        return;
    noteContext();
    const std::vector<float> texels = packColorTexels(pixels, sourceWidth, channels);
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Texture, colorTexture);
    // Three floats per texel, without alpha. The unnamed parameter plays no part, since rows are
    // counted by the map's height.
    colorTexture = makeTexture(gl, GL_RGB32F, width, height, GL_RGB, GL_FLOAT, texels.data(),
                               GL_CLAMP_TO_EDGE);
}

void HeightMap::listNamesForRelease()
{
    using GlNameRelease::Kind;
    // Zeroing the members keeps a second call, such as the destructor's after releaseGL, from
    // listing the same textures again.
    for (uint32_t* name : {&heightTexture, &colorTexture, &baselineTexture, &diffuseTexture}) {
        GlNameRelease::later(madeIn, Kind::Texture, *name);
        *name = 0;
    }
}

void HeightMap::releaseGL()
{
    QOpenGLContext* context = madeIn;
    listNamesForRelease();
    // When noteContext calls this because another context is current, nothing is drained and the
    // names stay queued for their own context.
    if (context && context == RenderGl::currentContext())
        GlNameRelease::drainCurrent();
    madeIn = nullptr;
}
