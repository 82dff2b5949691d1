#pragma once
// A rest analysis as the rest contour file reads it: only the cylindrical
// dexel map of the material around the axis. Nothing builds one yet.

#include "toolpath/fouraxis/rest/CylindricalDexelMap.h"

namespace Path4d {

struct RestAnalysisResult
{
    CylindricalDexelMap DexelMap;
};

} // namespace Path4d
