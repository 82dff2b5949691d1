#pragma once
// Turns a parsed program into the data of one milling run: the checked
// stock grid, a copy of the moves and the tool maps of every part and angle.
#include "cutsim/CompressData.h"
#include "libcutsim/src/MapPlanning.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace cutsim {

using StockReadyCallback = std::function<void(const std::shared_ptr<CompressData>&)>;

// The largest number of dexel records a stock may hold.
constexpr long double kMaxStockDexels = 112480146790911900.0L;

// The stock of a program: its stock box (a cylinder when asked), else its
// toolpath box, sized from the origin. Throws std::runtime_error when the
// program has neither box.
CompressVolume CreateStockVolume(const CNC& cnc, float cellSize);

// Step checks before anything is allocated; each throws its error.
void CheckStockBox(bool boxValid, const glm::vec3& boxMin, const glm::vec3& boxMax, float cellSize);
void CheckMoveCount(std::uint64_t moveCount);

// Prepares the run's data. onStockReady (may be empty) sees the record once
// it holds the stock and the moves; a stop request (stop may be null)
// returns the record as far as it got, without maps. Throws on bad input.
std::shared_ptr<CompressData> PrepareSessionData(const CNC& cnc, bool tiltAxisMode,
                                                 const ToolProfileMap& profiles,
                                                 const StockReadyCallback& onStockReady,
                                                 const std::atomic<bool>* stop, float cellSize,
                                                 const OpenClBatchBuilder& openCl = {});

// Prepares without profiles, callback or stop and moves the result into the
// process-wide slot's record (created when the slot is empty), which it
// returns. An error leaves the slot untouched.
CompressData* PrepareLegacySessionData(const CNC& cnc, bool tiltAxisMode, float cellSize);

} // namespace cutsim
