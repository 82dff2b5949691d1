// Partitioned pocket passes: each depth layer visits only the samples it
// has material to cut (the surface below the layer's level or less than one
// step above it); its runs are linked nearest end first, and the tool lifts
// where a link would cut through what the layer left standing.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PassAppend.h"
#include "toolpath/heightmap/engine/PocketPasses.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace fbvh {

namespace {

// How far the cutter may stand above a short link before the link lifts.
constexpr float kLinkClearance = 0.001f;

using LayerPieces = std::vector<std::vector<glm::vec3>>;

std::vector<LayerSample> classifyLayers(const FBVH& e, const LayerPieces& pieces,
                                        const LayerPieces* stock, int layers)
{
    std::vector<LayerSample> samples;
    for (int k = 0; k < layers; ++k) {
        const float level = e.startDepth - float(k + 1) * e.stepDown;
        for (std::size_t p = 0; p < pieces.size(); ++p)
            for (std::size_t i = 0; i < pieces[p].size(); ++i) {
                if (stock) {
                    float s = 0.0f;
                    if (!stock->empty() && p < stock->size() && i < (*stock)[p].size())
                        s = (*stock)[p][i].z;
                    // A cutter resting on the stock at or below the depth
                    // limit cuts nothing at any level; the query also
                    // answers the depth limit where it meets no stock at all,
                    // which the last level would otherwise cut in the air.
                    if (level > s || s <= e.depthLimit)
                        continue;
                }
                const glm::vec3& q = pieces[p][i];
                if (q.z <= level)
                    samples.push_back({glm::vec3(q.x, q.y, level), k});
                else if (q.z <= level + e.stepDown)
                    samples.push_back({q, k});
            }
    }
    return samples;
}

void prependEntryRamp(const FBVH& e, std::vector<glm::vec4>& list)
{
    const int m = std::min(int(20.0f * e.rampingDistance), int(list.size()));
    std::vector<glm::vec4> input;
    if (m > 0)
        input.assign(list.begin(), list.begin() + m);
    const std::vector<glm::vec4> ramp =
        e.addRampEntry(input, true, e.rampingDistance, e.rampingAngle, e.rampingAngle2, e.rampingZ,
                       e.stepDown, e.startDepth - e.stepDown);
    list.insert(list.begin(), ramp.begin(), ramp.end());
}

bool sameUnitDirection(const glm::vec4& a, const glm::vec4& b, const glm::vec4& c)
{
    const glm::vec3 u = glm::vec3(b - a) / glm::length(glm::vec3(b - a));
    const glm::vec3 v = glm::vec3(c - b) / glm::length(glm::vec3(c - b));
    return u.x == v.x && u.y == v.y && u.z == v.z;
}

} // namespace

void appendMerged(std::vector<glm::vec4>& out, const std::vector<glm::vec4>& list)
{
    const std::size_t n = list.size();
    if (n <= 2) {
        out.insert(out.end(), list.begin(), list.end());
        return;
    }
    out.push_back(list.front());
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const bool cutting = list[j - 1].w < 0.1f && list[j].w < 0.1f && list[j + 1].w < 0.1f;
        if (!(cutting && sameUnitDirection(list[j - 1], list[j], list[j + 1])))
            out.push_back(list[j]);
    }
    out.push_back(list.back());
}

namespace {

// A short link between two runs is cut straight across. Where the layer
// left samples out because the surface stands higher there, that straight
// move would cut into the surface; it stays a cut only when the cutter
// heights under it, sampled every cell, lie at or below the move.
void liftBlockedLinks(FBVH& e, std::vector<glm::vec4>& list)
{
    std::vector<std::size_t> links;
    std::vector<std::vector<glm::vec3>> probes;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].w > 0.5f || areLayerNeighbours(list[i], list[i + 1]))
            continue;
        std::vector<glm::vec3> probe =
            e.getSegDataFormTwoPoints(glm::vec3(list[i]), glm::vec3(list[i + 1]));
        probe.emplace_back(list[i + 1]);
        links.push_back(i);
        probes.push_back(std::move(probe));
    }
    if (links.empty())
        return;
    // Each probe keeps its own points, so the projection hands the pieces
    // back in the same order and shape.
    const std::vector<std::vector<glm::vec3>> heights = e.getSafeHeightPathVertexNew2(probes);
    for (std::size_t k = 0; k < links.size() && k < heights.size(); ++k) {
        const glm::vec4& a = list[links[k]];
        const glm::vec4& b = list[links[k] + 1];
        const float length = glm::length(glm::vec2(b) - glm::vec2(a));
        for (const glm::vec3& h : heights[k]) {
            const float t =
                length > 0.0f ? glm::length(glm::vec2(h) - glm::vec2(a)) / length : 0.0f;
            const float moveZ = a.z + (b.z - a.z) * std::min(t, 1.0f);
            if (h.z > moveZ + kLinkClearance) {
                list[links[k]].w = 1.0f;
                break;
            }
        }
    }
}

std::vector<glm::vec4> layeredPartition(FBVH& e, const LayerPieces& pieces,
                                        const LayerPieces* stock, bool pairedLines)
{
    std::vector<glm::vec4> result;
    requirePositiveStepDown(e.stepDown);
    // The engine's cap on level counts (std::length_error beyond it).
    roughingLevelCount(e.startDepth - e.depthLimit, e.stepDown);
    const float span = std::ceil((e.startDepth - e.depthLimit) / e.stepDown);
    if (!(span >= 1.0f))
        return result;
    const int layers = int(span);
    const std::vector<LayerSample> samples = classifyLayers(e, pieces, stock, layers);
    const bool ramps = e.useRamping && stock == nullptr;
    std::size_t next = 0;
    for (int k = 0; k < layers; ++k) {
        std::vector<glm::vec4> list;
        for (; next < samples.size() && samples[next].layer == k; ++next)
            list.emplace_back(samples[next].position, 0.0f);
        e.pathFinderNew(list, false, pairedLines);
        liftBlockedLinks(e, list);
        if (k == 0 && ramps)
            prependEntryRamp(e, list);
        if (!list.empty()) {
            list.front().w = 0.0f;
            list.back().w = 1.0f;
        }
        appendMerged(result, list);
    }
    return result;
}

} // namespace

std::vector<glm::vec4>
FBVH::getPocket3DPathVertexPartitionProcessing(std::vector<std::vector<glm::vec3>> pieces,
                                               bool singlePass, bool pairedLines)
{
    if (singlePass)
        return getPocket3DPathVertex(std::move(pieces), true);
    return layeredPartition(*this, pieces, nullptr, pairedLines);
}

std::vector<glm::vec4> FBVH::getPocket3DPathVertexPartitionProcessingResidualMaterials(
    std::vector<std::vector<glm::vec3>> pieces, std::vector<std::vector<glm::vec3>> stockPieces,
    bool singlePass, bool pairedLines)
{
    if (singlePass)
        return getPocket3DPathVertex(std::move(pieces), true);
    return layeredPartition(*this, pieces, &stockPieces, pairedLines);
}

} // namespace fbvh
