#pragma once
// The machining-preview facade the 3D workspace owns: the one object through
// which the program will show the tri-dexel simulation of its G-code in the
// view. Only the tri-dexel backend exists, so it always stays selected. The
// playback itself is not wired in yet: the facade keeps its settings and
// reports that nothing is being cut. Main (GL) thread only.

#include <cstdint>

namespace cutsim {

enum class PreviewBackend : int32_t {
    OpenCLVolume = 0, // not part of this system; never selected
    TriDexel = 1,
};

enum class ResultView : int32_t {
    Plain = 0,
    CollisionMarks = 1,
};

struct DexelVisualizerOptions
{
    int64_t reserved = 0;
    bool forceCylinderStock = false;
    const char* title = "Dexel Volume Raymarch Viewer";
    // Dexel cell size in millimetres: three-axis, four-axis projects.
    double cellSize[2] = {0.2, 0.4};
};

class DexelVisualizer
{
public:
    DexelVisualizer() = default;
    DexelVisualizer(const DexelVisualizer&) = delete;
    DexelVisualizer& operator=(const DexelVisualizer&) = delete;
    virtual ~DexelVisualizer() = default;

    // Copies the options and clears `needsInitialize`.
    void Initialize(const DexelVisualizerOptions& options);
    // The value is not used: the tri-dexel backend stays selected.
    void SetBackend(PreviewBackend) {}
    PreviewBackend GetBackend() const { return backend; }
    bool IsCutting() const { return false; }
    bool IsFinalResultComputing() const { return false; }
    // Advance and draw the preview of this frame; both initialise first
    // while that is pending.
    void Update();
    void Draw();

    PreviewBackend backend = PreviewBackend::TriDexel;
    DexelVisualizerOptions options;
    bool needsInitialize = true;
    ResultView resultView = ResultView::CollisionMarks;
};

} // namespace cutsim
