/*
 * Reads pick colours and depths back from the GPU without waiting for them. Each exchange first
 * collects slots whose fence has signalled, then starts a read into a free slot, and last hands
 * out the newest completed result, which comes from an earlier call's read. The camera, sample
 * position and edit count are stored in the slot at issue and move to the latest fields only
 * together with the pixels. A non-null fence marks a slot as busy.
 */
#include "scene/HoverPickState.h"

#include "render/core/Camera.h"
#include "render/core/DrawnEdits.h"
#include "render/core/GlFunctions.h"
#include "scene/Mesh.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cstring>

HoverPickState::~HoverPickState()
{
    auto* gl = RenderGl::functions();
    // Buffer names and fences mean something only in the context that made them; under another one
    // the same numbers could name other objects.
    if (!gl || RenderGl::currentContext() != owner)
        return;
    for (int slot = 0; slot < 2; ++slot)
        if (fences[slot])
            gl->glDeleteSync(fences[slot]);
    if (colourBuffers[0] != 0) {
        gl->glDeleteBuffers(2, colourBuffers);
        gl->glDeleteBuffers(2, depthBuffers);
    }
}

void HoverPickState::consume(int slot, HoverPickReadback& readback)
{
    auto* gl = RenderGl::functions();
    // A zero timeout only polls: an unfinished read keeps its fence and is tried again at the next
    // exchange.
    const GLenum status = gl->glClientWaitSync(fences[slot], 0, 0);
    if (status == GL_TIMEOUT_EXPIRED)
        return;
    if (status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED) {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(pixelCounts[slot]));
        float depth[9];
        bool mapped = false;
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, colourBuffers[slot]);
        if (const void* data = gl->glMapBufferRange(
                GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(pixels.size() * 4), GL_MAP_READ_BIT)) {
            std::memcpy(pixels.data(), data, pixels.size() * 4);
            gl->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
            gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, depthBuffers[slot]);
            if (const void* d =
                    gl->glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, sizeof depth, GL_MAP_READ_BIT)) {
                std::memcpy(depth, d, sizeof depth);
                gl->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
                mapped = true;
            }
        }
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        // Slot 0 is looked at first, so when it holds read 3 and slot 1 read 2, both finished,
        // read 2 is dropped instead of replacing the newer one.
        if (mapped && sequences[slot] > lastConsumed) {
            latestPixels = std::move(pixels);
            std::copy(depth, depth + 9, latestDepth);
            latestSamplePosition = samplePositions[slot];
            latestView = views[slot];
            latestProjection = projections[slot];
            latestDrawnEdits = drawnEdits[slot];
            lastConsumed = sequences[slot];
            readback.fresh = true;
        }
    }
    // Signalled, failed or unmappable: the slot is free again.
    gl->glDeleteSync(fences[slot]);
    fences[slot] = nullptr;
}

void HoverPickState::issue(int slot, int x, int y, int w, int h, int viewportWidth,
                           int viewportHeight, const Camera& camera)
{
    auto* gl = RenderGl::functions();
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, colourBuffers[slot]);
    gl->glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(w) * h * 4, nullptr, GL_STREAM_READ);
    // With a pack buffer bound the null pointer is offset 0 in it, so the call need not wait for
    // the pixels.
    gl->glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The 3 x 3 block starts one pixel before the centre and is kept inside the viewport: at a
    // width of 100, x = 99 and w = 1 give 98, cut to 97, so the centre is reported as 98.
    const int sx = std::clamp(x + w / 2 - 1, 0, std::max(viewportWidth - 3, 0));
    const int sy = std::clamp(y + h / 2 - 1, 0, std::max(viewportHeight - 3, 0));
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, depthBuffers[slot]);
    gl->glBufferData(GL_PIXEL_PACK_BUFFER, 36, nullptr, GL_STREAM_READ);
    gl->glReadPixels(sx, sy, 3, 3, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);

    pixelCounts[slot] = w * h;
    samplePositions[slot] = {sx + 1, sy + 1};
    views[slot] = camera.viewMatrix();
    projections[slot] = camera.projectionMatrix();
    drawnEdits[slot] = drawn_edits::see();
    sequences[slot] = nextSequence++;
    // Placed after both reads, so its signal covers colour and depth alike.
    fences[slot] = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    nextSlot = 1 - slot;
}

bool HoverPickState::exchange(int x, int y, int w, int h, int viewportWidth, int viewportHeight,
                              const Camera& camera, HoverPickReadback& readback,
                              std::vector<uint32_t>& pixels)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    if (colourBuffers[0] == 0 && colourBuffers[1] == 0) {
        gl->glGenBuffers(2, colourBuffers);
        gl->glGenBuffers(2, depthBuffers);
        owner = RenderGl::currentContext();
    }
    for (int slot = 0; slot < 2; ++slot)
        if (fences[slot])
            consume(slot, readback);

    int slot = nextSlot % 2;
    if (fences[slot])
        slot = 1 - slot;
    if (!fences[slot])
        issue(slot, x, y, w, h, viewportWidth, viewportHeight, camera);

    if (latestPixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return false;
    // The latest read may belong to an earlier cursor position, so its own position and camera go
    // out with it.
    pixels = latestPixels;
    std::copy(latestDepth, latestDepth + 9, readback.depth);
    readback.x = latestSamplePosition.first;
    readback.y = latestSamplePosition.second;
    readback.view = latestView;
    readback.projection = latestProjection;
    readback.drawnEdits = latestDrawnEdits;
    readback.valid = true;
    return true;
}
