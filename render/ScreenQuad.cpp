/*
 * Shows an image of depths, or a depth and a colour image together, on a quad. init and
 * initGLStuff only note what is wanted; prepare, run at the start of the sync and draw methods,
 * creates it once a context is current and again when the context changes. The sync methods fill
 * the textures, after which draw shows the depth alone and texturedraw the composite of both. With
 * the off-screen target on, texturedraw composites at the image's size, lays the depth into the
 * caller's framebuffer and resamples the colour to the viewport. GL names are given up through
 * GlNameRelease under madeIn, the context that made them.
 */
#include "render/ScreenQuad.h"

#include "render/ScreenQuadShaders.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "scene/Mesh.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// On failure prints the log but still returns the shader, so a non-zero result does not mean that
// it compiled.
GLuint compileQuadStage(QOpenGLFunctions_4_1_Core* gl, GLenum stage, const std::string& source,
                        const char* name)
{
    const GLuint shader = gl->glCreateShader(stage);
    const char* text = source.c_str();
    gl->glShaderSource(shader, 1, &text, nullptr);
    gl->glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // Zeroed, so it prints as an empty string if OpenGL writes no log; a longer log is cut to
        // fit, terminator included.
        char log[512] = {};
        gl->glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        const bool vertex = stage == GL_VERTEX_SHADER;
        std::cout << (vertex ? "Vertex shader compilation failed:\n"
                             : "Fragment shader compilation failed:\n")
                  << log << "\n"
                  << (vertex ? "987" : "fs4") << name << "\n"
                  << std::flush;
    }
    return shader;
}

// Compiles and links the present stages; 0 when every source is empty.
GLuint compileQuadProgram(QOpenGLFunctions_4_1_Core* gl, const std::string& vertex,
                          const std::string& fragment, const char* name)
{
    if (vertex.empty() && fragment.empty()) {
        std::cout << "invalid shader source" << std::flush;
        return 0;
    }
    const GLuint program = gl->glCreateProgram();
    GLuint stages[2] = {0, 0};
    if (!vertex.empty())
        stages[0] = compileQuadStage(gl, GL_VERTEX_SHADER, vertex, name);
    if (!fragment.empty())
        stages[1] = compileQuadStage(gl, GL_FRAGMENT_SHADER, fragment, name);
    for (GLuint stage : stages)
        if (stage)
            gl->glAttachShader(program, stage);
    gl->glLinkProgram(program);
    // Deleting an attached shader only marks it; it lives on until the program that holds it is
    // deleted.
    for (GLuint stage : stages)
        if (stage)
            gl->glDeleteShader(stage);
    return program;
}

// Acts on the texture bound to the active unit. The default minifying filter expects mipmaps, and
// a texture with a single level would count as incomplete under it.
void clampedLinear(QOpenGLFunctions_4_1_Core* gl)
{
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// A uniform the linked program does not use has location -1 and is skipped.
void setIfPresent(QOpenGLFunctions_4_1_Core* gl, GLuint program, const char* name, float value)
{
    const GLint location = gl->glGetUniformLocation(program, name);
    if (location != -1)
        gl->glUniform1f(location, value);
}

// Uploads an image through its unpack buffer when that matches, otherwise
// straight from the caller's memory.
void streamImage(QOpenGLFunctions_4_1_Core* gl, GLuint texture, GLuint pixelBuffer,
                 int64_t bufferBytes, int width, int height, GLenum format, const float* data,
                 int64_t bytes)
{
    // The texture must already have storage of at least width x height, as only its contents are
    // replaced below. It stays bound on the active unit afterwards.
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    const void* source = data;
    // The buffer serves only an image of the byte size it was allocated for; otherwise `source`
    // keeps pointing at the caller's memory.
    if (pixelBuffer != 0 && bufferBytes == bytes) {
        gl->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, pixelBuffer);
        // Specifying the storage anew without data lets the driver hand out fresh memory instead
        // of waiting for an earlier transfer that still reads the old one.
        gl->glBufferData(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr,
                         GL_STREAM_DRAW);
        void* mapped =
            gl->glMapBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                 GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
        if (mapped) {
            std::memcpy(mapped, data, static_cast<std::size_t>(bytes));
            gl->glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
            // With an unpack buffer bound, the pointer given to glTexSubImage2D is a byte offset
            // into that buffer, so null means its start.
            source = nullptr;
        } else {
            // Mapping failed: the buffer has to be unbound, or the caller's address would be taken
            // as an offset into it.
            gl->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        }
    }
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_FLOAT, source);
    // A buffer left bound would turn the memory pointer of a later upload, such as the one in
    // sync, into an offset.
    gl->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

} // namespace

