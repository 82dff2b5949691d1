#pragma once
// The Clipper2 booleans and offsets of the copper analyses, all at four
// decimal places with even-odd filling, and the measures they are read by.

#include "geometry/clipper2/Clipper2.h"

#include <vector>

namespace pcbclearance {

using Clipper2Lib::PathsD;

constexpr int kPrecision = 4;

struct ClearanceBox
{
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

PathsD booleanOf(Clipper2Lib::ClipType type, const PathsD& subjects, const PathsD& clips);
// Round joins, closed polygons, miter limit 2, default arc density.
PathsD inflated(const PathsD& paths, double delta);
// The region less what is thinner than twice `by`: eroded by it, then
// grown back.
PathsD opened(const PathsD& paths, double by);
// Sum of the signed path areas: holes count negative.
double netArea(const PathsD& paths);
// Some path of three or more points encloses more than 1e-8 mm².
bool hasArea(const PathsD& paths);
ClearanceBox boxOf(const Clipper2Lib::PathD& path);
ClearanceBox boxOf(const PathsD& paths);
bool overlaps(const ClearanceBox& a, const ClearanceBox& b);
// The area a tool of cutting width `w` sweeps while staying inside.
PathsD toolReachableArea(const PathsD& region, double w);
// One group per outer ring with its holes; islands in holes are groups of
// their own. Groups without area are left out.
std::vector<PathsD> splitIntoRegions(const PathsD& paths);

} // namespace pcbclearance
