// 3D pocket passes: sampled pieces (or a prepared 2D toolpath) become one
// pass at full depth or layers stepDown apart from startDepth down to
// depthLimit, each clamped from below at its level, then a final pass at
// depthLimit. Every pass ends with w = 1.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PassAppend.h"
#include "toolpath/heightmap/engine/PocketPasses.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace fbvh {

namespace {

// Samples higher than this above startDepth are left out of the layers.
constexpr float kAboveStartSlack = 0.001f;

using PocketPieces = std::vector<std::vector<glm::vec3>>;

glm::vec2 thinDirection(const glm::vec4& from, const glm::vec4& to)
{
    const float length = glm::length(to - from);
    return glm::vec2(to.x - from.x, to.y - from.y) / length;
}

void appendPocketPass(const FBVH& e, std::vector<glm::vec4>& out, std::vector<glm::vec4> pass,
                      bool firstEntry, float depth, float level)
{
    if (e.useRamping) {
        const std::vector<glm::vec4> ramp =
            e.addRampEntry(pass, firstEntry, e.rampingDistance, e.rampingAngle, e.rampingAngle2,
                           e.rampingZ, depth, level);
        pass.insert(pass.begin(), ramp.begin(), ramp.end());
    }
    out.insert(out.end(), pass.begin(), pass.end());
    if (!out.empty())
        out.back().w = 1.0f;
}

// The runs of a piece's samples that lie no higher than just above
// startDepth, raised to `floor`. A sample above it (a boss or a step that
// stands higher than the pass starts) ends the run: joining its neighbours
// straight would cut through what stands there.
std::vector<std::vector<glm::vec4>> clampedRuns(const std::vector<glm::vec3>& piece,
                                                float startDepth, float floor)
{
    std::vector<std::vector<glm::vec4>> runs(1);
    for (const glm::vec3& p : piece) {
        if (p.z - startDepth <= kAboveStartSlack)
            runs.back().emplace_back(p.x, p.y, std::max(floor, p.z), 0.0f);
        else if (!runs.back().empty())
            runs.emplace_back();
    }
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}

// The prepared toolpath cut into the pieces each rapid move opens, every
// point at depthLimit.
PocketPieces piecesOfVertexList(const std::vector<PathVertex>& input, float depthLimit)
{
    std::vector<PathVertex> v;
    v.reserve(input.size());
    for (const PathVertex& p : input) {
        if (!v.empty() && p.moveKind == PathVertex::kRapid &&
            v.back().moveKind == PathVertex::kRapid && v.back().x == p.x && v.back().y == p.y &&
            v.back().z == p.z)
            v.back() = p;
        else
            v.push_back(p);
    }
    PocketPieces pieces;
    if (v.size() < 2)
        return pieces;
    std::vector<glm::vec3> open;
    const auto sameAsLast = [&open](const PathVertex& p) {
        return !open.empty() && double(open.back().x) == p.x && double(open.back().y) == p.y;
    };
    const auto add = [&open, depthLimit](const PathVertex& p) {
        open.emplace_back(float(p.x), float(p.y), depthLimit);
    };
    for (std::size_t i = 1; i < v.size(); ++i) {
        const PathVertex& c = v[i - 1];
        const PathVertex& next = v[i];
        if (next.moveKind == PathVertex::kRapid) {
            if (!sameAsLast(c))
                add(c);
            continue;
        }
        if (c.moveKind == PathVertex::kRapid && !open.empty()) {
            pieces.push_back(std::move(open));
            open.clear();
        }
        add(c);
        if (i == v.size() - 1) {
            if (!sameAsLast(next))
                add(next);
            if (!open.empty()) {
                pieces.push_back(std::move(open));
                open.clear();
            }
        }
    }
    if (!open.empty())
        pieces.push_back(std::move(open));
    return pieces;
}

// The runs of each piece that lie under the stock's top: a sample standing
// on the top or above it cuts nothing, and the layers would spend their
// first pass there travelling over the part at feed.
PocketPieces underStockTop(PocketPieces pieces, float stockTop)
{
    if (!std::isfinite(stockTop))
        return pieces;
    PocketPieces runs;
    for (std::vector<glm::vec3>& piece : pieces) {
        std::vector<glm::vec3> run;
        for (const glm::vec3& p : piece) {
            if (p.z < stockTop - kAboveStartSlack) {
                run.push_back(p);
            } else if (!run.empty()) {
                runs.push_back(std::move(run));
                run.clear();
            }
        }
        if (!run.empty())
            runs.push_back(std::move(run));
    }
    return runs;
}

// The runs of a pass that the regions' own rings leave to it: samples
// inside the even-odd regions at or under `opening` go (the own rings clear
// there), those riding over the part higher stay.
std::vector<std::vector<glm::vec4>> runsLeftTo(const std::vector<glm::vec4>& pass,
                                               const std::vector<glm::polygon>& regions,
                                               float opening)
{
    if (regions.empty())
        return {pass};
    const auto inside = [&regions](const glm::vec4& p) {
        bool in = false;
        for (const glm::polygon& ring : regions) {
            const std::size_t n = ring.points.size();
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const glm::dvec2& a = ring.points[i];
                const glm::dvec2& b = ring.points[j];
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
        }
        return in;
    };
    std::vector<std::vector<glm::vec4>> runs(1);
    for (const glm::vec4& p : pass) {
        if (p.z > opening + kAboveStartSlack || !inside(p))
            runs.back().push_back(p);
        else if (!runs.back().empty())
            runs.emplace_back();
    }
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}

} // namespace