ScreenQuad::ScreenQuad() = default;

ScreenQuad::~ScreenQuad()
{
    releaseGl();
}

void ScreenQuad::releaseGl()
{
    using GlNameRelease::Kind;
    // The zero left behind is what prepare and the sync methods take as a sign to create the
    // object again. madeIn must still be the context the names came from when this runs.
    const auto drop = [this](Kind kind, uint32_t& name) {
        GlNameRelease::later(madeIn, kind, name);
        name = 0;
    };
    drop(Kind::Program, depthProgram);
    drop(Kind::Program, edlProgram);
    drop(Kind::Program, resampleProgram);
    for (uint32_t& buffer : buffers)
        drop(Kind::Buffer, buffer);
    drop(Kind::VertexArray, depthVertexArray);
    drop(Kind::VertexArray, edlVertexArray);
    drop(Kind::Texture, depthTexture);
    drop(Kind::Texture, colorTexture);
    drop(Kind::Texture, offscreenTexture);
    drop(Kind::Buffer, depthPixelBuffer);
    drop(Kind::Buffer, colorPixelBuffer);
    drop(Kind::Framebuffer, offscreenFramebuffer);
    drop(Kind::Renderbuffer, offscreenDepthRenderbuffer);
}

// Needs no context: the programs, buffers and vertex arrays follow at the next prepare that finds
// one.
void ScreenQuad::init()
{
    programsWanted = true;
}

// Likewise only a note, of the size and of the wish for a depth texture.
void ScreenQuad::initGLStuff(int w, int h)
{
    width = w;
    height = h;
    depthWanted = true;
}

bool ScreenQuad::prepare()
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return false;
    if (madeIn && madeIn != context) {
        // Another context draws now: everything is made again there.
        const bool hadTarget = offscreenFramebuffer != 0;
        // Zeroes the framebuffer name, which is why hadTarget is read before it.
        releaseGl();
        // The depth texture comes back at the last width and height but without its contents,
        // which need another upload. The colour texture and the off-screen target are left at 0
        // until syncTexture finds them missing.
        programsWanted = true;
        depthWanted = true;
        if (hadTarget)
            offscreenWidth = offscreenHeight = -1;
    }
    // Set after the old names are handed over and before new ones are made, so that each name is
    // filed under its own context.
    madeIn = context;
    // genVBO has to follow genProgram because the vertex arrays are built from the attribute
    // locations of the linked programs.
    if (programsWanted && depthProgram == 0) {
        genProgram();
        genVBO();
    }
    if (depthWanted && depthTexture == 0)
        makeDepthTexture();
    return true;
}

void ScreenQuad::genProgram()
{
    auto* gl = RenderGl::functions();
    using namespace ScreenQuadShaders;
    depthProgram = compileQuadProgram(gl, kVertex, kDepthFragment, "depth");
    edlProgram = compileQuadProgram(gl, kVertex, kEyeDomeFragment, "edl");
    resampleProgram = compileQuadProgram(gl, kVertex, kResampleFragment, "resample");
}

