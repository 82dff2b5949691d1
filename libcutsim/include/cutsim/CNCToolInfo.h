#pragma once
// One cutter named by a G-code program (a header TOOL line, a tool-table
// comment or the laser section), with its revolution profile: radii from the
// tool axis and heights above the tip, from the tip upwards.
#include "cutsim/Export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cutsim {

struct CNCToolInfo
{
    std::int32_t number = 0;
    std::string id;
    std::string name;
    // Lower case; the profile builder knows "flat end", "ball nose",
    // "engraving", "v-bit" and "tapered ball nose" and builds anything else
    // as a flat end.
    std::string type;
    float handleDiameter = 0.0f;
    float stickLength = 0.0f;
    float shoulderLength = 0.0f;
    float fluteLength = 0.0f;
    float diameter = 0.0f;
    float tipDiameter = 0.0f;
    float cornerRadius = 0.0f;
    float angle = 0.0f;
    float halfAngle = 0.0f;
    std::vector<float> profileRadii;
    std::vector<float> profileHeights;
};

// Fills profileRadii and profileHeights from type, diameter, tipDiameter,
// fluteLength, cornerRadius and halfAngle (both lists are cleared first).
// Never fails: degenerate sizes give repeated points.
CUTSIM_EXPORT void BuildToolProfile(CNCToolInfo& tool);

} // namespace cutsim
