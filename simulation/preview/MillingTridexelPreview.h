#pragma once
// The tri-dexel backend of the machining preview: owns one simulation,
// loads the previewed program into it with the open project's options,
// turns play, pause and scrub requests into its commands, collects its
// surface updates once per frame (Update, no OpenGL) and uploads and draws
// them (Draw, with the 3D view's context current).
//
// User-interface thread only. The simulation's worker thread starts with
// this object and stops with it. OpenGL objects are made by Draw and freed
// only by releaseGL, which the view calls with its context current; the
// destructor never touches OpenGL.

#include "simulation/preview/PreviewContext.h"
#include "simulation/preview/PreviewTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cutsim {

class MillingTridexelPreview
{
public:
    MillingTridexelPreview();
    ~MillingTridexelPreview();
    MillingTridexelPreview(const MillingTridexelPreview&) = delete;
    MillingTridexelPreview& operator=(const MillingTridexelPreview&) = delete;

    void SetContext(PreviewContext context);
    void Initialize(const DexelVisualizerOptions& options);
    void SetGCode(const std::string& text, PreviewRunMode mode, PreviewMaterial material);
    // Throws std::invalid_argument "SetDisplayTexture expects RGBA data with
    // width * height * 4 bytes" for a wrong size, storing nothing; a size
    // that is not positive or no data clears the texture.
    void SetDisplayTexture(int width, int height, const std::vector<std::uint8_t>& rgba);
    void Stop();
    void StartCut();
    void PauseCut();
    void Update();
    void Draw();
    // Frees the OpenGL objects; the context that made them must be current.
    void releaseGL();

    void SetResultView(ResultView view);
    void SetVisible(bool on);
    void SetControlsVisible(bool on);
    void SetToolVisible(bool on);
    void SetTextureVisible(bool on);
    void SetPathLineVisible(bool on);
    void SetSimulationSpeedLevel(int level);
    void SetRecoveryMode(PreviewRunMode mode);

    bool IsCutting() const;
    bool IsFinalResultComputing() const;
    int GetPreviewLoadState() const;
    std::string GetPreviewLoadError() const;
    bool IsStockVisible() const;
    float GetCurrentProgress() const;
    void FastMoveToPercent(float p);
    void SeekToPercent(float p);
    std::pair<std::uint64_t, double> GetSourceCursor() const;
    void PlayToSource(std::uint64_t line, double fraction);
    bool SeekSource(std::uint64_t line, double fraction);
    bool IsSeeking() const;

    // The display texture as it stands (RGBA rows top to bottom).
    int DisplayTextureWidth() const;
    int DisplayTextureHeight() const;
    const std::vector<std::uint8_t>& DisplayTexture() const;

    struct Private;
    // The private record, for the drawing tests.
    Private& state() { return *d; }

private:
    std::unique_ptr<Private> d;
};

} // namespace cutsim
