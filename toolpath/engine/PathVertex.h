#pragma once
// One vertex of a generated toolpath, in the active work coordinate system.
// A pass is an ordered vector of vertices, usually opened by a rapid move.

#include <cstdint>

struct PathVertex
{
    // Move kinds; each doubles as the RGB colour of the preview polyline.
    static constexpr int32_t kRapid = 0xff0000; // opens a pass: lift, rapid, plunge
    static constexpr int32_t kCut = 0xffff;     // cutting move at feed
    static constexpr int32_t kRamp = 0xffff00;  // start of a ramp entry

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int32_t moveKind = kCut;
    // Carried along and copied; producers leave them zero unless a pass
    // builder says otherwise.
    double spindleAngle = 0.0;
    uint8_t flag = 0;
    int32_t attribute = 0;
};
