/*
 * Builds a polar map of the part, one row per collision slice and one column per angle sample,
 * each cell holding the largest radius met there, and answers clearance questions from it. Both
 * builders fill the rows from the slices' pieces in parallel and then let the mesh vertices raise
 * them. The queries pick rows by height and columns by a window round the ring, so Heights must
 * ascend and row i of Radii must belong to Heights[i].
 */
#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"
#include "toolpath/fouraxis/roughing/RadialFieldRow.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CoarsePath4d {

namespace {

float fieldColumnStep(std::int32_t samples)
{
    return Math::kTwoPiF / float(samples);
}

} // namespace

std::int32_t RadialSurfaceField::ColumnOf(float wrappedAngle) const
{
    const long column = std::lround(wrappedAngle * float(Samples) / Math::kTwoPiF);
    return std::int32_t(((column % Samples) + Samples) % Samples);
}

float RadialSurfaceField::Highest() const
{
    return Radii.empty() ? 0.0f : *std::max_element(Radii.begin(), Radii.end());
}

// Both ends of the window count, and k may run below 0 or past the last column: with 8 samples,
// centre 0, width 1 and no margin it reads columns 7, 0 and 1. The result is never below 0.
float RadialSurfaceField::WindowMaximum(std::size_t slice, std::int64_t centre, std::int64_t width,
                                        std::int64_t margin) const
{
    const float* row = Radii.data() + slice * std::size_t(Samples);
    float highest = 0.0f;
    for (std::int64_t k = centre - width - margin; k <= centre + width + margin; ++k)
        highest = std::max(highest, row[((k % Samples) + Samples) % Samples]);
    return highest;
}

// Gives a half-open index range of the heights from lo to hi, both included. The second search
// starts at first, so hi below lo yields an empty range.
std::pair<std::size_t, std::size_t> HeightsWithin(const std::vector<float>& heights, float lo,
                                                  float hi)
{
    const auto first = std::lower_bound(heights.begin(), heights.end(), lo);
    const auto last = std::upper_bound(first, heights.end(), hi);
    return {std::size_t(first - heights.begin()), std::size_t(last - heights.begin())};
}

RadialSurfaceField BuildRadialSurfaceField(const std::vector<RoughingLayer>& collisionLayers,
                                           const std::vector<glm::vec3>& vertices,
                                           std::int32_t samples)
{
    RadialSurfaceField field;
    field.Samples = samples;
    for (const RoughingLayer& layer : collisionLayers)
        field.Heights.push_back(layer.Height);
    field.Radii.assign(collisionLayers.size() * std::size_t(samples), 0.0f);
    // Every slice writes its own row, and a maximum does not hang on the
    // order.
    const FieldRow::Columns columns(field);
    FourAxis::ParallelForLowestError(
        std::int64_t(collisionLayers.size()), 1, [&](std::int64_t slice) {
            FieldRow::RowFill fill(field.Radii.data() + std::size_t(slice) * std::size_t(samples),
                                   columns);
            for (const auto& contour : collisionLayers[std::size_t(slice)].Contours)
                for (const AtomicSegment& s : contour)
                    fill.piece(s.Start.x, s.Start.y, s.End.x, s.End.y);
        });
    FieldRow::RaiseVertices(field, vertices, columns);
    return field;
}

RadialSurfaceField BuildRadialSurfaceField(const Path4d::SlicedLayers& collisionSlices,
                                           const std::vector<glm::vec3>& vertices,
                                           std::int32_t samples)
{
    // Pointers give the parallel loop indexed access without copying contours; collisionSlices
    // must stay unchanged meanwhile.
    std::vector<const std::vector<Path4d::SliceContour>*> slices;
    for (const auto& entry : collisionSlices)
        slices.push_back(&entry.second);
    RadialSurfaceField field;
    field.Samples = samples;
    field.Radii.assign(slices.size() * std::size_t(samples), 0.0f);
    // Bytes rather than vector<bool>, whose packed bits could not be written from several threads
    // at once.
    std::vector<char> kept(slices.size(), 0);
    const FieldRow::Columns columns(field);
    FourAxis::ParallelForLowestError(std::int64_t(slices.size()), 1, [&](std::int64_t slice) {
        FieldRow::RowFill fill(field.Radii.data() + std::size_t(slice) * std::size_t(samples),
                               columns);
        for (const Path4d::SliceContour& contour : *slices[std::size_t(slice)])
            ForEachUnoffsetPiece(contour, [&fill](const glm::vec3& a, const glm::vec3& b) {
                fill.piece(a.x, a.y, b.x, b.y);
            });
        kept[std::size_t(slice)] = fill.pieces() > 0;
    });
    // A slice without a piece makes no layer, so no row.
    std::size_t rows = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (!kept[i])
            continue;
        // Rows close up in place: if slices 0 and 2 of three are kept, row 2 moves to row 1. The
        // target lies at least a whole row earlier, so the ranges never overlap.
        if (rows != i)
            std::copy_n(field.Radii.begin() + std::ptrdiff_t(i * std::size_t(samples)), samples,
                        field.Radii.begin() + std::ptrdiff_t(rows * std::size_t(samples)));
        field.Heights.push_back(UnoffsetSliceHeight(*slices[i]));
        ++rows;
    }
    field.Radii.resize(rows * std::size_t(samples));
    // Has to follow the compaction, since it takes a height's index as its row.
    FieldRow::RaiseVertices(field, vertices, columns);
    return field;
}

float FieldEnvelope(const RadialSurfaceField& field, float radius, float zmin, float zmax,
                    std::int64_t centre, float rho, std::int64_t margin)
{
    // Only slices within rho of the axial span can touch the tool; the 1e-6 keeps those on the
    // border despite rounding.
    const auto [first, last] = HeightsWithin(field.Heights, zmin - rho - 1e-6f, zmax + rho + 1e-6f);
    // The floor keeps the division below finite at radius 0.
    const float arc = std::max(1e-5f, fieldColumnStep(field.Samples) * radius);
    float highest = 0.0f;
    for (std::size_t c = first; c < last; ++c) {
        const float h = field.Heights[c];
        const float dz = std::max({0.0f, h - zmax, zmin - h});
        // Half the tool's chord at this slice, in columns, rounded up. With rho 5, a slice 4 above
        // zmax leaves 3; at radius 60 with 360 samples a column is 1.047 wide, giving width 3.
        // Half the ring to either side already covers it all, hence the cap.
        const auto width = std::min<std::int64_t>(
            std::int64_t(std::ceil(std::sqrt(std::max(rho * rho - dz * dz, 0.0f)) / arc)),
            field.Samples / 2);
        highest = std::max(highest, field.WindowMaximum(c, centre, width, margin));
    }
    return highest;
}

// Touching counts as blocked: with an envelope of 20 and clearance 0.5, radius 20.5 is blocked and
// 20.6 is not.
bool FieldBlocks(const RadialSurfaceField& field, float radius, float zmin, float zmax,
                 std::int64_t centre, float rho, float clearance)
{
    if (field.Heights.empty())
        return radius <= clearance;
    return radius <= FieldEnvelope(field, radius, zmin, zmax, centre, rho) + clearance;
}

} // namespace CoarsePath4d
