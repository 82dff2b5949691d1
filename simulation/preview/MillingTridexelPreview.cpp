// The control side of the tri-dexel preview: loading, commands, per-frame
// collection of the simulation's output and the queries. Draw and
// releaseGL live with the drawing code.
#include "simulation/preview/MaterialPicture.h"
#include "simulation/preview/MillingTridexelPreviewState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cutsim {

namespace {

using PreviewStatus = tridexel::MillingTridexel::Status;

} // namespace

// Counts as cutting from the moment playback is requested, because playPending holds the request
// until Update can start the engine. An error ends it at once.
bool MillingTridexelPreview::Private::cutting() const
{
    if (!loaded || !errorText.empty()) {
        return false;
    }
    const PreviewStatus fresh = engine.status();
    return !fresh.failed && (playPending || fresh.playing);
}

void MillingTridexelPreview::Private::applySpeed()
{
    // A final result runs at level 4 whatever the user chose; speedLevel keeps the choice for
    // normal runs.
    engine.setSpeedLevel(runMode == PreviewRunMode::FinalResult ? 4 : speedLevel);
}

MillingTridexelPreview::MillingTridexelPreview() : d(std::make_unique<Private>())
{
}

MillingTridexelPreview::~MillingTridexelPreview() = default;

void MillingTridexelPreview::SetContext(PreviewContext context)
{
    d->context = std::move(context);
}

void MillingTridexelPreview::Initialize(const DexelVisualizerOptions& options)
{
    d->options = options;
}

void MillingTridexelPreview::SetGCode(const std::string& text, PreviewRunMode mode,
                                      PreviewMaterial material)
{
    // Stop resets loaded, material and the play target, so it has to come before the assignments
    // below.
    Stop();
    d->loaded = true;
    d->runMode = mode;
    d->material = material;
    // The project callback is optional; without it the default facts apply.
    const PreviewProjectFacts project =
        d->context.project ? d->context.project() : PreviewProjectFacts{};
    tridexel::MillingTridexel::LoadOptions load;
    load.centreForDisplay = true;
    // A four-axis project is not flipped, even when machiningSide is 1.
    load.flipAboutY = project.machiningSide == 1 && !project.fourAxis;
    load.fourAxis = project.fourAxis;
    load.cylinderStock = d->options.forceCylinderStock || project.stockShape == 0;
    load.incrementalSurface = true;
    load.pcb = material == PreviewMaterial::Pcb;
    load.collisionTracking = true;
    // Depends on the run mode set above and puts the speed in place before the engine gets the
    // program.
    d->applySpeed();
    d->engine.load(text, d->options.cellSize[project.fourAxis ? 1 : 0], load);
    d->status = d->engine.status();
    // A final result starts by itself: Update finds the request and plays to the target, which
    // Stop has set to the end. A normal run waits for StartCut.
    d->playPending = mode == PreviewRunMode::FinalResult;
    if (d->externalTexture) {
        return; // the caller's texture stays
    }
    d->displayTexture.clear();
    d->displayTextureDirty = false;
    RgbaPicture picture;
    if (decodeMaterialPicture(project.materialPicture, picture)) {
        SetDisplayTexture(picture.width, picture.height, picture.rgba);
    } else {
        const RgbaPicture checker = checkerPicture();
        d->displayTexture = checker.rgba;
        d->displayTextureWidth = checker.width;
        d->displayTextureHeight = checker.height;
        d->displayTextureDirty = true;
    }
    // SetDisplayTexture has marked the project picture as the caller's. Without clearing that
    // mark, the next load would keep this picture instead of reading its own.
    d->externalTexture = false;
}

void MillingTridexelPreview::SetDisplayTexture(int width, int height,
                                               const std::vector<std::uint8_t>& rgba)
{
    // An empty texture also gives up the caller's claim, so the next load chooses the project
    // picture or the checker.
    if (width <= 0 || height <= 0 || rgba.empty()) {
        d->displayTexture.clear();
        d->displayTextureDirty = false;
        d->externalTexture = false;
        return;
    }
    // Counted in 64 bits, where even two sides at the largest int value fit. A 2 x 2 texture needs
    // 16 bytes. The check comes before any member changes, so a refused texture leaves the old one
    // in place.
    const std::uint64_t expected =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
    if (rgba.size() != expected) {
        throw std::invalid_argument(
            "SetDisplayTexture expects RGBA data with width * height * 4 bytes");
    }
    d->displayTextureWidth = width;
    d->displayTextureHeight = height;
    d->displayTexture = rgba;
    d->displayTextureDirty = true;
    d->externalTexture = true;
}

