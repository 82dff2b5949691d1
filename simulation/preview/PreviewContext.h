#pragma once
// What the preview needs of the program around it, installed by the 3D
// workspace: the open project's facts and the workspace's camera. Without
// them the preview loads with a default project's facts and draws nothing,
// as with no workspace.

#include <functional>
#include <string>

class Camera;

namespace cutsim {

struct PreviewProjectFacts
{
    bool fourAxis = false;       // "b4DType"
    int machiningSide = 0;       // "emCurMachiningAngle"; 1 is the bottom side
    int stockShape = 1;          // "StockShape"; 0 is a round bar
    std::string materialPicture; // encoded picture bytes, possibly empty
};

// OpenGL limits, read when they matter; a test may report smaller ones.
struct PreviewGlLimits
{
    int maxTextureSize = 0;
    int maxTextureBufferSize = 0;
};

struct PreviewContext
{
    // The open project; unset: a default project.
    std::function<PreviewProjectFacts()> project;
    // The workspace's camera, null while there is no workspace.
    std::function<const Camera*()> camera;
    // Overrides the limits the current context reports; unset: ask OpenGL.
    std::function<PreviewGlLimits(const PreviewGlLimits& reported)> glLimits;
};

} // namespace cutsim
