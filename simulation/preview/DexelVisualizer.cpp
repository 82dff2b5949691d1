/*
 * Passes the view's calls on to one MillingTridexelPreview and keeps a copy of each setting for
 * later loads. Two flags follow a program: programActive is set when it is handed in,
 * programForwarded once the backend has received it with all settings, and in between the load
 * state reads as loading. Update and Draw carry out a pending Initialize first. Most other calls
 * are plain forwards that do nothing, or return a neutral value, without a backend.
 */
#include "simulation/preview/DexelVisualizer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cutsim {

DexelVisualizer::DexelVisualizer() : preview(std::make_unique<MillingTridexelPreview>())
{
}

DexelVisualizer::~DexelVisualizer() = default;

void DexelVisualizer::SetContext(PreviewContext given)
{
    context = std::move(given);
    if (preview) {
        preview->SetContext(context);
    }
}

void DexelVisualizer::ensurePreview()
{
    // Only a newly made backend needs the stored context and options; an existing one is left as
    // it is.
    if (!preview) {
        preview = std::make_unique<MillingTridexelPreview>();
        preview->SetContext(context);
        preview->Initialize(options);
    }
}

void DexelVisualizer::Initialize(const DexelVisualizerOptions& given)
{
    options = given;
    ensurePreview();
    preview->Initialize(options);
    preview->SetResultView(resultView);
    // Cleared last, so an exception above leaves the initialisation pending for the next frame.
    needsInitialize = false;
}

void DexelVisualizer::SetBackendForTesting(PreviewBackend value, bool)
{
    // Stopping ends the active program, so it has to be given again through SetGCode.
    Stop();
    SetBackend(value);
}

void DexelVisualizer::UpdateCpuStandby()
{
    // Unlike Update, this does not carry out a pending initialisation.
    if (programActive && preview) {
        preview->Update();
    }
}

void DexelVisualizer::Stop()
{
    // Only the program state is cleared. The switches, speed and texture stay stored, and the next
    // SetGCode applies them again.
    programActive = false;
    programForwarded = false;
    if (preview) {
        preview->Stop();
    }
}

void DexelVisualizer::SetGCode(const std::string& text)
{
    SetGCode(text, PreviewRunMode::Normal, PreviewMaterial::Standard);
}

void DexelVisualizer::SetGCode(const std::string& text, PreviewRunMode mode)
{
    SetGCode(text, mode, PreviewMaterial::Standard);
}

void DexelVisualizer::SetGCode(const std::string& text, PreviewRunMode mode,
                               PreviewMaterial material)
{
    programActive = true;
    // Holds the load state at loading until every setting below has been handed over.
    programForwarded = false;
    ensurePreview();
    preview->SetResultView(resultView);
    preview->Stop();
    preview->SetSimulationSpeedLevel(speedLevel);
    preview->SetGCode(text, mode, material);
    // Given after the load so that the caller's texture has the last word over the project picture
    // or checker the backend may choose while loading.
    if (!displayTexture.empty()) {
        preview->SetDisplayTexture(displayTextureWidth, displayTextureHeight, displayTexture);
    }
    // Has to follow the backend's SetGCode, which stops first and thereby switches the stock off;
    // set earlier, the visibility would be lost.
    preview->SetVisible(visible);
    preview->SetControlsVisible(controlsVisible);
    preview->SetToolVisible(toolVisible);
    preview->SetTextureVisible(textureVisible);
    preview->SetPathLineVisible(pathLineVisible);
    programForwarded = true;
}

void DexelVisualizer::SetDisplayTexture(int width, int height,
                                        const std::vector<std::uint8_t>& rgba)
{
    // The backend checks first, so a refused texture is stored nowhere and
    // later loads are not made to fail by it.
    ensurePreview();
    preview->SetDisplayTexture(width, height, rgba);
    displayTextureWidth = width;
    displayTextureHeight = height;
    // A size of zero or less stores an empty texture, so later loads skip it and the backend can
    // use the project's picture again.
    displayTexture = width > 0 && height > 0 ? rgba : std::vector<std::uint8_t>{};
}

void DexelVisualizer::StartCut()
{
    if (preview) {
        preview->StartCut();
    }
}