// Drops the program and what was collected from it, but keeps the context, options, speed level
// and texture. Brick meshes are only flagged for dropping here. The stock is switched off too, so
// visibility has to be set again after a load.
void MillingTridexelPreview::Stop()
{
    d->engine.cancel();
    d->loaded = false;
    d->stockVisible = false;
    d->surfaceReceived = false;
    d->dropBrickMeshes = true;
    d->pendingBricks.clear();
    d->pendingPcbMap.reset();
    d->gl.pcbMapValid = false;
    d->material = PreviewMaterial::Standard;
    d->gl.uploadedToolpath.reset();
    d->gl.pathMesh.count = 0;
    d->gl.burnMesh.count = 0;
    d->gl.burnSegments.clear();
    d->playPending = false;
    d->errorText.clear();
    d->status = PreviewStatus{};
    // Keeps a partial target from an earlier FastMoveToPercent from ending the next program early.
    d->playTarget = 1.0f;
}

void MillingTridexelPreview::StartCut()
{
    if (!d->loaded || !d->errorText.empty()) {
        return;
    }
    // Leaving the final-result mode also ends its fixed speed, so the user's level is sent to the
    // engine again.
    d->runMode = PreviewRunMode::Normal;
    d->engine.setSpeedLevel(d->speedLevel);
    d->playTarget = 1.0f;
    const PreviewStatus fresh = d->engine.status();
    if (fresh.failed) {
        return;
    }
    // While loading, the request is kept for Update. At the end, say move 500 of 500, the engine
    // is reset first and Update starts it once it is ready and not seeking. Anywhere else,
    // playback resumes from the current move.
    if (!fresh.ready) {
        d->playPending = true;
    } else if (fresh.currentMove == fresh.totalMoves) {
        d->engine.reset();
        d->playPending = true;
    } else {
        d->engine.play();
    }
}

void MillingTridexelPreview::PauseCut()
{
    if (!d->loaded) {
        return;
    }
    // A request left pending would make a later Update start playback again after the pause.
    d->playPending = false;
    d->engine.pause();
}

void MillingTridexelPreview::Update()
{
    if (!d->loaded) {
        return;
    }
    d->status = d->engine.status();
    if (d->status.failed) {
        d->playPending = false;
        return;
    }
    tridexel::SurfaceUpdate update;
    PreviewStatus withUpdate;
    if (d->engine.consumeSurfaceUpdate(update, withUpdate)) {
        // This status came with the surface, so surfaceMove records which move the collected
        // surface shows; IsSeeking compares it with the engine's move.
        d->status = withUpdate;
        d->surfaceMove = withUpdate.currentMove;
        // Has to come before the new bricks are stored below, or the reset would throw them away
        // as well.
        if (update.fullReset) {
            d->pendingBricks.clear();
            d->dropBrickMeshes = true;
            d->pendingPcbMap.reset();
            d->gl.pcbMapValid = false;
        }
        // A part that the update does not carry leaves the one already waiting in place.
        if (update.pcbMap) {
            d->pendingPcbMap = std::move(update.pcbMap);
        }
        if (update.collisionFrame) {
            d->pendingCollisionFrame = std::move(update.collisionFrame);
        }
        if (update.removedRegions) {
            d->pendingRemovedRegions = std::move(update.removedRegions);
        }
        for (tridexel::BrickMesh& brick : update.bricks) {
            // Stored by index, so when brick 7 arrives twice before it is taken, only the newer
            // mesh remains.
            d->pendingBricks[brick.brickIndex] = std::move(brick.mesh);
        }
        d->surfaceReceived = true;
    }
    if (d->playPending && d->status.ready) {
        // Read again because the cached status may be the one delivered with the surface. During a
        // seek the request stays pending for a later frame.
        const PreviewStatus fresh = d->engine.status();
        if (!fresh.seeking) {
            d->playPending = false;
            d->engine.playTo(d->playTarget);
        }
    }
}

void MillingTridexelPreview::SetResultView(ResultView view)
{
    d->resultView = view;
}

void MillingTridexelPreview::SetVisible(bool on)
{
    d->stockVisible = on;
}

void MillingTridexelPreview::SetControlsVisible(bool on)
{
    d->controlsVisible = on;
}

void MillingTridexelPreview::SetToolVisible(bool on)
{
    d->toolVisible = on;
}

void MillingTridexelPreview::SetTextureVisible(bool on)
{
    d->textureVisible = on;
}

void MillingTridexelPreview::SetPathLineVisible(bool on)
{
    d->pathLineVisible = on;
}

