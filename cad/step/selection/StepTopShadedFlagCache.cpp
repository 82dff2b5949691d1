/*
 * Hands out by reference one function-local map, so callers share and edit the same entries.
 */
#include "cad/step/selection/StepTopShadedFlagCache.h"

namespace StepFaceSelection {

std::unordered_map<std::string, TopShadedFlagEntry>& topShadedFlagCache()
{
    static std::unordered_map<std::string, TopShadedFlagEntry> cache;
    return cache;
}

} // namespace StepFaceSelection
