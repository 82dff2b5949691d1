#pragma once
// V-bits with a flat tip: the gear family's outlines as drawings, each
// carved with a copy of the shipped Engraving 3.175 mm (the library's
// cone whose tip and half angle its editor sets) with the seed's flat tip,
// 0.3 to 1.5 mm across, and half angle, 15, 30 or 45 degrees, typed. Such a
// cone's rim at a cut's depth lies its tip's radius plus the depth times
// the tangent of its half angle from its axis: it stays inside the shape,
// whatever the tip.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditProgram.h"
#include "tests/audit/DrawnShape.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audit {

FamilyPart flatTipPart(std::uint32_t seed, const std::string& folder);

// How far the cone's rim reaches past the shape's edge, at the end of the
// cutting move that takes it farthest (below zero: the nearest it comes
// to the edge): the rim of a cone `tip` across at its flat, of half angle
// `halfAngle` degrees, at a cut `depth` under the stock's top `top` lies
// tip / 2 + depth x tan(halfAngle) from its axis, and no farther than the
// cutter's radius, `diameter` / 2, above the cone.
struct RimReach
{
    double excursion = -1e9;
    int line = 0;
    std::string text;
};
RimReach rimReach(const ProgramRecord& program, const std::vector<Ring>& shape, double top,
                  double diameter, double tip, double halfAngle);

// The diameter of the shipped Engraving 3.175 mm, which the copies keep.
constexpr double kCopiedEngravingDiameter = 3.175;

} // namespace audit