void MillingTridexelPreview::SetSimulationSpeedLevel(int level)
{
    // The level is stored even during a final result, where applySpeed keeps the engine at 4.
    d->speedLevel = std::clamp(level, 0, 4);
    d->applySpeed();
}

void MillingTridexelPreview::SetRecoveryMode(PreviewRunMode mode)
{
    // Changes the mode of the loaded program without reloading it; the speed follows at once.
    d->runMode = mode;
    d->applySpeed();
}

bool MillingTridexelPreview::IsCutting() const
{
    return d->cutting();
}

bool MillingTridexelPreview::IsFinalResultComputing() const
{
    if (!d->loaded || d->runMode != PreviewRunMode::FinalResult || !d->errorText.empty()) {
        return false;
    }
    const PreviewStatus fresh = d->engine.status();
    // The pending request covers the gap between the end of loading and the start of playback, so
    // the answer does not drop to false in between.
    return !fresh.failed && (fresh.loading || d->playPending || fresh.playing);
}

int MillingTridexelPreview::GetPreviewLoadState() const
{
    if (!d->loaded) {
        return static_cast<int>(PreviewLoadState::Idle);
    }
    const PreviewStatus fresh = d->engine.status();
    if (!d->errorText.empty() || fresh.failed) {
        return static_cast<int>(PreviewLoadState::Failed);
    }
    // An engine that is ready still reads as loading until Update has collected a first surface.
    if (fresh.ready && d->surfaceReceived) {
        return static_cast<int>(PreviewLoadState::Ready);
    }
    return static_cast<int>(PreviewLoadState::Loading);
}

std::string MillingTridexelPreview::GetPreviewLoadError() const
{
    if (!d->errorText.empty()) {
        return d->errorText;
    }
    const PreviewStatus fresh = d->engine.status();
    return fresh.failed ? fresh.message : std::string();
}

bool MillingTridexelPreview::IsStockVisible() const
{
    // Reports whether a surface has arrived for the loaded program; the switch set by SetVisible
    // plays no part.
    return d->loaded && d->surfaceReceived;
}

float MillingTridexelPreview::GetCurrentProgress() const
{
    const PreviewStatus fresh = d->engine.status();
    // Avoids a division by zero before any moves are known. Otherwise 250 of 1000 moves gives
    // 0.25.
    if (fresh.totalMoves == 0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(fresh.currentMove) /
                              static_cast<double>(fresh.totalMoves));
}

void MillingTridexelPreview::FastMoveToPercent(float p)
{
    if (!d->loaded || !std::isfinite(p)) {
        return;
    }
    // The engine cannot take the target yet, so it is kept for Update, limited to 0 to 1: 1.4
    // becomes 1. A later call replaces an earlier target.
    if (d->playPending || d->engine.status().loading) {
        d->playTarget = std::clamp(p, 0.0f, 1.0f);
        d->playPending = true;
        return;
    }
    d->engine.playTo(p);
}

void MillingTridexelPreview::SeekToPercent(float p)
{
    // Withdraws a waiting play request, so that Update does not start cutting from the new
    // position.
    d->playPending = false;
    d->engine.seek(p);
}

std::pair<std::uint64_t, double> MillingTridexelPreview::GetSourceCursor() const
{
    const PreviewStatus fresh = d->engine.status();
    return {fresh.sourceLine, fresh.sourceFraction};
}

void MillingTridexelPreview::PlayToSource(std::uint64_t line, double fraction)
{
    d->playPending = false;
    d->engine.seekSource(line, fraction, true);
}

bool MillingTridexelPreview::SeekSource(std::uint64_t line, double fraction)
{
    const PreviewStatus fresh = d->engine.status();
    // Before the engine is ready nothing changes, not even a pending play request, and the false
    // result tells the caller so.
    if (fresh.ready) {
        d->playPending = false;
        d->engine.seekSource(line, fraction, false);
    }
    return fresh.ready;
}

bool MillingTridexelPreview::IsSeeking() const
{
    const PreviewStatus fresh = d->engine.status();
    // The engine may have arrived while the view still holds an older surface, so this stays true
    // until Update collects the matching one. It can also be true during playback while the
    // surface lags behind.
    return fresh.seeking || d->surfaceMove != fresh.currentMove;
}

int MillingTridexelPreview::DisplayTextureWidth() const
{
    return d->displayTextureWidth;
}

int MillingTridexelPreview::DisplayTextureHeight() const
{
    return d->displayTextureHeight;
}

const std::vector<std::uint8_t>& MillingTridexelPreview::DisplayTexture() const
{
    return d->displayTexture;
}

} // namespace cutsim
