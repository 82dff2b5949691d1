#pragma once
// The parameter records of the older V-carve generator: one pass's block
// (ParamF), a clearing stage (ClearParamF) and the V-carve stage with the
// run's settings (VcarveParam). Depths are positive downwards, angles in
// degrees except `toolAngle` (radians, the included angle).

#include "model/Depth.h"
#include "model/Ramping.h"
#include "model/Roughcast.h"
#include "model/SafePosition.h"
#include "model/Tool.h"
#include "toolpath/engine/ContourParam.h"

#include <array>
#include <cstdint>
#include <string>

struct ParamF
{
    // The operation record the scene output files with each stage.
    ContourParam contour;
    // 0 inside the outline, 1 outside, 6 on it; the plain pass also knows
    // 3 (parallel lines inside), 4 (offset rings inside) and 5 (a drill point).
    int32_t machiningType = 0;
    float positionOffset = 0.0f;
    float startDepth = 0.0f;
    float endDepth = 5.0f;
    bool enableLastLayer = false;
    float finishStepDown = 1.0f;
    // Ring or line spacing; a percentage of the cutter diameter for
    // parallel lines in the plain pass.
    double stepOver = 1.0;
    float safeZ = 15.0f;
    // The region orders measure from here.
    float startX = 0.0f;
    float startY = 0.0f;
    float startZ = 15.0f;
    // Non-zero keeps the ring direction the offset made.
    int32_t direction = 1;
    // 0 nearest-first from the start, 2 from the selection centre out, 3 from
    // outside in, other values the grouping order.
    int32_t regionOrder = 0;
    int32_t pathOrder = 0;
    float parallelAngle = 0.0f;
    // 2 a V-bit, 3 a V-bit with a tip radius, other values a constant radius.
    int32_t toolType = 0;
    std::string toolId;
    float toolRadius = 1.0f;
    float toolAngle = 0.0f;
    float halfAngle = 0.0f;
    float tipRadius = 1.0f;
    // 0 makes a stage produce nothing.
    float stepDown = 1.0f;
    float feedrate = 1.0f;
    float plungeFeedrate = 1.0f;
    float spindleSpeed = 1000.0f;
    int32_t toolNumber = 0;
    float cornerRadius = 0.0f;
    bool rampEnable = false;
    // Ramp distance, ramp angle, first-layer ramp angle and start height,
    // in the ramp builder's order.
    std::array<float, 4> rampValues{1.0f, 1.0f, 1.0f, 1.0f};
    std::string outputName = "test_gcode.txt";
};

struct ClearParamF : ParamF
{
    // 0 offset rings, 1 parallel lines.
    int32_t clearStrategy = 0;
};

struct VcarveParam : ParamF
{
    // Non-zero: one plain pass per selected mesh; for the V passes, the bit
    // follows the outline itself.
    int32_t onLine = 0;
    Ramping ramping;
    Tool tool;
    Roughcast stock;
    Depth depth;
    SafePosition safePosition;
    // One ring per V layer instead of up to 200.
    bool singleRing = true;
};
