#pragma once
// The machining-preview facade the 3D workspace owns: the one object
// through which the program shows the tri-dexel simulation of its G-code in
// the view. Only the tri-dexel backend exists, so it always stays selected;
// the facade remembers every setting it is given so that it can hand them
// to a new backend and re-apply them after each load. User-interface
// thread only, with the view's OpenGL context current for Draw and
// releaseGL.

#include "simulation/preview/MillingTridexelPreview.h"
#include "simulation/preview/PreviewContext.h"
#include "simulation/preview/PreviewTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cutsim {

class DexelVisualizer
{
public:
    DexelVisualizer();
    DexelVisualizer(const DexelVisualizer&) = delete;
    DexelVisualizer& operator=(const DexelVisualizer&) = delete;
    virtual ~DexelVisualizer();

    // The project facts and the camera, installed by the workspace.
    void SetContext(PreviewContext context);
    void Initialize(const DexelVisualizerOptions& options);
    // The value is not used: the tri-dexel backend stays selected.
    void SetBackend(PreviewBackend) {}
    PreviewBackend GetBackend() const { return backend; }
    // Stop, then SetBackend: nothing else changes with this backend.
    void SetBackendForTesting(PreviewBackend value, bool allowCpuFallback);
    // There is no backend to fall back from.
    void BeginCpuFallback(const std::string&) {}
    void UpdateCpuStandby();
    void Stop();
    void SetGCode(const std::string& text);
    void SetGCode(const std::string& text, PreviewRunMode mode);
    void SetGCode(const std::string& text, PreviewRunMode mode, PreviewMaterial material);
    // Checked first: a wrong size throws std::invalid_argument and neither
    // the facade nor the backend keeps anything.
    void SetDisplayTexture(int width, int height, const std::vector<std::uint8_t>& rgba);
    void StartCut();
    void PauseCut();
    // Per frame: Update then Draw; both initialise first while pending.
    void Update();
    void Draw();
    // Frees the backend's OpenGL objects; the view's context must be current.
    void releaseGL();
    void SetResultView(ResultView view);
    void SetVisible(bool on);
    void SetControlsVisible(bool on);
    void SetToolVisible(bool on);
    void SetTextureVisible(bool on);
    void SetPathLineVisible(bool on);
    void SetDoubleSpeed(bool on);
    void SetSimulationSpeedLevel(int level);
    bool IsCutting() const;
    bool IsPlaying() const;
    bool IsFinalResultComputing() const;
    int GetPreviewLoadState() const;
    std::string GetPreviewLoadError() const;
    bool IsStockVisible() const;
    bool IsPreviewReady() const;
    float GetCurrentProgress() const;
    // A value that is not finite is ignored.
    void FastMoveToPercent(float p);
    void SeekToPercent(float p);

    // The backend, for the callers that reach past the facade (source
    // cursors) and for tests.
    MillingTridexelPreview* Preview() const { return preview.get(); }

    PreviewBackend backend = PreviewBackend::TriDexel;
    DexelVisualizerOptions options;
    bool needsInitialize = true;
    ResultView resultView = ResultView::CollisionMarks;
    bool programActive = false;
    bool programForwarded = false;
    bool visible = true;
    bool controlsVisible = false;
    bool toolVisible = true;
    bool textureVisible = true;
    bool pathLineVisible = true;
    int speedLevel = 0;
    int displayTextureWidth = 0;
    int displayTextureHeight = 0;
    std::vector<std::uint8_t> displayTexture;

private:
    void ensurePreview();

    std::unique_ptr<MillingTridexelPreview> preview;
    PreviewContext context;
};

// One frame of the stand-alone viewer on a process-wide facade; needs a
// current OpenGL context. Nothing in the program calls it.
void ShowDexelMillingApp(const DexelVisualizerOptions& options);

} // namespace cutsim
