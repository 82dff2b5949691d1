/*
 * Holds the single record of job choices and computes its defaults. resetToDefault stores the axis
 * mode, then derives the work origin from the machine status, levelling from the stock and the
 * program's extents, and the Z probe from those extents. The setters later overwrite these values
 * and normalise some of what they are given.
 */
#include "ui/jobsetup/MachiningTaskConfig.h"

#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"

namespace {

MachiningTaskConfig& storage()
{
    static MachiningTaskConfig config;
    return config;
}

// The loaded program's extent along one axis; a bound the program did not
// set reads 0.
double programSpan(const char* minKey, const char* maxKey)
{
    return CNC::vars.value(maxKey) - CNC::vars.value(minKey);
}

int positiveOrFive(int value)
{
    return value > 0 ? value : 5;
}

} // namespace

MachiningTaskConfig& MachiningTaskConfig::instance()
{
    return storage();
}

void MachiningTaskConfig::resetInstanceForTests()
{
    // Assigns into the existing object, so references obtained from instance() stay valid.
    storage() = MachiningTaskConfig();
}

void MachiningTaskConfig::resetToDefault(bool fourAxis, const StockMaterialInfo& stock)
{
    // Set first, because the work-origin and levelling resets below both branch on it.
    is4Axis = fourAxis;
    scanMarginEnabled = false;
    __resetWorkOriginFromAnchor1();
    __resetLevelingFromStock(stock);
    __resetZProbeDefaults();
    // Has to follow __resetZProbeDefaults, which switches the probe off, and
    // __resetLevelingFromStock, which decides levelingEnabled.
    if (levelingEnabled)
        zProbeEnabled = true;
}

void MachiningTaskConfig::__resetWorkOriginFromAnchor1()
{
    // Machine position minus work position gives the origin: machine X -150 at work X 20 puts it
    // at -170. The offsets below are that origin relative to the chosen anchor.
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    // The machine coordinates of the current work origin.
    const double originX = status.machinePos.x - status.workPos.x;
    const double originY = status.machinePos.y - status.workPos.y;
    const MachineConfig& layout = status.config;
    if (is4Axis) {
        workOriginAnchorIndex = 4;
        workOriginOffsetX = originX - layout.anchor1X - layout.rotationOffsetX;
        workOriginOffsetY = 0;
    } else {
        workOriginAnchorIndex = 1;
        workOriginOffsetX = originX - layout.anchor1X;
        workOriginOffsetY = originY - layout.anchor1Y;
    }
}

void MachiningTaskConfig::__resetLevelingFromStock(const StockMaterialInfo& stock)
{
    levelingNx = 5;
    levelingNy = 5;
    clearanceHeight = 5;
    levelingEnabled = false;
    if (is4Axis)
        return;
    const double spanX = programSpan("xmin", "xmax");
    const double spanY = programSpan("ymin", "ymax");
    // Both extents must be positive; with one missing, both axes keep 5 points.
    if (spanX > 0 && spanY > 0) {
        levelingNx = __calcLevelingPointsForSize(spanX);
        levelingNy = __calcLevelingPointsForSize(spanY);
    }
    // Thin stock is levelled; with an unknown footprint any known height is.
    if (stock.length > 0 && stock.width > 0)
        levelingEnabled = stock.height > 0 && stock.height < 3;
    else
        levelingEnabled = stock.height > 0;
}

void MachiningTaskConfig::__resetZProbeDefaults()
{
    zProbeEnabled = false;
    zProbeOriginRef = 2;
    const double spanX = programSpan("xmin", "xmax");
    const double spanY = programSpan("ymin", "ymax");
    // The centre of the toolpath's extents.
    zProbeOffsetX = spanX > 0 ? spanX / 2 : 0;
    zProbeOffsetY = spanY > 0 ? spanY / 2 : 0;
}

void MachiningTaskConfig::setWorkOrigin(int anchorIndex, double x, double y)
{
    workOriginAnchorIndex = anchorIndex;
    workOriginOffsetX = x;
    workOriginOffsetY = is4Axis ? 0 : y;
}

void MachiningTaskConfig::setScanMarginEnabled(bool enabled)
{
    scanMarginEnabled = enabled;
}

void MachiningTaskConfig::setLeveling(bool enabled, int nx, int ny, int clearance)
{
    levelingEnabled = enabled && !is4Axis;
    levelingNx = positiveOrFive(nx);
    levelingNy = positiveOrFive(ny);
    clearanceHeight = positiveOrFive(clearance);
}

void MachiningTaskConfig::setZProbe(bool enabled, int originRef, double x, double y)
{
    zProbeEnabled = enabled;
    zProbeOriginRef = originRef == 1 ? 1 : 2;
    zProbeOffsetX = x;
    zProbeOffsetY = y;
}

int MachiningTaskConfig::__calcLevelingPointsForSize(double span)
{
    // Picks the smallest of 3, 5 and 9 for which span divided by the count is at most 30, else 15.
    // A span of 100 gives 33.3 for 3 and 20 for 5, so the answer is 5; the counts change above 90,
    // 150 and 270.
    if (span <= 0)
        return 5;
    if (span / 3 <= 30)
        return 3;
    if (span / 5 <= 30)
        return 5;
    if (span / 9 <= 30)
        return 9;
    return 15;
}