void DexelVisualizer::PauseCut()
{
    if (preview) {
        preview->PauseCut();
    }
}

void DexelVisualizer::Update()
{
    if (needsInitialize) {
        Initialize(options);
    }
    if (programActive && preview) {
        preview->Update();
    }
}

void DexelVisualizer::Draw()
{
    if (needsInitialize) {
        Initialize(options);
    }
    if (preview) {
        preview->Draw();
    }
}

void DexelVisualizer::releaseGL()
{
    if (preview) {
        preview->releaseGL();
    }
}

void DexelVisualizer::SetResultView(ResultView view)
{
    resultView = view;
    if (preview) {
        preview->SetResultView(view);
    }
}

void DexelVisualizer::SetVisible(bool on)
{
    visible = on;
    if (preview) {
        preview->SetVisible(on);
    }
}

void DexelVisualizer::SetControlsVisible(bool on)
{
    controlsVisible = on;
    if (preview) {
        preview->SetControlsVisible(on);
    }
}

void DexelVisualizer::SetToolVisible(bool on)
{
    toolVisible = on;
    if (preview) {
        preview->SetToolVisible(on);
    }
}

void DexelVisualizer::SetTextureVisible(bool on)
{
    textureVisible = on;
    if (preview) {
        preview->SetTextureVisible(on);
    }
}

void DexelVisualizer::SetPathLineVisible(bool on)
{
    pathLineVisible = on;
    if (preview) {
        preview->SetPathLineVisible(on);
    }
}

void DexelVisualizer::SetDoubleSpeed(bool on)
{
    // Double speed is the top level, 4; switching it off goes to 0 and not back to an earlier
    // level.
    speedLevel = on ? 4 : 0;
    if (preview) {
        preview->SetSimulationSpeedLevel(speedLevel);
    }
}

void DexelVisualizer::SetSimulationSpeedLevel(int level)
{
    // The stored level is limited, so 7 becomes 4. The backend receives the raw value and limits
    // it in the same way.
    speedLevel = std::clamp(level, 0, 4);
    if (preview) {
        preview->SetSimulationSpeedLevel(level);
    }
}

bool DexelVisualizer::IsCutting() const
{
    return preview && preview->IsCutting();
}

bool DexelVisualizer::IsPlaying() const
{
    return IsCutting();
}

bool DexelVisualizer::IsFinalResultComputing() const
{
    return preview && preview->IsFinalResultComputing();
}

int DexelVisualizer::GetPreviewLoadState() const
{
    // Until the hand-over is complete, the backend's own state does not yet describe the new
    // program.
    if (programActive && !programForwarded) {
        return static_cast<int>(PreviewLoadState::Loading);
    }
    return preview ? preview->GetPreviewLoadState() : static_cast<int>(PreviewLoadState::Idle);
}

std::string DexelVisualizer::GetPreviewLoadError() const
{
    return preview ? preview->GetPreviewLoadError() : std::string();
}

bool DexelVisualizer::IsStockVisible() const
{
    return preview && preview->IsStockVisible();
}

bool DexelVisualizer::IsPreviewReady() const
{
    if (programActive && !programForwarded) {
        return false;
    }
    return preview && preview->GetPreviewLoadState() == static_cast<int>(PreviewLoadState::Ready);
}

float DexelVisualizer::GetCurrentProgress() const
{
    return preview ? preview->GetCurrentProgress() : 0.0f;
}

void DexelVisualizer::FastMoveToPercent(float p)
{
    if (std::isfinite(p) && preview) {
        preview->FastMoveToPercent(p);
    }
}

void DexelVisualizer::SeekToPercent(float p)
{
    // The backend's SeekToPercent hands its value straight to the engine, so this check is what
    // stops NaN and infinity on this route.
    if (std::isfinite(p) && preview) {
        preview->SeekToPercent(p);
    }
}

void ShowDexelMillingApp(const DexelVisualizerOptions& options)
{
    // Built on the first call and kept between frames, so the simulation state survives; the
    // options are applied anew on each call.
    static DexelVisualizer viewer;
    viewer.Initialize(options);
    viewer.Update();
    viewer.Draw();
}

} // namespace cutsim
