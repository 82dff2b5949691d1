#pragma once

#include "ui/gcodepreview/StockMaterialInfo.h"

// The choices made while preparing a machining job: the work origin's base
// and offsets, auto-levelling, the margin scan and the Z probe. One record
// for the process, in memory only; every new job resets it from the
// machine's status and the loaded program.
class MachiningTaskConfig
{
public:
    static MachiningTaskConfig& instance();
    // Back to the values the process starts with, between tests.
    static void resetInstanceForTests();

    void resetToDefault(bool is4Axis, const StockMaterialInfo& stock);
    void __resetWorkOriginFromAnchor1();
    void __resetLevelingFromStock(const StockMaterialInfo& stock);
    void __resetZProbeDefaults();

    // y is stored as 0 in a four-axis job.
    void setWorkOrigin(int anchorIndex, double x, double y);
    void setScanMarginEnabled(bool enabled);
    // Never enabled in a four-axis job; counts of 0 or less are stored as 5.
    void setLeveling(bool enabled, int nx, int ny, int clearanceHeight);
    // Any reference other than 1 is stored as 2 (the path origin).
    void setZProbe(bool enabled, int originRef, double x, double y);

    static int __calcLevelingPointsForSize(double span);

    bool is4Axis = false;
    // 1 Anchor1, 2 Anchor2, 3 the current work origin, 4 the rotary origin.
    int workOriginAnchorIndex = 1;
    double workOriginOffsetX = 0;
    double workOriginOffsetY = 0;
    bool levelingEnabled = false;
    int levelingNx = 5;
    int levelingNy = 5;
    int clearanceHeight = 5;
    bool scanMarginEnabled = false;
    bool zProbeEnabled = false;
    // 1 the work origin, 2 the path origin (the toolpath's minimum corner).
    int zProbeOriginRef = 2;
    double zProbeOffsetX = 0;
    double zProbeOffsetY = 0;
};
