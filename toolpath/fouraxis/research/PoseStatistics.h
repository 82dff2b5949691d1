#pragma once
// The transfer statistics of a research pose list: how often the tool
// leaves the cut, how often it retracts, how far it travels and turns off
// the cut, and how often it comes back to cut from the other side.

#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace FourAxisResearch {

// Adds the statistics of the poses [first, last) to the layer row; it does
// not reset them.
template <typename Statistics>
void AccumulatePoseStatistics(std::vector<FourAxisContours::MdsPose>::const_iterator first,
                              std::vector<FourAxisContours::MdsPose>::const_iterator last,
                              Statistics& stats)
{
    bool holding = false;
    glm::vec3 held(0.0f);
    for (auto it = first; it != last && it + 1 != last; ++it) {
        const FourAxisContours::MdsPose& a = *it;
        const FourAxisContours::MdsPose& b = *(it + 1);
        if (b.motion != kCut && a.motion == kCut) {
            ++stats.transfers;
            held = a.toolDirection;
            holding = true;
        }
        if (b.motion == kRetract && a.motion != kRetract)
            ++stats.retracts;
        else if (a.motion == kCut && b.motion == kCut)
            continue;
        stats.transfer_length_mm += glm::length(b.toolPoint - a.toolPoint);
        stats.rotary_travel_rad += std::fabs(b.unwrappedAngle - a.unwrappedAngle);
        if (b.motion == kCut && a.motion != kCut) {
            if (holding && glm::dot(b.toolDirection, held) < 0.0f)
                ++stats.side_switches;
            holding = false;
        }
    }
}

} // namespace FourAxisResearch
