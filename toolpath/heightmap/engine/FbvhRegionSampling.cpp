// The relief road into the engine: the region's boundary and its raster or
// offset lines sampled every cellSize, dropped onto the model by the cutter
// footprint and laid out as one pass or partitioned depth layers. The rest
// machining entry drops the same samples onto the residual material too.
#include "model/ToolType.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <utility>

namespace fbvh {

std::vector<glm::vec3> FBVH::getSegDataFormTwoPoints(glm::vec3 from, glm::vec3 to) const
{
    std::vector<glm::vec3> samples;
    const glm::vec2 d(to.x - from.x, to.y - from.y);
    const float planar = glm::length(d);
    if (double(planar) < 1e-4)
        return samples;
    const glm::vec2 u = d / glm::length(to - from);
    if (std::isnan(u.x) || std::isnan(u.y))
        return samples;
    const float steps = planar / cellSize;
    // A cell size that is no positive number gives no samples rather than
    // an endless or enormous run.
    if (!(steps >= 0.0f) || !std::isfinite(steps))
        return samples;
    const auto n = static_cast<std::size_t>(steps);
    samples.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        const glm::vec2 p = glm::vec2(from) + float(i) * cellSize * u;
        samples.emplace_back(p.x, p.y, from.z);
    }
    return samples;
}

std::vector<std::vector<glm::vec3>> FBVH::getDataFromPathVertexNew(
    const std::vector<PathVertex>& /*unusedList*/, glm::polygon& boundary,
    std::vector<std::vector<glm::dvec2>>& contourLines, bool pairedLines) const
{
    std::vector<std::vector<glm::vec3>> pieces;
    const auto flat = [](const glm::dvec2& p) { return glm::vec3(float(p.x), float(p.y), 0.0f); };
    // The boundary as one piece, open: its closing segment only where the
    // point list repeats its first point.
    if (boundary.points.size() >= 2) {
        std::vector<glm::vec3> rim;
        for (std::size_t i = 1; i < boundary.points.size(); ++i) {
            const std::vector<glm::vec3> s =
                getSegDataFormTwoPoints(flat(boundary.points[i - 1]), flat(boundary.points[i]));
            rim.insert(rim.end(), s.begin(), s.end());
        }
        if (!rim.empty())
            pieces.push_back(std::move(rim));
    }
    for (const std::vector<glm::dvec2>& line : contourLines) {
        if (line.size() < 2)
            continue;
        const std::size_t stride = pairedLines ? 2 : 1;
        for (std::size_t i = 1; i < line.size(); i += stride) {
            std::vector<glm::vec3> s = getSegDataFormTwoPoints(flat(line[i - 1]), flat(line[i]));
            if (!s.empty())
                pieces.push_back(std::move(s));
        }
    }
    return pieces;
}

void FBVH::genToSceneNew(const std::vector<PathVertex>& list, glm::polygon& boundary,
                         std::vector<std::vector<glm::dvec2>>& contourLines, bool singlePass,
                         bool usePathVertices, int /*unused*/, bool pairedLines)
{
    if (usePathVertices) {
        pathVertex = getPocket3DPathVertex(list, singlePass);
        return;
    }
    std::vector<std::vector<glm::vec3>> pieces = getSafeHeightPathVertexNew2(
        getDataFromPathVertexNew(list, boundary, contourLines, pairedLines));
    refineSurfaceJoins(pieces);
    pathVertex =
        getPocket3DPathVertexPartitionProcessing(std::move(pieces), singlePass, pairedLines);
}

void FBVH::genToSceneNewResidualMaterials(const ContourParam& param,
                                          const std::vector<PathVertex>& list,
                                          glm::polygon& boundary,
                                          std::vector<std::vector<glm::dvec2>>& contourLines,
                                          bool singlePass, bool usePathVertices, int /*unused*/,
                                          bool pairedLines)
{
    if (usePathVertices) {
        pathVertex = getPocket3DPathVertex(list, singlePass);
        return;
    }
    const std::vector<std::vector<glm::vec3>> pieces =
        getDataFromPathVertexNew(list, boundary, contourLines, pairedLines);
    std::vector<std::vector<glm::vec3>> modelHeights = getSafeHeightPathVertexNew2(pieces);
    // The layers pair each model height with the stock height at the same
    // sample (refined, the two lists would no longer match); a single pass
    // reads the model heights alone.
    if (singlePass)
        refineSurfaceJoins(modelHeights);
    initResidualMaterialsMeshs();
    // The footprint of the operation's own cutter, raised by its allowance.
    int kind = 0;
    float angle = param.toolAngle;
    float tip = 0.0f;
    float last = 10.0f;
    switch (toolTypeOf(param.toolType)) {
    case ToolType::BallNose:
        kind = 2;
        angle = param.toolHalfAngle;
        tip = param.tipRadius;
        break;
    case ToolType::Engraving:
        kind = 1;
        angle = param.toolHalfAngle;
        tip = param.tipRadius;
        break;
    case ToolType::TaperedBallNose:
        kind = 3;
        angle = param.toolHalfAngle;
        tip = param.cornerRadius;
        last = param.fluteLength;
        break;
    default:
        break;
    }
    const float width = 2.0f * param.toolRadius;
    genKnifeHeightMap(kind, width, width, angle, param.axialAllowance, tip, last);
    std::vector<std::vector<glm::vec3>> stockHeights = getSafeHeightPathVertexNew2(pieces);
    initAllMeshs();
    pathVertex = getPocket3DPathVertexPartitionProcessingResidualMaterials(
        std::move(modelHeights), std::move(stockHeights), singlePass, pairedLines);
}

} // namespace fbvh
