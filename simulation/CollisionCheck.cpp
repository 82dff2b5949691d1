#include "simulation/CollisionCheck.h"

#include "simulation/CollisionRegions.h"
#include "simulation/CutterSolid.h"
#include "simulation/DexelBlockCut.h"

#include <algorithm>
#include <cmath>

namespace tridexel {

namespace {

// One section of a part, dilated: a cylinder of `radius` or a frustum of
// radius `radius` + `slope` z, between z0 and z1 of the tool frame.
struct PartSection
{
    bool cone = false;
    double radius = 0.0;
    double slope = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
};

struct PartSections
{
    PartSection sections[3];
    int count = 0;
};

PartSection cylinderSection(double r, double from, double to, double delta)
{
    return {false, r + delta, 0.0, from - delta, to + delta};
}

PartSections partSections(int part, const AssemblyHeights& h, double delta)
{
    PartSections out;
    const double J = h.shankTop;
    if (part == 0) {
        if (h.shoulderTop > h.fluteLength) {
            out.sections[out.count++] =
                cylinderSection(h.radius, h.fluteLength, h.shoulderTop, delta);
        }
        out.sections[out.count++] = cylinderSection(h.shankRadius, h.shoulderTop, J, delta);
    } else if (part == 1) {
        out.sections[out.count++] = cylinderSection(kCollarRadius, J, J + kCollarHeight, delta);
    } else {
        const double neck = J + kCollarHeight;
        const double cone = neck + kHolderNeckHeight;
        const double top = cone + kHolderConeHeight;
        out.sections[out.count++] = cylinderSection(kHolderNeckRadius, neck, cone, delta);
        const double k = (kHolderTopRadius - kHolderNeckRadius) / kHolderConeHeight;
        // r(z) = 6 + k (z - cone) grown by (1 + |k|) delta, as r0 + k z.
        out.sections[out.count++] = {true, kHolderNeckRadius - k * cone + (1.0 + k) * delta, k,
                                     cone - delta, top + delta};
        out.sections[out.count++] =
            cylinderSection(kHolderTopRadius, top, neck + kHolderHeight, delta);
    }
    return out;
}

detail::Span intersectSection(const PartSection& s, const glm::dvec3& o, const glm::dvec3& d)
{
    if (s.cone) {
        return detail::frustum(o, d, s.radius, s.slope, s.z0, s.z1);
    }
    return detail::cylinder(o, d, s.radius, s.z0, s.z1);
}

} // namespace

bool markSampleCollisions(TriDexelStock& stock, const CutSample& sample, std::uint64_t rowBegin,
                          std::uint64_t rowEnd)
{
    if (stock.columnsX == 0 || !sample.tool.mechanicalTool) {
        return false;
    }
    const DexelGrid& grid = stock.gridZ;
    const AssemblyHeights heights = assemblyHeights(sample.tool);
    const double minOverlap = std::max(0.1 * stock.cell, 1e-5);
    const glm::dvec3 direction = sample.inverse * glm::dvec3(0.0, 0.0, 1.0);
    bool changed = false;
    for (int part = 0; part < 3; ++part) {
        if (!sample.hasPart[part]) {
            continue;
        }
        const Box3& box = sample.partBounds[part];
        const PartSections sections = partSections(part, heights, sample.dilation);
        const IndexRange rows = dexelRange(box.min.y, box.max.y, grid.min2, grid.cell, grid.count2);
        const IndexRange columns =
            dexelRange(box.min.x, box.max.x, grid.min1, grid.cell, grid.count1);
        const std::uint64_t rowFirst = std::max(rows.first, rowBegin);
        const std::uint64_t rowLast = std::min(rows.last, rowEnd - 1);
        if (rows.first > rows.last || columns.first > columns.last || rowEnd == 0) {
            continue;
        }
        const std::uint32_t bit = 1u << part;
        for (std::uint64_t i = rowFirst; i <= rowLast && i < rowEnd; ++i) {
            for (std::uint64_t j = columns.first; j <= columns.last; ++j) {
                const std::size_t index = static_cast<std::size_t>(j + i * grid.count1);
                const auto& dexel = grid.dexels[index];
                if (dexel.empty() || dexel.front().begin > box.max.z ||
                    dexel.back().end < box.min.z) {
                    continue;
                }
                const glm::dvec3 point(grid.min1 + (static_cast<double>(j) + 0.5) * grid.cell,
                                       grid.min2 + (static_cast<double>(i) + 0.5) * grid.cell, 0.0);
                const glm::dvec3 origin = sample.inverse * (point - sample.tip);
                for (int s = 0; s < sections.count; ++s) {
                    const detail::Span hit =
                        intersectSection(sections.sections[s], origin, direction);
                    if (!hit.hit) {
                        continue;
                    }
                    for (const DexelInterval& material : dexel) {
                        const double lo = std::max(hit.a, material.begin);
                        const double hi = std::min(hit.b, material.end);
                        if (hi - lo > minOverlap &&
                            markRegion(stock.columns[index], static_cast<float>(lo),
                                       static_cast<float>(hi), bit)) {
                            changed = true;
                        }
                    }
                }
            }
        }
    }
    return changed;
}

} // namespace tridexel
