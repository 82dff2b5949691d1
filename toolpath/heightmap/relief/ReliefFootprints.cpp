/*
 * Copies the settings of ContourParam records onto the height-map engine and gives it a cutter
 * footprint. The footprint comes either from the engine's genKnifeHeightMap, which stageFootprint
 * and legacyFootprint call with values chosen by cutter type, or from flatGridInPlace, which fills
 * the grid itself. Results stay on the engine passed in; nothing is kept here. The engine's
 * cellSize must be set before flatGridInPlace, which reads it, and applyRunSettings does not set
 * it.
 */
#include "toolpath/heightmap/relief/ReliefFootprints.h"

#include "model/ToolType.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/KnifeProfile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace ReliefFootprints {

float stepOverDistance(const ContourParam& r)
{
    const double radius = isToolType(r.toolType, ToolType::Engraving)         ? r.tipRadius
                          : isToolType(r.toolType, ToolType::TaperedBallNose) ? r.cornerRadius
                                                                              : r.toolRadius;
    // A flat cutter of radius 3 with a step-over of 40 gives 2 * 3 * 40 / 100 = 2.4 mm.
    return float(2.0 * radius * r.stepOver / 100.0);
}

void applyRunSettings(fbvh::FBVH& e, const ContourParam& p,
                      const std::vector<ContourParam>& further)
{
    e.addBoundaryContour = true;
    e.safeHeight = p.safeZ;
    e.stepDown = p.stepDown;
    e.stepOver = stepOverDistance(p);
    e.boundOffset = p.relief_bound_offset;
    e.toolContainment = p.nToolContainment;
    e.useRamping = p.useRamping;
    e.rampingDistance = p.rampingDistance;
    e.rampingAngle = p.rampAngle;
    e.rampingAngle2 = p.rampAngle2;
    e.rampingZ = p.rampingZ;
    e.toolDiameter = 2.0f * p.toolRadius;
    // Each finishing record overwrites the one before. With a main radius of 3, finishing radii 1
    // then 5 give a diameter of 10, but 5 then 1 give 6.
    for (const ContourParam& q : further)
        if (q.finishing)
            e.toolDiameter = 2.0f * std::max(q.toolRadius, p.toolRadius);
    e.limitDepth = p.enableLastLayer;
    // The record holds the depth as a positive number, the engine as a height below zero.
    if (p.enableLastLayer)
        e.depthLimit = -p.finishStepDown;
    e.boundType = p.boundType;
}

void stageFootprint(fbvh::FBVH& e, const ContourParam& r, float size, float allowance)
{
    // The width is the caller's `size`, not the record's radius. The first argument picks the
    // shape, and only the tapered ball passes its flute length.
    switch (toolTypeOf(r.toolType)) {
    case ToolType::BallNose:
        e.genKnifeHeightMap(2, size, size, r.toolHalfAngle, allowance, r.tipRadius, 10.0f);
        break;
    case ToolType::Engraving:
        e.genKnifeHeightMap(1, size, size, r.toolHalfAngle, allowance, r.tipRadius, 10.0f);
        break;
    case ToolType::TaperedBallNose:
        e.genKnifeHeightMap(3, size, size, r.toolHalfAngle, allowance, r.cornerRadius,
                            r.fluteLength);
        break;
    default:
        e.genKnifeHeightMap(0, size, size, r.toolAngle, allowance, 0.0f, 10.0f);
        break;
    }
}

void legacyFootprint(fbvh::FBVH& e, const ContourParam& r, AngleColumn column)
{
    const float size = 2.0f * r.toolRadius;
    // Only the ball and the engraving cutter have two angle columns; other types fall through to
    // the stage table whichever column is asked for. This call differs from that table in the
    // angle alone.
    if (column == AngleColumn::FullAngle && (isToolType(r.toolType, ToolType::BallNose) ||
                                             isToolType(r.toolType, ToolType::Engraving))) {
        e.genKnifeHeightMap(isToolType(r.toolType, ToolType::BallNose) ? 2 : 1, size, size,
                            r.toolAngle, r.axialAllowance, r.tipRadius, 10.0f);
        return;
    }
    stageFootprint(e, r, size, r.axialAllowance);
}

void flatGridInPlace(fbvh::FBVH& e, const ContourParam& r)
{
    const float size = 2.0f * r.toolRadius;
    const float cell = e.cellSize;
    if (!std::isfinite(cell) || cell <= 0.0f)
        throw std::invalid_argument("The footprint's cell size must be a positive number.");
    if (!std::isfinite(size) || size < 0.0f)
        throw std::invalid_argument("The cutter radius must be a finite number not below 0.");
    // The 1.5 rounds size / cell + 1 to the nearest whole number: radius 3 on cells of 0.5 gives
    // 13.5, so n is 13. The limit is tested on the double, before the cast, because a tiny cell
    // could give a count no int can hold.
    const double count = double(size / cell) + 1.5;
    if (count * count > double(fbvh::kMaxHeightMapCells))
        throw std::length_error("The cutter footprint exceeds the supported cell count.");
    const int n = int(count);
    const float radius = size * 0.5f;
    // Built apart from the engine, so a failed allocation leaves the old footprint in place.
    auto grid = std::make_unique<fbvh::HeightMap<float>>(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Columns run along x and rows along y. The comparison below is strict, so a radius of
            // 0 gives one cell holding -1.
            const float dx = fbvh::footprintCellOffset(j, n, cell);
            const float dy = fbvh::footprintCellOffset(i, n, cell);
            grid->data[std::size_t(i) * std::size_t(n) + std::size_t(j)] =
                std::sqrt(dx * dx + dy * dy) < radius ? r.axialAllowance : -1.0f;
        }
    e.knifeHeightMap = std::move(grid);
    e.knifeHeight = 0.0f;
}

} // namespace ReliefFootprints
