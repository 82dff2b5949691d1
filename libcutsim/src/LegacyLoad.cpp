#include "cutsim/VolumeSlot.h"
#include "libcutsim/src/MillingSessionImpl.h"
#include "libcutsim/src/SessionData.h"
#include "libcutsim/src/VolumeSlotLock.h"

namespace cutsim {

using Impl = DexelMillingSession::Impl;

namespace {

// The legacy road always builds 0.1 mm cells; its float argument only
// chooses the tilted tool axis (a NaN counts as nonzero).
constexpr float kLegacyCellSize = 0.1f;

bool tiltFrom(float argument)
{
    return !(argument == 0.0f);
}

} // namespace

std::shared_ptr<CompressData> Impl::AcquireLegacyData(const std::function<void()>& loader)
{
    std::lock_guard<std::mutex> lock(legacyDataMutex());
    CompressData* record = DetachGlobalVolumeData();
    if (record == nullptr) {
        loader();
        record = DetachGlobalVolumeData();
    }
    if (record == nullptr)
        return nullptr;
    return std::shared_ptr<CompressData>(record);
}

void DexelMillingSession::Start(const std::string& path, float cellSize, std::int32_t movesPerStep,
                                std::int32_t publishInterval)
{
    const bool tilt = tiltFrom(cellSize);
    // The file is read as named: a missing file fails the run with the
    // reader's error rather than opening some other file.
    StartRun(
        *impl_,
        [path, tilt]() {
            return Impl::AcquireLegacyData([&path, tilt]() {
                const CNC cnc(path, false, false, false);
                PrepareLegacySessionData(cnc, tilt, kLegacyCellSize);
            });
        },
        movesPerStep, publishInterval, false);
}

void DexelMillingSession::StartContent(const std::string& content, float cellSize,
                                       std::int32_t movesPerStep, std::int32_t publishInterval,
                                       const std::string& name)
{
    const bool tilt = tiltFrom(cellSize);
    StartRun(
        *impl_,
        [content, name, tilt]() {
            return Impl::AcquireLegacyData([&content, &name, tilt]() {
                const CNC cnc(content, name, false, false, false, false);
                PrepareLegacySessionData(cnc, tilt, kLegacyCellSize);
            });
        },
        movesPerStep, publishInterval, false);
}

} // namespace cutsim
