/*
 * Plans one axial pass per field column, each at a fixed rotary angle, that follows the part's
 * envelope from layer to layer. Every step between two layers uses two bisected radii, one clear
 * over the whole height span and one clear at the new height, joined by radial and axial moves.
 * Columns are planned in parallel into separate lists, which move into the result with its
 * counters once the loop is done.
 */
#include "toolpath/fouraxis/roughing/SurfacePreview.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace CoarsePath4d {

namespace {

// The preview's window is centred on the column, without the extra column
// either side that the radius layers use.
bool previewClear(const RadialSurfaceField& field, float radius, float zmin, float zmax,
                  std::int32_t column, float rho, float clearance)
{
    // The envelope depends on the radius under test, so each candidate needs its own evaluation.
    // Exact contact with the limit counts as not clear.
    return radius > FieldEnvelope(field, radius, zmin, zmax, column, rho, 0) + clearance;
}

} // namespace

float LowestClearRadius(const RadialSurfaceField& field, float zmin, float zmax,
                        std::int32_t column, float toolRadius, float clearance, float safeRadius)
{
    // Written as a negation so that a NaN radius also returns here.
    if (!(safeRadius > 0.0001f))
        return safeRadius;
    // hi must be clear on entry, since it is not tested here. A safe radius of 50 takes 19
    // halvings, as 50 / 2^19 is just under 0.0001; above about 1677 the cap of 24 ends the search
    // first.
    float lo = 0.0f, hi = safeRadius;
    for (int k = 0; k < 24 && hi - lo > 0.0001f; ++k) {
        const float mid = 0.5f * (lo + hi);
        if (previewClear(field, mid, zmin, zmax, column, toolRadius, clearance))
            hi = mid;
        else
            lo = mid;
    }
    // hi is either the safe radius or a radius that passed the test, while lo may collide.
    return hi;
}

void PlanSurfacePreview(RadialCoverageResult& result, const std::vector<RoughingLayer>& layers,
                        const RadialSurfaceField& field, const RoughingPlannerParameters& p,
                        float toolRadius, float stockRadius)
{
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t columns = field.Samples;
    const float clearance = p.RoughingFinishAllowance + p.GeometryTolerance;
    // Exceeds the highest surface plus clearance by one more tolerance and 0.0001, because the
    // test is strict. With surface 20, stock 25, allowance 0.5 and tolerance 0.01 it is 25.5201.
    const float safe = std::max(field.Highest(), stockRadius) + p.RoughingFinishAllowance +
                       2.0f * p.GeometryTolerance + 0.0001f;
    const auto rows = std::int32_t(layers.size());
    std::vector<std::vector<ToolPose>> passes(std::size_t(std::max(columns, 0)));

    FourAxis::ParallelForLowestError(columns, 1, [&](std::int64_t index) {
        const auto column = std::int32_t(index);
        const float theta = Path4d::WrapAngle(float(column) * Math::kTwoPiF / float(columns));
        const auto poseAt = [&](float r, std::int32_t row) {
            ToolPose pose;
            pose.Slice = layers[std::size_t(row)].Slice;
            pose.OffsetLevel = 0;
            pose.ToolPosition = pose.ContactPoint = glm::vec3(
                r * std::cos(theta), r * std::sin(theta), layers[std::size_t(row)].Height);
            pose.ToolDirection = glm::vec3(std::cos(theta), std::sin(theta), 0.0f);
            pose.Angle = pose.UnwrappedAngle = theta;
            return pose;
        };
        const auto lowest = [&](float z0, float z1) {
            const float zmin = std::min(z0, z1), zmax = std::max(z0, z1);
            // The bisection takes its upper end as clear without testing it, so that is
            // established first.
            if (!previewClear(field, safe, zmin, zmax, column, toolRadius, clearance))
                throw std::runtime_error(
                    "Surface preview requires stock clearance for the cutter envelope");
            return LowestClearRadius(field, zmin, zmax, column, toolRadius, clearance, safe);
        };
        // Each index writes just its own list, so the workers need no lock.
        std::vector<ToolPose>& pass = passes[std::size_t(column)];
        const bool upwards = column % 2 == 0;
        std::int32_t row = upwards ? 0 : rows - 1;
        const std::int32_t step = upwards ? 1 : -1;
        float z = layers[std::size_t(row)].Height;
        pass.push_back(poseAt(lowest(z, z), row));
        for (std::int32_t next = row + step; next >= 0 && next < rows; next += step) {
            const float zn = layers[std::size_t(next)].Height;
            // The axial move runs at a radius clear over both heights and all between. Where the
            // part rises, the tool lifts before travelling; where it falls, it travels first and
            // then drops to ownRadius.
            const float spanRadius = lowest(z, zn);
            const float ownRadius = lowest(zn, zn);
            for (const ToolPose& target :
                 {poseAt(spanRadius, row), poseAt(spanRadius, next), poseAt(ownRadius, next)}) {
                // Targets within 1e-6 of the last pose are skipped, for instance the final one
                // when ownRadius equals spanRadius.
                const glm::vec3 d = target.ToolPosition - pass.back().ToolPosition;
                if (glm::dot(d, d) > 1e-12f)
                    AppendRoughingMove(pass, ToolPose(pass.back()), target,
                                       p.RoughingSegmentSpacing);
            }
            row = next;
            z = zn;
        }
    });

    result.Components = std::move(passes);
    result.RadialLayerCount = 1;
    result.OuterAngleSamples = result.InnerAngleSamples = columns;
    result.MillingSpacing = p.RoughingToolRadius * 0.5f;
    // Widened before multiplying, so the product cannot overflow 32 bits.
    result.CoveredCells = std::uint64_t(columns) * std::uint64_t(rows);
    result.GridSeconds = 0.0;
    result.PathSearchSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace CoarsePath4d
