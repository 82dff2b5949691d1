#pragma once
// What the Design page asks of the machining preview, and the adapter over
// the workspace's tri-dexel facade. The page polls the preview from the
// user-interface thread; tests substitute a scripted preview.

#include <memory>
#include <string>

namespace cutsim {
class DexelVisualizer;
}

class PreviewFacade
{
public:
    virtual ~PreviewFacade() = default;

    virtual void Stop() = 0;
    virtual void SetSimulationSpeedLevel(int level) = 0;
    // Run mode 0 plays at the chosen speed; material 0 standard, 1 PCB.
    virtual void SetGCode(const std::string& text, int runMode, int material) = 0;
    virtual void SetVisible(bool on) = 0;
    virtual void SetToolVisible(bool on) = 0;
    virtual void SetPathLineVisible(bool on) = 0;
    virtual void SetTextureVisible(bool on) = 0;
    virtual void StartCut() = 0;
    virtual void PauseCut() = 0;
    virtual bool IsPreviewReady() const = 0;
    virtual bool IsCutting() const = 0;
    virtual bool IsStockVisible() const = 0;
    // 3 preparing tool and collision data, 4 ready, 5 failed, else preparing.
    virtual int GetPreviewLoadState() const = 0;
    virtual std::string GetPreviewLoadError() const = 0;
    virtual float GetCurrentProgress() const = 0;
    virtual void FastMoveToPercent(float fraction) = 0;
    virtual void SeekToPercent(float fraction) = 0;
    // 1 is the tri-dexel backend.
    virtual int GetBackend() const = 0;
};

// The workspace's preview: an adapter over its DexelVisualizer, null when
// the workspace has none. The adapter is the caller's.
std::unique_ptr<PreviewFacade> makeDexelPreviewFacade(cutsim::DexelVisualizer* visualizer);
