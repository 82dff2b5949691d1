#pragma once
// A voxel judge of a four-axis program's rapids against a cylindrical stock,
// independent of the planners: the stock (a cylinder about the rotary axis)
// is a grid of voxel centres; the program is played in order with the
// machine's own interpolation (X, Y, Z and A linear between blocks); every
// cutting move removes what a flat cutter standing on its tip sweeps, and
// every rapid is asked what stock, still uncut at that point of the program,
// lies inside the cutter on its way. Program coordinates are turned back by
// A into the frame the stock stands in: (Y', Z') across the axis, X along it.

#include "MachineAxes.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace brenwick::test::fouraxis {

// The stock as voxels: each centre inside the cylinder is material until a
// cut removes it.
class StockVoxels
{
public:
    StockVoxels(double radius, double axialMin, double axialMax, double cell)
        : radius_(radius), axialMin_(axialMin), cell_(cell),
          across_(int(std::ceil(2.0 * radius / cell))),
          along_(std::max(1, int(std::ceil((axialMax - axialMin) / cell)))),
          state_(std::size_t(across_) * std::size_t(across_) * std::size_t(along_), kAir)
    {
        for (int k = 0; k < along_; ++k)
            for (int j = 0; j < across_; ++j)
                for (int i = 0; i < across_; ++i)
                    if (std::hypot(centre(i, across_), centre(j, across_)) <= radius_)
                        state_[index(i, j, k)] = kMaterial;
    }

    // Removes every voxel whose centre lies in the flat cutter (radius grown
    // by grow, its face moved back by grow) standing at tip along axis.
    void cut(const glm::dvec3& tip, const glm::dvec3& axis, double cutterRadius, double grow)
    {
        visit(tip, axis, cutterRadius + grow, -grow, [&](std::uint8_t& s) {
            if (s == kMaterial)
                s = kRemoved;
        });
    }

    // The voxels of uncut material whose centres lie in the flat cutter
    // shrunk by shrink (radius less, face moved forward) at tip along axis.
    std::size_t uncutUnder(const glm::dvec3& tip, const glm::dvec3& axis, double cutterRadius,
                           double shrink)
    {
        std::size_t count = 0;
        visit(tip, axis, cutterRadius - shrink, shrink, [&](std::uint8_t& s) {
            if (s == kMaterial)
                ++count;
        });
        return count;
    }

private:
    static constexpr std::uint8_t kAir = 0, kMaterial = 1, kRemoved = 2;

    double centre(int i, int count) const { return (i + 0.5 - 0.5 * count) * cell_; }
    std::size_t index(int i, int j, int k) const
    {
        return (std::size_t(k) * std::size_t(across_) + std::size_t(j)) * std::size_t(across_) +
               std::size_t(i);
    }

    // Calls f on every voxel whose centre p has (p - tip) . axis >= face and
    // lies within r of the axis line. Across the rotary axis the cutter can
    // only meet the stock for (p - tip) . axis up to the stock radius less
    // the tip's own reach along the axis (axis has no axial part).
    template <typename F>
    void visit(const glm::dvec3& tip, glm::dvec3 axis, double r, double face, F&& f)
    {
        if (r <= 0.0)
            return;
        axis = glm::normalize(axis);
        const double reach = radius_ + r - glm::dot(glm::dvec3(tip.x, tip.y, 0.0), axis);
        if (reach < face)
            return;
        const glm::dvec3 a = tip + face * axis, b = tip + reach * axis;
        const glm::dvec3 low = glm::min(a, b) - r, high = glm::max(a, b) + r;
        const auto first = [&](double v, double origin, int count) {
            return std::clamp(int(std::floor((v - origin) / cell_)), 0, count);
        };
        const double acrossOrigin = -0.5 * across_ * cell_;
        const int i0 = first(low.x, acrossOrigin, across_),
                  i1 = first(high.x, acrossOrigin, across_ - 1);
        const int j0 = first(low.y, acrossOrigin, across_),
                  j1 = first(high.y, acrossOrigin, across_ - 1);
        const int k0 = first(low.z, axialMin_, along_), k1 = first(high.z, axialMin_, along_ - 1);
        for (int k = k0; k <= k1; ++k)
            for (int j = j0; j <= j1; ++j) {
                int from = i0, to = i1;
                if (axis.z == 0.0)
                    rowSpan(tip, axis, r, face, j, k, from, to);
                for (int i = from; i <= to; ++i) {
                    const glm::dvec3 p(centre(i, across_), centre(j, across_),
                                       axialMin_ + (k + 0.5) * cell_);
                    const glm::dvec3 v = p - tip;
                    const double h = glm::dot(v, axis);
                    const glm::dvec3 side = v - h * axis;
                    if (h >= face && glm::dot(side, side) <= r * r)
                        f(state_[index(i, j, k)]);
                }
            }
    }

