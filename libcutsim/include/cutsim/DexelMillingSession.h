#pragma once
// One G-code program simulated on a compressed dexel stock, on a worker
// thread of the session's own.
//
// Threads: the host calls the start operations, Stop, Wait,
// RestartFromCachedStock and the destructor from one controlling thread;
// every other member may be called from any thread at any time. Each run
// has one worker thread, joined by Wait, Stop or the destructor and never
// detached; the sweep runs OpenMP threads inside it. The session holds three
// mutexes (error text, published state, speed) and never two at once.
//
// Publication: an animated run (StartCNC, Start, StartContent) shows the
// initial stock through VisitSharedVolumeWithVersion and hands out preview
// deltas of the changed dexels, one at a time, each to be acknowledged by
// its version; a final-result run (StartCNCFinalResult) mills at full speed
// and shows progress, then the finished volume. Errors of a run never
// reach the start call: the load state turns 5, GetLoadError gives the text
// and Wait rethrows the exception.
#include "cutsim/CNC.h"
#include "cutsim/CompressVolume.h"
#include "cutsim/Export.h"
#include "cutsim/ToolAssemblyProfile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cutsim {

struct MillingProgress
{
    // Index of the next move to simulate: every move before it is done.
    std::int32_t processedMoves = 0;
    std::int32_t totalMoves = 0;
    bool completed = false;
};

// The dexels that changed since the previous delta, row span by row span.
struct MillingPreviewDelta
{
    struct RowSpan
    {
        std::int32_t row = 0;
        std::int32_t firstColumn = 0;
        std::int32_t endColumn = 0;
        // Index in `dexels` of the span's first dexel.
        std::uint64_t offset = 0;
    };
    std::vector<RowSpan> rows;
    std::vector<Dexel> dexels;
    // By CollisionKind; where carried, one range per entry of `dexels`.
    std::array<std::vector<CollisionRange>, kCollisionKindCount> collisionRanges;
    std::array<bool, kCollisionKindCount> hasCollisionRanges{};
    MillingProgress progress;
    std::int32_t version = 0;
    std::uint64_t runGeneration = 0;
    std::int32_t gridColumns = 0;
    std::int32_t gridRows = 0;
};

class CUTSIM_EXPORT DexelMillingSession
{
public:
    enum SpeedPreset : int { Speed1x = 0, Speed2x = 1, Speed4x = 2, Speed8x = 3, Unthrottled = 4 };
    enum LoadState : int {
        Idle = 0,
        Loading = 1,
        StockBuilt = 2,
        PreparingTools = 3,
        Ready = 4,
        Failed = 5
    };

    using VolumeVisitor = std::function<void(
        const CompressVolume& volume, const MillingProgress& progress, std::int32_t version)>;

    DexelMillingSession();
    ~DexelMillingSession();
    DexelMillingSession(const DexelMillingSession&) = delete;
    DexelMillingSession& operator=(const DexelMillingSession&) = delete;

    // Animated runs of a G-code file or text, loaded through the process
    // slot (a record already in the slot is used instead). The stock has
    // 0.1 cells; a nonzero cellSize only tilts the tool axis.
    void Start(const std::string& path, float cellSize, std::int32_t movesPerStep,
               std::int32_t publishInterval);
    void StartContent(const std::string& content, float cellSize, std::int32_t movesPerStep,
                      std::int32_t publishInterval, const std::string& name);
    // An animated run of a copy of the program, starting paused.
    void StartCNC(const CNC& cnc, float cellSize, std::int32_t movesPerStep,
                  std::int32_t publishInterval, bool tiltAxisMode,
                  const std::map<std::int32_t, ToolAssemblyProfile>& profiles);
    // The whole program at full speed; only progress and the final volume.
    void StartCNCFinalResult(const CNC& cnc, float cellSize, std::int32_t movesPerStep,
                             std::int32_t publishInterval, bool tiltAxisMode,
                             const std::map<std::int32_t, ToolAssemblyProfile>& profiles);

    // Ends the run and joins it; its error is dropped, the state becomes 0.
    void Stop();
    // Joins the run; rethrows its error, again on every later call.
    void Wait();
    bool IsFinished() const;
    bool IsPaused() const;
    std::int32_t GetLoadState() const;
    std::string GetLoadError() const;
    void SetPaused(bool paused);
    void SetSpeedPreset(SpeedPreset preset);
    // Mills the same program again from its initial stock, paused; only
    // after a waited animated run from a parsed program that reached its end.
    bool RestartFromCachedStock();

    bool TryGetProgressOnly(MillingProgress& progress, std::int32_t& version) const;
    // Calls the visitor on this thread, with no lock held, when a volume is
    // published; the references are valid during the call only.
    bool VisitSharedVolumeWithVersion(const VolumeVisitor& visitor) const;
    bool TryTakePreviewDelta(std::shared_ptr<const MillingPreviewDelta>& delta);
    void AcknowledgePreviewDelta(std::int32_t version);
    // While the user moves the camera, the worker uses fewer threads.
    void SetCameraInteractionActive(bool active);
    bool IsCameraInteractionActive() const;

    struct Impl;

private:
    // The library's own code reaches the state through this.
    friend struct MillingSessionAccess;
    std::unique_ptr<Impl> impl_;
};

} // namespace cutsim
