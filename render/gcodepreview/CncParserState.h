#pragma once
// The modal state of the viewer parser between lines: start and target of
// the current move, arc words, modes and the last point it emitted.

#include <cstdint>

struct CncParserState
{
    double x0 = 0.0, y0 = 0.0, z0 = 0.0, a0 = 0.0;
    double x = 0.0, y = 0.0, z = 0.0, a = 0.0;
    double i = 0.0, j = 0.0, k = 0.0;
    double u = 0.0, v = 0.0, w = 0.0;
    double dx = 0.0, dy = 0.0, dz = 0.0, da = 0.0;
    double r = 0.0, p = 0.0, q = 0.0;
    double unit = 1.0;
    double feed = 0.0;
    double s = 0.0;
    std::int32_t mcode = 0;
    // Repeat count of a canned cycle (L word).
    std::int32_t l = 1;
    std::int32_t tool = 0;
    // The G number of the modal motion.
    std::int32_t motion = 0;
    bool absolute = true;
    bool arcCentresAbsolute = false;
    // G98 (on) or G99: where a canned cycle retracts to.
    bool retractToInitial = true;
    // 0 XY, 1 XZ, 2 YZ.
    std::int32_t plane = 0;
    double lastX = -10000.0, lastY = -10000.0, lastZ = -10000.0;
};