// Puts the three vertex lists into buffers 0 to 2 and the indices into buffer 3, then builds one
// vertex array for the depth program and one for the eye-dome program, as the same attribute may
// have a different location in each.
void ScreenQuad::genVBO()
{
    auto* gl = RenderGl::functions();
    const std::vector<float>* lists[3] = {&positions, &uvs, &normals};
    gl->glGenBuffers(4, buffers);
    for (int i = 0; i < 3; ++i) {
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
        gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lists[i]->size() * sizeof(float)),
                         lists[i]->data(), GL_DYNAMIC_DRAW);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    const char* names[3] = {"position", "uv", "normal"};
    const GLint components[3] = {3, 2, 3};
    const auto build = [&](uint32_t& array, GLuint program) {
        gl->glGenVertexArrays(1, &array);
        gl->glBindVertexArray(array);
        for (int i = 0; i < 3; ++i) {
            // Gives -1 for a program of 0 or an attribute the program does not use; that attribute
            // then stays disabled in this array.
            const GLint location = program ? gl->glGetAttribLocation(program, names[i]) : -1;
            if (location < 0)
                continue;
            gl->glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            gl->glEnableVertexAttribArray(static_cast<GLuint>(location));
            // Each attribute has a buffer of its own without gaps, so the stride is just its size:
            // 12 bytes for position and normal, 8 for uv.
            gl->glVertexAttribPointer(static_cast<GLuint>(location), components[i], GL_FLOAT,
                                      GL_FALSE, components[i] * static_cast<GLsizei>(sizeof(float)),
                                      nullptr);
        }
        // The index buffer binding is recorded in the vertex array, so it is made while the array
        // is bound and not undone before the array is unbound. The GL_ARRAY_BUFFER binding is not
        // recorded there and can be cleared freely.
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[3]);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                         GL_DYNAMIC_DRAW);
        gl->glBindVertexArray(0);
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    };
    build(depthVertexArray, depthProgram);
    build(edlVertexArray, edlProgram);
}

// Overwrites depthTexture, so a caller must have handed over the old name and set width and height
// first.
void ScreenQuad::makeDepthTexture()
{
    auto* gl = RenderGl::functions();
    gl->glGenTextures(1, &depthTexture);
    gl->glBindTexture(GL_TEXTURE_2D, depthTexture);
    // One 32-bit float per pixel. The lower bound of 1 gives a valid 1 x 1 texture while no size
    // is known; the contents are undefined until an upload.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, std::max(width, 1), std::max(height, 1), 0, GL_RED,
                     GL_FLOAT, nullptr);
    clampedLinear(gl);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

