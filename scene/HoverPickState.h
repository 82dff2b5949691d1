#pragma once
// The scene's side of the asynchronous hover read-back: two slots of
// pixel-pack buffers used in turn, each with the fence of its read, and the
// latest completed result. Reads are picked up frames later, when their
// fence has signalled, so the GPU never stalls the frame.

#include "scene/HoverPickReadback.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <utility>
#include <vector>

class Camera;
class QOpenGLContext;
struct __GLsync;

struct HoverPickState
{
    HoverPickState() = default;
    HoverPickState(const HoverPickState&) = delete;
    HoverPickState& operator=(const HoverPickState&) = delete;
    // Releases the buffers and fences when their context is current.
    ~HoverPickState();

    // With the pick render of this frame in the bound framebuffer and the
    // pack alignment at 1: collects finished reads, issues a read of the
    // rectangle (x, y, w, h) into a free slot, and returns the pixels (RGBA,
    // rows from the bottom) of the latest completed read of the same size,
    // or nothing. Fills `readback` when it returns pixels.
    bool exchange(int x, int y, int w, int h, int viewportWidth, int viewportHeight,
                  const Camera& camera, HoverPickReadback& readback, std::vector<uint32_t>& pixels);

    uint32_t colourBuffers[2] = {0, 0};
    uint32_t depthBuffers[2] = {0, 0};
    __GLsync* fences[2] = {nullptr, nullptr};
    int pixelCounts[2] = {0, 0};
    std::pair<int, int> samplePositions[2] = {{0, 0}, {0, 0}};
    uint64_t sequences[2] = {0, 0};
    uint64_t nextSequence = 1;
    uint64_t lastConsumed = 0;
    int nextSlot = 0;
    glm::mat4 views[2] = {glm::mat4(1.0f), glm::mat4(1.0f)};
    glm::mat4 projections[2] = {glm::mat4(1.0f), glm::mat4(1.0f)};
    std::vector<uint32_t> latestPixels;
    float latestDepth[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::pair<int, int> latestSamplePosition{0, 0};
    glm::mat4 latestView{1.0f};
    glm::mat4 latestProjection{1.0f};
    // The drawn-edits count (DrawnEdits) at each slot's read and at the
    // latest one.
    std::uint64_t drawnEdits[2] = {0, 0};
    std::uint64_t latestDrawnEdits = 0;

private:
    void consume(int slot, HoverPickReadback& readback);
    void issue(int slot, int x, int y, int w, int h, int viewportWidth, int viewportHeight,
               const Camera& camera);
    QOpenGLContext* owner = nullptr;
};
