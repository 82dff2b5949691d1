/*
 * Puts a cutsim::DexelVisualizer behind the PreviewFacade interface. Each call goes straight to
 * the visualizer, and the settings that are enums on its side cross the interface as plain int.
 * The class is local to this file, so other code gets it through the factory at the end.
 */
#include "simulation/preview/DexelVisualizer.h"
#include "ui/design/PreviewFacade.h"

namespace {

class DexelPreviewFacade : public PreviewFacade
{
public:
    // Keeps a reference and takes no ownership, so the visualizer has to outlive this object.
    explicit DexelPreviewFacade(cutsim::DexelVisualizer& visualizer) : dexel(visualizer) {}

    void Stop() override { dexel.Stop(); }
    void SetSimulationSpeedLevel(int level) override { dexel.SetSimulationSpeedLevel(level); }
    void SetGCode(const std::string& text, int runMode, int material) override
    {
        // The ints carry the numeric values of the cutsim enums and are cast without a range
        // check, so renumbering either enum changes what a caller's number means.
        dexel.SetGCode(text, static_cast<cutsim::PreviewRunMode>(runMode),
                       static_cast<cutsim::PreviewMaterial>(material));
    }
    void SetVisible(bool on) override { dexel.SetVisible(on); }
    void SetToolVisible(bool on) override { dexel.SetToolVisible(on); }
    void SetPathLineVisible(bool on) override { dexel.SetPathLineVisible(on); }
    void SetTextureVisible(bool on) override { dexel.SetTextureVisible(on); }
    void StartCut() override { dexel.StartCut(); }
    void PauseCut() override { dexel.PauseCut(); }
    bool IsPreviewReady() const override { return dexel.IsPreviewReady(); }
    bool IsCutting() const override { return dexel.IsCutting(); }
    bool IsStockVisible() const override { return dexel.IsStockVisible(); }
    int GetPreviewLoadState() const override { return dexel.GetPreviewLoadState(); }
    std::string GetPreviewLoadError() const override { return dexel.GetPreviewLoadError(); }
    float GetCurrentProgress() const override { return dexel.GetCurrentProgress(); }
    void FastMoveToPercent(float fraction) override { dexel.FastMoveToPercent(fraction); }
    void SeekToPercent(float fraction) override { dexel.SeekToPercent(fraction); }
    int GetBackend() const override { return static_cast<int>(dexel.GetBackend()); }

private:
    cutsim::DexelVisualizer& dexel;
};

} // namespace

std::unique_ptr<PreviewFacade> makeDexelPreviewFacade(cutsim::DexelVisualizer* visualizer)
{
    // A null visualizer gives a null facade, which callers have to test for before use.
    if (!visualizer)
        return nullptr;
    return std::make_unique<DexelPreviewFacade>(*visualizer);
}