// Makes all that a w x h image pair needs: both textures, their pixel buffers and the off-screen
// framebuffer. The name in colorTexture is overwritten, so the caller gives the old one up first,
// as syncTexture does.
void ScreenQuad::initTextureGLStuff(int w, int h)
{
    // Also sets madeIn, under which the old names are handed over below.
    if (!prepare())
        return;
    auto* gl = RenderGl::functions();
    width = w;
    height = h;
    // 4 bytes for a depth and 16 for four colour floats: 1920 x 1080 gives 8294400 and 33177600
    // bytes. The cast comes first so that the product is formed in 64 bits.
    depthBytes = static_cast<int64_t>(w) * h * 4;
    colorBytes = static_cast<int64_t>(w) * h * 16;
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Texture, depthTexture);
    depthTexture = 0;
    makeDepthTexture();
    gl->glGenTextures(1, &colorTexture);
    gl->glBindTexture(GL_TEXTURE_2D, colorTexture);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (auto [buffer, bytes] : {std::pair<uint32_t*, int64_t>{&depthPixelBuffer, depthBytes},
                                 std::pair<uint32_t*, int64_t>{&colorPixelBuffer, colorBytes}}) {
        // A pixel buffer keeps its name through a change of size and only gets new storage, while
        // the textures get new names.
        if (*buffer == 0)
            gl->glGenBuffers(1, buffer);
        gl->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, *buffer);
        // Allocated at exactly the byte count that streamImage later compares with the size of the
        // image.
        gl->glBufferData(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr,
                         GL_STREAM_DRAW);
    }
    gl->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);

    offscreenWidth = w;
    offscreenHeight = h;
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Texture, offscreenTexture);
    gl->glGenTextures(1, &offscreenTexture);
    gl->glBindTexture(GL_TEXTURE_2D, offscreenTexture);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    clampedLinear(gl);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (offscreenFramebuffer == 0)
        gl->glGenFramebuffers(1, &offscreenFramebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, offscreenFramebuffer);
    // Needed even when the framebuffer already existed, because the texture attached to it has
    // just been replaced by a new name.
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               offscreenTexture, 0);
    if (offscreenDepthRenderbuffer == 0)
        gl->glGenRenderbuffers(1, &offscreenDepthRenderbuffer);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, offscreenDepthRenderbuffer);
    // The off-screen composite runs with the depth test on, hence a depth attachment of the same
    // size as the colour.
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  offscreenDepthRenderbuffer);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Back to the framebuffer bound before: the view's own is not 0.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void ScreenQuad::sync(int w, int h, const float* depth)
{
    // prepare stands last, so a call with a null image or an empty size creates nothing.
    if (!depth || w <= 0 || h <= 0 || !prepare())
        return;
    if (w != width || h != height || depthTexture == 0) {
        GlNameRelease::later(madeIn, GlNameRelease::Kind::Texture, depthTexture);
        depthTexture = 0;
        // Must be set before makeDepthTexture, which takes its size from these members.
        width = w;
        height = h;
        makeDepthTexture();
    }
    auto* gl = RenderGl::functions();
    gl->glBindTexture(GL_TEXTURE_2D, depthTexture);
    // Reads straight from the caller's memory and is done with it when the call returns. This
    // requires that no unpack buffer is bound.
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_FLOAT, depth);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

// Does nothing while size and texture stand. Otherwise the depth texture is replaced along with
// the colour one, so both images have to be uploaded again.
void ScreenQuad::syncTexture(int w, int h)
{
    if (w <= 0 || h <= 0 || !prepare())
        return;
    if (w != width || h != height || colorTexture == 0) {
        GlNameRelease::later(madeIn, GlNameRelease::Kind::Texture, colorTexture);
        colorTexture = 0;
        initTextureGLStuff(w, h);
    }
}

// Checks nothing itself: a successful prepare and an existing texture are up to the caller.
void ScreenQuad::uploadDepth(const float* depth)
{
    auto* gl = RenderGl::functions();
    gl->glActiveTexture(GL_TEXTURE0);
    streamImage(gl, depthTexture, depthPixelBuffer, depthBytes, width, height, GL_RED, depth,
                static_cast<int64_t>(width) * height * 4);
}

// Works on unit 1 and returns to unit 0, leaving the colour texture bound on unit 1.
void ScreenQuad::uploadColor(const float* color)
{
    auto* gl = RenderGl::functions();
    gl->glActiveTexture(GL_TEXTURE1);
    streamImage(gl, colorTexture, colorPixelBuffer, colorBytes, width, height, GL_RGBA, color,
                static_cast<int64_t>(width) * height * 16);
    gl->glActiveTexture(GL_TEXTURE0);
}

void ScreenQuad::syncTexture(int w, int h, const float* depth, const float* color)
{
    syncTexture(w, h);
    // The overload above returns nothing, so its success is read from here: prepare must work and
    // the colour texture must exist.
    if (!prepare() || colorTexture == 0)
        return;
    // Either image may be null; at an unchanged size its texture then keeps what it holds, so
    // depth and colour can be updated separately.
    if (depth)
        uploadDepth(depth);
    if (color)
        uploadColor(color);
    RenderGl::functions()->glBindTexture(GL_TEXTURE_2D, 0);
}