void requirePositiveStepDown(float stepDown)
{
    if (!(stepDown > 0.0f) || !std::isfinite(stepDown))
        throw std::invalid_argument("The step-down of a layered pass must be a positive number.");
}

std::vector<glm::vec4> thinPass(const std::vector<glm::vec4>& r, float tolerance)
{
    std::vector<glm::vec4> out;
    if (r.empty())
        return out;
    out.push_back(r.front());
    const std::size_t n = r.size();
    glm::vec2 direction(0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        const glm::vec2 d = thinDirection(r[i - 1], r[i]);
        const bool last = i == n - 1;
        if (i == 1) {
            if (std::fabs(r[1].z - out.back().z) > tolerance || n == 2)
                out.push_back(r[1]);
            direction = d;
        } else if (d.x == direction.x && d.y == direction.y) {
            if (std::fabs(r[i].z - out.back().z) > tolerance) {
                out.push_back(r[i - 1]);
                out.push_back(r[i]);
            } else if (last) {
                out.push_back(r[i]);
            }
        } else {
            out.push_back(r[i - 1]);
            if (std::fabs(r[i].z - r[i - 1].z) > tolerance || last)
                out.push_back(r[i]);
            direction = d;
        }
    }
    return out;
}

bool FBVH::getDepthCompareResult(std::vector<std::vector<glm::vec3>> pieces, float depth) const
{
    for (const std::vector<glm::vec3>& piece : pieces)
        for (const glm::vec3& p : piece)
            if (!(p.z > depth))
                return false;
    return true;
}

std::vector<glm::vec4> FBVH::getPocket3DPathVertex(std::vector<std::vector<glm::vec3>> pieces,
                                                   bool singlePass) const
{
    return getPocket3DPathVertex(std::move(pieces), singlePass, {});
}

