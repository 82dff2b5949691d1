#pragma once
// The stock the four-axis stages leave as they run, coarse enough for the
// pipeline to keep on every job: the stock cylinder about the rotary axis
// as cells of the planning frame (z the rotary axis, x and y across it).
// A cell is material until a cutter placed over its centre removes it; each
// placement answers how far along the cutter's axis, above its tip, the
// standing cells it removed reached: the depth of uncut stock it engaged.
//
// A cell goes when the cutter covers its centre, so every cell still
// standing holds material at its centre that no cutter has reached, and a
// depth is that of a real point of stock: it reads low by less than a cell,
// never high by the cells' roughness.

#include "geometry/ToolGeometry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace FourAxisPipeline {

// A cutter's radius at each height above its tip, in bins of step, each bin
// holding the largest radius it spans (the profiles only widen upward);
// above the overall length the body goes on at its last radius, so stock
// against the holder counts as engaged.
class CutterRadiusTable
{
public:
    CutterRadiusTable(const ToolGeometry& tool, double step);
    // The radius at height h (clamped below at the tip).
    double radiusAt(double h) const
    {
        const auto bin = h <= 0.0 ? std::size_t(0) : std::size_t(h / step_);
        return bin < radii_.size() ? radii_[bin] : radii_.back();
    }
    double widest() const { return radii_.back(); }

private:
    double step_;
    std::vector<double> radii_;
};

class StandingStockGrid
{
public:
    // The cylinder of radius about the z axis from zMin to zMax, in cubes
    // of edge cell; throws std::invalid_argument for an empty extent or a
    // cell that is not positive.
    StandingStockGrid(double radius, double zMin, double zMax, double cell);

    double cell() const { return cell_; }
    double radius() const { return radius_; }
    std::size_t standing() const;
    // Whether the cell holding p is standing material (false outside).
    bool standingAt(const glm::dvec3& p) const;

    // Removes the cells whose centres lie in the cutter with its tip at tip and its axis along
    // axis, which lies across the rotary axis (its z is ignored); answers the largest height above
    // the tip of the standing cells it removed, -1 where it met none.
    double cut(const glm::dvec3& tip, const glm::dvec3& axis, const CutterRadiusTable& cutter);

private:
    double centreOf(int i, int a) const { return origin_[std::size_t(a)] + (i + 0.5) * cell_; }
    std::size_t index(int i, int j, int k) const
    {
        return (std::size_t(k) * std::size_t(count_[1]) + std::size_t(j)) * std::size_t(count_[0]) +
               std::size_t(i);
    }

    // The columns of a row of cells (fixed j, k) from its first standing
    // cell to its last, first > last when none stands. Cells are only ever
    // removed, so a cut walks the span alone and narrows it after.
    struct RowSpan
    {
        int first = 0, last = -1;
    };
    RowSpan& rowOf(int j, int k)
    {
        return rows_[std::size_t(k) * std::size_t(count_[1]) + std::size_t(j)];
    }
    void narrow(RowSpan& row, int j, int k) const;

    double cell_, radius_;
    std::array<double, 3> origin_{};
    std::array<int, 3> count_{};
    std::vector<std::uint8_t> material_;
    std::vector<RowSpan> rows_;
};

} // namespace FourAxisPipeline