// Expects the caller to have made its program and textures current; it only binds the vertex array
// built for the depth program.
void ScreenQuad::drawGeometry()
{
    auto* gl = RenderGl::functions();
    if (!gl || depthVertexArray == 0)
        return;
    gl->glBindVertexArray(depthVertexArray);
    gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       nullptr);
    gl->glBindVertexArray(0);
}

// Both arguments are ignored: the quad takes no camera. Nothing is drawn while depthProgram is 0,
// that is, until programs have been asked for and built.
void ScreenQuad::draw(Camera*, float)
{
    if (!prepare() || depthProgram == 0)
        return;
    auto* gl = RenderGl::functions();
    gl->glUseProgram(depthProgram);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, depthTexture);
    gl->glUniform1i(gl->glGetUniformLocation(depthProgram, "tex"), 0);
    drawGeometry();
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glUseProgram(0);
}

// Leaves edlProgram current with depth on unit 0, colour on unit 1 and unit 0 active, ready for a
// draw call. The size passed in depends on the pass: the image's for a composite, the caller's
// viewport for the pass that lays down depth.
void ScreenQuad::setEyeDomeUniforms(int viewportWidth, int viewportHeight)
{
    auto* gl = RenderGl::functions();
    gl->glUseProgram(edlProgram);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, depthTexture);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_2D, colorTexture);
    gl->glActiveTexture(GL_TEXTURE0);
    const auto setInt = [&](const char* name, int value) {
        const GLint location = gl->glGetUniformLocation(edlProgram, name);
        if (location != -1)
            gl->glUniform1i(location, value);
    };
    // A sampler takes the number of a texture unit, not a texture name, so these two values must
    // match the bindings above.
    setInt("depthTex", 0);
    setInt("colorTex", 1);
    const GLint viewport = gl->glGetUniformLocation(edlProgram, "viewport");
    if (viewport != -1)
        gl->glUniform2f(viewport, static_cast<float>(viewportWidth),
                        static_cast<float>(viewportHeight));
    setIfPresent(gl, edlProgram, "uEDLStrength", 1.0f);
    setIfPresent(gl, edlProgram, "uDepthScale", 1.0f);
    setIfPresent(gl, edlProgram, "overlayAlpha", overlayAlpha);
    setIfPresent(gl, edlProgram, "glossiness", 48.0f);
    setIfPresent(gl, edlProgram, "metallic", 0.25f);
}

