#pragma once
// What the developer panel's tri-dexel window keeps between frames: one
// process-wide record with its defaults at start-up, alive until the
// program ends. The simulation is made by the four-axis window's first
// simulation start and reused by every later load. Main thread only.
#include <glm/mat4x4.hpp>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace tridexel {
class MillingTridexel;
}

struct TridexelWindowState
{
    TridexelWindowState();
    ~TridexelWindowState();
    TridexelWindowState(TridexelWindowState&&) noexcept;
    TridexelWindowState& operator=(TridexelWindowState&&) noexcept;

    bool windowOpen = false;
    std::unique_ptr<tridexel::MillingTridexel> simulation;
    std::string gcodeText;
    float cellSize = 0.6f; // mm, kept in 0.4 .. 2.0
    float appliedCellSize = 0.6f;
    // The move of the last queued cutter update; -1 forces the next one.
    std::int64_t lastCutterMove = -1;
    glm::mat4 displayTransform{1.0f};
    // The tool the cutter mesh was last built for.
    int lastCutterToolId = INT_MIN;
    float lastCutterDiameter = -1.0f;
    float lastCutterLength = -1.0f;
    bool lastCutterBall = false;
    bool showStock = true;
    std::string stockMeshId;
    std::string cutterMeshId;
};

// The one instance.
TridexelWindowState& tridexelWindowState();
