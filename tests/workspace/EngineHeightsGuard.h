// Puts back the engine-wide heights a generation run writes, so the tests
// after it (also in the same unity batch) see the defaults.
#pragma once

#include "toolpath/engine/PathContant.h"

#include <cstdint>

class EngineHeightsGuard
{
public:
    EngineHeightsGuard() = default;
    EngineHeightsGuard(const EngineHeightsGuard&) = delete;
    EngineHeightsGuard& operator=(const EngineHeightsGuard&) = delete;
    ~EngineHeightsGuard()
    {
        PathContant::safe_height = safeHeight;
        PathContant::working_height = workingHeight;
        PathContant::tab_thickness = tabThickness;
        PathContant::cengshu = layers;
    }

private:
    double safeHeight = PathContant::safe_height;
    double workingHeight = PathContant::working_height;
    double tabThickness = PathContant::tab_thickness;
    int32_t layers = PathContant::cengshu;
};