// Has two paths. With a usable off-screen target it makes three passes: the composite into that
// target, the depth into the caller's framebuffer, then the resampled colour over it. Otherwise it
// blends the composite straight into the caller's framebuffer, after the optional mesh.
void ScreenQuad::texturedraw(Camera* camera, Mesh* mesh, float)
{
    if (!prepare() || edlProgram == 0)
        return;
    auto* gl = RenderGl::functions();
    // Kept for two uses: to return to the caller's viewport after the off-screen pass and to tell
    // the resampling its target size.
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    GLint framebuffer = 0;
    // This query gives the draw framebuffer. Only that binding is changed below, so the read
    // binding needs no saving.
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    const GLboolean blend = gl->glIsEnabled(GL_BLEND);
    GLint blendSrc = GL_ONE, blendDst = GL_ZERO;
    gl->glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrc);
    gl->glGetIntegerv(GL_BLEND_DST_RGB, &blendDst);
    const auto setCap = [gl](GLenum cap, GLboolean on) {
        if (on)
            gl->glEnable(cap);
        else
            gl->glDisable(cap);
    };

    // The target exists only after initTextureGLStuff, so asking for the off-screen path before
    // that falls through to the direct one.
    if (offscreenEnabled && offscreenFramebuffer != 0 && offscreenTexture != 0 &&
        resampleProgram != 0) {
        const GLboolean depthTest = gl->glIsEnabled(GL_DEPTH_TEST);
        const GLboolean stencil = gl->glIsEnabled(GL_STENCIL_TEST);
        const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);
        GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        gl->glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
        GLboolean depthMask = GL_TRUE;
        gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

        // The composite at the image's own size.
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offscreenFramebuffer);
        // One fragment per image pixel, whatever the size of the view.
        gl->glViewport(0, 0, width, height);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthMask(GL_TRUE);
        gl->glDisable(GL_STENCIL_TEST);
        gl->glDisable(GL_SCISSOR_TEST);
        gl->glDisable(GL_BLEND);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        // glClear obeys the scissor test and the colour and depth write masks, so the caller's
        // settings for these have to be overridden before it, or parts of the last image could
        // remain.
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setEyeDomeUniforms(width, height);
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Switched off only now, because the clear needed depth writes.
        gl->glDepthMask(GL_FALSE);
        gl->glBindVertexArray(edlVertexArray);
        gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);

        // The layer's depth into the caller's depth buffer.
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        // The same program runs again, this time told the size of the caller's viewport.
        setEyeDomeUniforms(viewport[2], viewport[3]);
        gl->glDisable(GL_BLEND);
        // With colour masked off this pass changes nothing but the depth buffer; the colour
        // follows from the resampled image.
        gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthMask(GL_TRUE);
        // A layer fragment gets its depth in only where the caller's buffer holds nothing nearer.
        gl->glDepthFunc(GL_LEQUAL);
        gl->glBindVertexArray(edlVertexArray);
        gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);

        // Resampled and sharpened to the viewport. The quad carries no depth
        // of the layer: tested or written, its own mid depth would hide every
        // layer pixel nearer than that and stamp the empty ones. The layer's
        // depth is already in place from the pass before.
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl->glDepthFunc(GL_LEQUAL);
        gl->glDisable(GL_DEPTH_TEST);
        gl->glDepthMask(GL_FALSE);
        gl->glUseProgram(resampleProgram);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, offscreenTexture);
        gl->glUniform1i(gl->glGetUniformLocation(resampleProgram, "srcTex"), 0);
        gl->glUniform2f(gl->glGetUniformLocation(resampleProgram, "srcSize"),
                        static_cast<float>(width), static_cast<float>(height));
        // Image and viewport size both go in because they are independent: a 640 x 480 image may
        // be shown in a 1280 x 960 viewport.
        gl->glUniform2f(gl->glGetUniformLocation(resampleProgram, "dstSize"),
                        static_cast<float>(viewport[2]), static_cast<float>(viewport[3]));
        gl->glUniform1f(gl->glGetUniformLocation(resampleProgram, "sharpness"), sharpness);
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // There is no vertex array for the resample program. It borrows the one of the eye-dome
        // program, so the attribute locations of the two must agree.
        gl->glBindVertexArray(edlVertexArray);
        gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        gl->glUseProgram(0);

        // Puts back what was read on entry. The framebuffer and the viewport already returned to
        // the caller's before the depth pass.
        setCap(GL_BLEND, blend);
        gl->glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
        gl->glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
        setCap(GL_SCISSOR_TEST, scissor);
        setCap(GL_DEPTH_TEST, depthTest);
        gl->glDepthMask(depthMask);
        setCap(GL_STENCIL_TEST, stencil);
    } else {
        // Drawn before the quad and with depth writes on, so that its depth is in place when the
        // quad is tested against it.
        if (mesh) {
            gl->glEnable(GL_DEPTH_TEST);
            gl->glDepthMask(GL_TRUE);
            mesh->draw(camera, false, MeshRenderPass(0));
        }
        // The program gets the image's size here, although the quad is rasterised in whatever
        // viewport the caller has set.
        setEyeDomeUniforms(width, height);
        gl->glDepthMask(GL_TRUE);
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glBindVertexArray(edlVertexArray);
        gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        gl->glUseProgram(0);
        setCap(GL_BLEND, blend);
        gl->glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
    }
    // Both paths meet here. Unit 1 is cleared before unit 0, so that unit 0 is the active one on
    // return.
    gl->glBindVertexArray(0);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}
