#pragma once
// The stock of a four-axis or rotary job as voxels in the planning frame
// (the rotary axis along z; x, y across it, as the program's Y, Z stand at
// A = 0): each voxel centre inside the stock is material until a cutter
// placed over it removes it. The stock is a cylinder about the rotary axis,
// a solid of revolution about it or a box, given in program coordinates at
// A = 0.

#include "tests/support/fouraxis/CutterShape.h"
#include "tests/support/fouraxis/MachineAxes.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace brenwick::test::fouraxis {

// A cylinder of radius about the program's X axis, from xMin to xMax.
struct StockCylinder
{
    double radius = 0.0;
    double xMin = 0.0, xMax = 0.0;
};

// A box in program X, Y, Z as it stands at A = 0 (a square bar on the
// rotary axis has min (x0, -h, -h) and max (x1, h, h)).
struct StockBox
{
    glm::dvec3 min{0.0}, max{0.0};
};

// A stock turned about the program's X axis, from xMin to xMax: at each X
// it stands out to radius(x), never beyond outerRadius. A part roughed to
// an allowance is one (its sections grown by the allowance).
struct StockOfRevolution
{
    std::function<double(double x)> radius;
    double outerRadius = 0.0;
    double xMin = 0.0, xMax = 0.0;
};

class VoxelStock
{
public:
    VoxelStock(const StockCylinder& c, double cell)
        : VoxelStock({-c.radius, -c.radius, c.xMin}, {c.radius, c.radius, c.xMax}, cell)
    {
        outer_ = c.radius;
        fill([&](const glm::dvec3& p) { return std::hypot(p.x, p.y) <= c.radius; });
    }

    VoxelStock(const StockOfRevolution& t, double cell)
        : VoxelStock({-t.outerRadius, -t.outerRadius, t.xMin},
                     {t.outerRadius, t.outerRadius, t.xMax}, cell)
    {
        if (!t.radius)
            throw std::invalid_argument("A stock of revolution needs its radius along X.");
        outer_ = t.outerRadius;
        fill([&](const glm::dvec3& p) {
            return std::hypot(p.x, p.y) <= std::min(t.radius(p.z), t.outerRadius);
        });
    }

    VoxelStock(const StockBox& b, double cell)
        : VoxelStock({b.min.y, b.min.z, b.min.x}, {b.max.y, b.max.z, b.max.x}, cell)
    {
        fill([](const glm::dvec3&) { return true; });
    }

    double cell() const { return cell_; }
    // The farthest any stock lies from the rotary axis.
    double outerRadius() const { return outer_; }
    std::size_t standing() const
    {
        return std::size_t(std::count(material_.begin(), material_.end(), std::uint8_t(1)));
    }

    // Removes every voxel whose centre lies in the cutter grown by grow and
    // answers how far along the cutter's axis above its tip the standing
    // ones it removed reached (the depth of stock it engaged), -1 where it
    // met none.
    double cut(const ToolCollision::Pose& at, const CutterShape& cutter, double grow)
    {
        double deepest = -1.0;
        visit(at, cutter, grow, [&](std::uint8_t& m, double h) {
            if (m)
                deepest = std::max(deepest, std::max(0.0, h));
            m = 0;
        });
        return deepest;
    }

    // The standing voxels whose centres lie in the cutter shrunk by shrink.
    std::size_t standingUnder(const ToolCollision::Pose& at, const CutterShape& cutter,
                              double shrink)
    {
        std::size_t count = 0;
        visit(at, cutter, -shrink, [&](std::uint8_t& m, double) { count += m; });
        return count;
    }

private:
    // The grid over the planning-frame box [low, high], centred on it.
    VoxelStock(const glm::dvec3& low, const glm::dvec3& high, double cell) : cell_(cell)
    {
        if (!(cell > 0.0) || !(high.x > low.x && high.y > low.y && high.z > low.z))
            throw std::invalid_argument("A voxel stock needs a positive cell and extent.");
        for (int a = 0; a < 3; ++a) {
            count_[a] = std::max(1, int(std::ceil((high[a] - low[a]) / cell)));
            origin_[a] = 0.5 * (low[a] + high[a]) - 0.5 * count_[a] * cell;
        }
        low_ = low;
        high_ = high;
        outer_ = std::hypot(std::max(-low.x, high.x), std::max(-low.y, high.y));
        material_.assign(std::size_t(count_[0]) * std::size_t(count_[1]) * std::size_t(count_[2]),
                         0);
        rows_.assign(std::size_t(count_[1]) * std::size_t(count_[2]), Row{0, -1});
    }

    template <typename Inside> void fill(Inside&& inside)
    {
        for (int k = 0; k < count_[2]; ++k)
            for (int j = 0; j < count_[1]; ++j)
                for (int i = 0; i < count_[0]; ++i) {
                    const glm::dvec3 p = centre(i, j, k);
                    const bool inBox = p.x >= low_.x && p.x <= high_.x && p.y >= low_.y &&
                                       p.y <= high_.y && p.z >= low_.z && p.z <= high_.z;
                    material_[index(i, j, k)] = inBox && inside(p) ? 1 : 0;
                }
        for (int k = 0; k < count_[2]; ++k)
            for (int j = 0; j < count_[1]; ++j) {
                Row& row = rows_[rowIndex(j, k)];
                row = {0, count_[0] - 1};
                narrow(row, j, k);
            }
    }

    // The columns of a row from its first standing voxel to its last; an
    // empty row has first > last. Material is only ever removed, so the
    // span only shrinks.
    struct Row
    {
        int first, last;
    };

    std::size_t rowIndex(int j, int k) const
    {
        return std::size_t(k) * std::size_t(count_[1]) + std::size_t(j);
    }

