#pragma once
// The stock of a project with the material chosen for it.

#include "MaterialInfo.h"
#include "MaterialObj.h"
#include "MaterialSpec.h"

#include <cstdint>

struct StockInfo {
    int32_t StockShape = 1; // 0 round bar, otherwise a square block
    double length = 100.0;
    double width = 100.0;
    double height = 20.0;
    double diameter = 50.0;
    bool bUsingMaterialSize = false;
    MaterialInfo material;
    MaterialObj materialobj;
    MaterialSpec materialspec;
};