    // Narrows the columns [from, to] of row j in slice k to those that can
    // pass the cutter test of visit, for an axis across the rotary axis: there
    // the distance from the axis line splits into the slice's offset and the
    // offset across the axis in the row's plane, and both it and the height
    // along the axis are linear in the column's centre. One column of margin
    // each side keeps the exact test in visit the judge.
    void rowSpan(const glm::dvec3& tip, const glm::dvec3& axis, double r, double face, int j, int k,
                 int& from, int& to) const
    {
        const double dz = axialMin_ + (k + 0.5) * cell_ - tip.z;
        const double across = r * r - dz * dz;
        if (across < 0.0) {
            to = from - 1;
            return;
        }
        const double w = std::sqrt(across);
        const double vy = centre(j, across_) - tip.y;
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
        // centre(i) - tip.x = (i + 0.5 - 0.5 * across_) * cell_ - tip.x
        const double base = (0.5 - 0.5 * across_) * cell_ - tip.x;
        const double first = std::floor((low - base) / cell_) - 1.0;
        const double last = std::ceil((high - base) / cell_) + 1.0;
        if (first > double(from))
            from = int(std::min(first, double(to) + 1.0));
        if (last < double(to))
            to = int(std::max(last, double(from) - 1.0));
    }

    double radius_, axialMin_, cell_;
    int across_, along_;
    std::vector<std::uint8_t> state_;
};

// One rapid that met uncut stock: its motion line (counted from 1 over the
// program's motion lines), the voxels met and the deepest tip radius there.
struct UncutRapid
{
    std::size_t motion = 0;
    std::size_t voxels = 0;
    double tipRadius = 0.0;
    double axial = 0.0;
};

// Plays the program's motion lines ("G0 " and "G1 ", modal X, Y, Z, A in mm
// and degrees) over the stock and returns every rapid that meets uncut
// material. The first motion line is judged at its end alone (where the
// machine was before it is not in the program). Moves are sampled at most
// step apart at the tip and half a degree of A apart.
inline std::vector<UncutRapid> rapidsThroughUncutStock(const std::string& program,
                                                       StockVoxels& stock, double cutterRadius,
                                                       double tolerance, double step)
{
    std::vector<UncutRapid> found;
    MachineAxes axes{}, previous{};
    std::size_t motion = 0;
    std::istringstream in(program);
    for (std::string line; std::getline(in, line);) {
        const MotionLine read = readMotionLine(line, axes);
        if (!read.motion)
            continue;
        const bool rapid = read.rapid;
        ++motion;
        const glm::dvec3 from = planningPose(previous).position;
        const glm::dvec3 to = planningPose(axes).position;
        const int samples =
            motion == 1 ? 1
                        : std::max({1, int(std::ceil(glm::length(to - from) / step)),
                                    int(std::ceil(std::fabs(axes[3] - previous[3]) / 0.5))});
        UncutRapid worst{motion, 0, 0.0, 0.0};
        // A cut also removes at its start (after a rapid nothing did there).
        for (int s = motion == 1 ? samples : (rapid ? 1 : 0); s <= samples; ++s) {
            const double t = double(s) / samples;
            MachineAxes x{};
            for (std::size_t c = 0; c < 4; ++c)
                x[c] = previous[c] + t * (axes[c] - previous[c]);
            const ToolCollision::Pose at = planningPose(x);
            const glm::dvec3& tip = at.position;
            const glm::dvec3& axis = at.direction;
            if (!rapid) {
                stock.cut(tip, axis, cutterRadius, tolerance);
                continue;
            }
            const std::size_t uncut = stock.uncutUnder(tip, axis, cutterRadius, tolerance);
            if (uncut > 0 && (worst.voxels == 0 || std::hypot(tip.x, tip.y) < worst.tipRadius)) {
                worst.tipRadius = std::hypot(tip.x, tip.y);
                worst.axial = tip.z;
            }
            worst.voxels += uncut;
        }
        if (worst.voxels > 0)
            found.push_back(worst);
        previous = axes;
    }
    return found;
}

} // namespace brenwick::test::fouraxis