    void narrow(Row& row, int j, int k) const
    {
        while (row.first <= row.last && !material_[index(row.first, j, k)])
            ++row.first;
        while (row.last >= row.first && !material_[index(row.last, j, k)])
            --row.last;
    }

    double centreOf(int i, int a) const { return origin_[a] + (i + 0.5) * cell_; }
    glm::dvec3 centre(int i, int j, int k) const
    {
        return {centreOf(i, 0), centreOf(j, 1), centreOf(k, 2)};
    }
    std::size_t index(int i, int j, int k) const
    {
        return (std::size_t(k) * std::size_t(count_[1]) + std::size_t(j)) * std::size_t(count_[0]) +
               std::size_t(i);
    }

    // Calls f on every standing voxel whose centre lies in the cutter offset
    // by d, with the centre's height along the cutter's axis above its tip
    // (what f does to a voxel already cut changes nothing, so those outside
    // a row's standing span are passed over).
    // The offset solid lies in the cylinder of its radius from d below the
    // tip outward; across the rotary axis that cylinder can meet the stock
    // only up to the stock's outer radius less the tip's own reach along
    // the cutter's axis.
    template <typename F>
    void visit(const ToolCollision::Pose& at, const CutterShape& cutter, double d, F&& f)
    {
        const double r = cutter.radius + d;
        if (r <= 0.0)
            return;
        const glm::dvec3 tip = at.position;
        const glm::dvec3 axis = glm::normalize(at.direction);
        const double face = -d;
        const bool across = std::fabs(axis.z) < 1e-12;
        const double reach = across ? outer_ + r - glm::dot(glm::dvec3(tip.x, tip.y, 0.0), axis)
                                    : glm::length(high_ - low_) + glm::length(tip - low_);
        if (reach < face)
            return;
        const glm::dvec3 a = tip + face * axis, b = tip + reach * axis;
        const glm::dvec3 low = glm::min(a, b) - r, high = glm::max(a, b) + r;
        std::array<int, 3> first{}, last{};
        for (int c = 0; c < 3; ++c) {
            first[c] = std::clamp(int(std::floor((low[c] - origin_[c]) / cell_)), 0, count_[c]);
            last[c] =
                std::clamp(int(std::floor((high[c] - origin_[c]) / cell_)), -1, count_[c] - 1);
        }
        const CutterShape::Solid solid(cutter, d);
        for (int k = first[2]; k <= last[2]; ++k)
            for (int j = first[1]; j <= last[1]; ++j) {
                Row& row = rows_[rowIndex(j, k)];
                int from = std::max(first[0], row.first), to = std::min(last[0], row.last);
                if (from > to)
                    continue;
                if (across)
                    rowSpan(tip, axis, r, face, j, k, from, to);
                for (int i = from; i <= to; ++i) {
                    const glm::dvec3 v = centre(i, j, k) - tip;
                    const double h = glm::dot(v, axis);
                    if (solid.contains(h, std::max(0.0, glm::dot(v, v) - h * h)))
                        f(material_[index(i, j, k)], h);
                }
                narrow(row, j, k);
            }
    }

    // Narrows the columns [from, to] of row j in slice k to those that can
    // lie in the offset solid's cylinder (radius r, from face above the tip)
    // for an axis across the rotary axis: there the distance from the axis
    // line splits into the slice's offset and the offset across the axis in
    // the row's plane, and both it and the height along the axis are linear
    // in the column's centre. One column of margin each side keeps the exact
    // test in visit the judge.
    void rowSpan(const glm::dvec3& tip, const glm::dvec3& axis, double r, double face, int j, int k,
                 int& from, int& to) const
    {
        const double dz = centreOf(k, 2) - tip.z;
        const double acrossSq = r * r - dz * dz;
        if (acrossSq < 0.0) {
            to = from - 1;
            return;
        }
        const double w = std::sqrt(acrossSq);
        const double vy = centreOf(j, 1) - tip.y;
        double low = -HUGE_VAL, high = HUGE_VAL;
        // |vx * nx + vy * ny| <= w with n = (-axis.y, axis.x), the normal
        // across the axis in the plane.
        const double nx = -axis.y, ny = axis.x;
        if (std::fabs(nx) > 1e-12) {
            const double e0 = (-w - vy * ny) / nx, e1 = (w - vy * ny) / nx;
            low = std::max(low, std::min(e0, e1));
            high = std::min(high, std::max(e0, e1));
        } else if (std::fabs(vy * ny) > w) {
            to = from - 1;
            return;
        }
        // vx * axis.x + vy * axis.y >= face
        if (std::fabs(axis.x) > 1e-12) {
            const double e = (face - vy * axis.y) / axis.x;
            if (axis.x > 0.0)
                low = std::max(low, e);
            else
                high = std::min(high, e);
        } else if (vy * axis.y < face) {
            to = from - 1;
            return;
        }
        if (low > high) {
            to = from - 1;
            return;
        }
        // Column i has vx = origin + (i + 0.5) * cell - tip.x.
        const double base = origin_[0] + 0.5 * cell_ - tip.x;
        const double firstColumn = std::floor((low - base) / cell_) - 1.0;
        const double lastColumn = std::ceil((high - base) / cell_) + 1.0;
        if (firstColumn > double(from))
            from = int(std::min(firstColumn, double(to) + 1.0));
        if (lastColumn < double(to))
            to = int(std::max(lastColumn, double(from) - 1.0));
    }

    double cell_ = 0.0, outer_ = 0.0;
    glm::dvec3 origin_{0.0}, low_{0.0}, high_{0.0};
    std::array<int, 3> count_{};
    std::vector<std::uint8_t> material_;
    std::vector<Row> rows_; // by rowIndex
};

} // namespace brenwick::test::fouraxis