std::vector<glm::vec4>
FBVH::getPocket3DPathVertex(std::vector<std::vector<glm::vec3>> pieces, bool singlePass,
                            const std::function<const LevelRings&(float, float)>& ownRings) const
{
    std::vector<glm::vec4> result;
    if (singlePass) {
        for (const std::vector<glm::vec3>& piece : pieces) {
            std::vector<glm::vec4> r;
            r.reserve(piece.size());
            for (const glm::vec3& p : piece)
                r.emplace_back(p.x, p.y, std::max(depthLimit, p.z), 0.0f);
            if (r.empty())
                continue;
            std::vector<glm::vec4> pass = thinPass(r, compareTolerance);
            const float level = pass.front().z;
            appendPocketPass(*this, result, std::move(pass), true, -depthLimit, level);
        }
        return result;
    }
    requirePositiveStepDown(stepDown);
    pieces = underStockTop(std::move(pieces), stockTop);
    // One level's passes, clamped at `floor`: the outline's rings except
    // where they go below `above` (the level over this one) inside what the
    // level opens of its own, then the rings of that.
    const auto cutLevel = [&](float floor, float above, bool firstEntry, float level) {
        static const LevelRings none;
        const LevelRings& own = ownRings ? ownRings(floor, above) : none;
        for (const std::vector<glm::vec3>& piece : pieces)
            for (const std::vector<glm::vec4>& r : clampedRuns(piece, startDepth, floor))
                for (const std::vector<glm::vec4>& kept : runsLeftTo(r, own.covered, above))
                    appendPocketPass(*this, result, thinPass(kept, compareTolerance), firstEntry,
                                     stepDown, level);
        for (const std::vector<glm::vec3>& piece : underStockTop(own.draped, stockTop))
            for (const std::vector<glm::vec4>& r : clampedRuns(piece, startDepth, floor))
                appendPocketPass(*this, result, thinPass(r, compareTolerance), firstEntry, stepDown,
                                 level);
    };
    const int layers = roughingLevelCount(startDepth - depthLimit, stepDown);
    bool first = true;
    int k = 0;
    for (; k < layers; ++k) {
        const float level = startDepth - float(k + 1) * stepDown;
        if (getDepthCompareResult(pieces, level)) {
            if (depthLimit > level)
                return result;
            break;
        }
        cutLevel(level, startDepth - float(k) * stepDown, k == 0, level);
        first = false;
    }
    // The last pass takes every floor under the last level down to the
    // depth limit.
    cutLevel(depthLimit, startDepth - float(k) * stepDown, first,
             startDepth - float(k + 1) * stepDown);
    return result;
}

std::vector<glm::vec4> FBVH::getPocket3DPathVertex(const std::vector<PathVertex>& vertices,
                                                   bool singlePass) const
{
    const PocketPieces pieces = piecesOfVertexList(vertices, depthLimit);
    std::vector<glm::vec4> result;
    if (singlePass) {
        for (const std::vector<glm::vec3>& piece : pieces) {
            std::vector<glm::vec4> r;
            for (const glm::vec3& p : piece)
                r.emplace_back(p.x, p.y, depthLimit, 0.0f);
            const float level = r.front().z;
            appendPocketPass(*this, result, std::move(r), true, -depthLimit, level);
        }
        return result;
    }
    requirePositiveStepDown(stepDown);
    const int layers = roughingLevelCount(startDepth - depthLimit, stepDown);
    bool first = true;
    int k = 0;
    for (; k < layers; ++k) {
        const float level = startDepth - float(k + 1) * stepDown;
        if (getDepthCompareResult(pieces, level)) {
            if (depthLimit > level)
                return result;
            break;
        }
        for (const std::vector<glm::vec3>& piece : pieces)
            for (std::vector<glm::vec4>& r : clampedRuns(piece, startDepth, level))
                appendPocketPass(*this, result, std::move(r), k == 0, stepDown, level);
        first = false;
    }
    const float level = startDepth - float(k + 1) * stepDown;
    for (const std::vector<glm::vec3>& piece : pieces)
        for (std::vector<glm::vec4>& r : clampedRuns(piece, startDepth, depthLimit))
            appendPocketPass(*this, result, std::move(r), first,
                             std::min(depthLimit - level, stepDown), depthLimit);
    return result;
}

} // namespace fbvh
