#pragma once
// The cutter footprint's shape by distance from the cutter's axis, as the
// footprint grid samples it: what a cylinder map's cells are judged
// against where the cutter stands on a ray at an angle to theirs.

namespace fbvh {

// How far the centre of cell `index` of a footprint row of `count` cells
// lies from the cutter's axis: the footprint query casts its rays with the
// grid's middle (a cell, or the point between the middle two) on the axis,
// so the cutter's shape is measured from there too. A size that is no whole
// number of cells would otherwise shift the shape against the rays.
inline float footprintCellOffset(int index, int count, float cellSize)
{
    return (float(index) - float(count - 1) * 0.5f) * cellSize;
}

struct KnifeProfile
{
    // Kinds as genKnifeHeightMap takes them (0 flat, 1 V with flat tip,
    // 2 ball, 3 tapered ball); any other has no profile.
    int kind = -1;
    double reach = 0.0; // the footprint's radius
    double tip = 0.0;   // a V's flat or a tapered ball's tip radius
    double rise = 0.0;  // the shaped part's height
    double taper = 0.0; // a tapered ball's conical height
    double lift = 0.0;  // the axial allowance, added everywhere

    bool known() const { return kind >= 0 && kind <= 3 && reach > 0.0; }
    // How far above the tip's height the footprint lets material stand at
    // distance q (< reach) from the axis, plus the allowance: the value the
    // footprint grid holds there less the knife's height, so for a flat
    // end `lift` everywhere and for a ball sqrt(reach^2 - q^2) - reach.
    double height(double q) const;
    // d height / d q, 0 or below.
    double slope(double q) const;
};

} // namespace fbvh
