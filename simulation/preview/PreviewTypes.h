#pragma once
// The values the machining preview and its callers exchange.

#include <cstdint>

namespace cutsim {

enum class PreviewBackend : int32_t {
    OpenCLVolume = 0, // not part of this system; never selected
    TriDexel = 1,
};

enum class PreviewRunMode : int32_t {
    Normal = 0,      // the caller's speed; the program starts paused
    FinalResult = 1, // full speed; plays to the end by itself
};

enum class PreviewMaterial : int32_t {
    Standard = 0, // machined-stock look
    Pcb = 1,      // circuit-board look with the top-face map
};

// Any value but CollisionMarks draws no marks.
enum class ResultView : int32_t {
    Plain = 0,
    CollisionMarks = 1,
};

// What GetPreviewLoadState reports (2 and 3 are never produced).
enum class PreviewLoadState : int32_t {
    Idle = 0,
    Loading = 1,
    Ready = 4,
    Failed = 5,
};

struct DexelVisualizerOptions
{
    int64_t reserved = 0;
    bool forceCylinderStock = false;
    const char* title = "Dexel Volume Raymarch Viewer";
    // Dexel cell size in millimetres: three-axis, four-axis projects. The
    // first also bounds the depth-colour range.
    double cellSize[2] = {0.2, 0.4};
};

} // namespace cutsim
