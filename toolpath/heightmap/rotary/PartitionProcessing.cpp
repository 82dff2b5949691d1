// Partition processing of the cylinder path: the recorded samples, layer
// by layer, put into the order the machine cuts them, with a link (lift to
// the safe height, turn the axis, come back down) wherever the straight
// move between two samples would cut into the model, change layer or jump
// too far, and cutting samples filling the harmless gaps. A link's descent
// is a rapid only as deep as it is proven clear of the stock still
// standing (RotaryLinkDescent.h); the rest of it is fed. The new lists are
// built apart and replace the engine's only when all went well.
#include "toolpath/heightmap/engine/Fbvh.h"

#include "toolpath/heightmap/rotary/RotaryCells.h"
#include "toolpath/heightmap/rotary/RotaryLinkDescent.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace fbvh {

namespace {

using rotary::ClearedRays;
using rotary::RayCell;
using rotary::rayCell;

// Depths within this of a proven one count as proven (map depths are
// floats).
constexpr float kProofSlack = 1e-3f;

int layerCount(const FBVH& e)
{
    return int(std::ceil(e.cylinderDiameter * 0.5 / double(e.stepDown)));
}

bool neighbours(const LocationIndex& a, const LocationIndex& b, int direction)
{
    if (a.layer != b.layer)
        return false;
    if (direction != 0)
        return a.column == b.column && std::abs(a.row - b.row) <= 1;
    return a.row == b.row && std::abs(a.column - b.column) <= 1;
}

// The five per-sample lists being rebuilt.
struct PathLists
{
    std::vector<glm::vec4> vertices;
    std::vector<int> flags;
    std::vector<unsigned> zFlags;
    std::vector<glm::vec3> rays;
    std::vector<double> speeds;

    void add(const glm::vec4& v, int flag, unsigned zFlag, const glm::vec3& ray, double speed)
    {
        vertices.push_back(v);
        flags.push_back(flag);
        zFlags.push_back(zFlag);
        rays.push_back(ray);
        speeds.push_back(speed);
    }
};

void copySample(const FBVH& e, PathLists& out, const LocationIndex& l)
{
    const auto i = std::size_t(l.vertexIndex);
    out.add(e.pathVertex.at(i), e.pathFlags.at(i), e.pathZFlags.at(i), e.rayPathVertex.at(i),
            e.speeds.at(i));
}

// Where the sample just copied put the tip on its cell's ray.
void recordStood(const FBVH& e, ClearedRays& cleared, const LocationIndex& l)
{
    if (l.column < 0 || l.row < 0)
        return;
    const RayCell cell = rayCell(e, l.column, l.row);
    const glm::vec3 tip(e.pathVertex.at(std::size_t(l.vertexIndex)));
    cleared.stood(l.column, l.row, glm::dot(tip - cell.start, cell.inward));
}

// The move from prev to cur cuts into the model where one of its samples
// lies more than 0.101 deeper than the compensated map allows there.
bool cutsIntoModel(const FBVH& e, const HeightMap<glm::vec3>& map,
                   const std::vector<glm::vec4>& samples)
{
    for (const glm::vec4& s : samples) {
        const int c = int(s.x);
        const int r = int(s.y);
        double m = 0.0;
        if (c >= 0 && r >= 0 && c < map.width && r < map.height)
            m = double(map.data[std::size_t(r) * std::size_t(map.width) + std::size_t(c)].z);
        if (e.capHeights)
            m = std::min(m, e.cylinderDiameter * 0.5 + double(e.heightCapMargin));
        if (double(s.z) > m + 0.101)
            return true;
    }
    return false;
}

float angleOf(const FBVH& e, const LocationIndex& l)
{
    return float(unsigned(e.pathFlags.at(std::size_t(l.vertexIndex))));
}

void validate(const FBVH& e, const std::vector<LocationIndex>& kept, int direction)
{
    if (!(e.stepDown > 0.0f))
        throw std::invalid_argument("The step down must be above 0.");
    if (!e.heightMap)
        throw std::invalid_argument("Partition processing needs a cylinder map.");
    if (direction == 0 && e.cylinderRays.empty() && !kept.empty())
        throw std::invalid_argument("Partition processing needs the cylinder map's rays.");
    for (const LocationIndex& l : kept)
        if (l.step < 1)
            throw std::invalid_argument("A sample's step must be at least 1.");
}

} // namespace

void FBVH::partitionProcessing(int direction, HeightMap<glm::vec3>& map)
{
    std::vector<LocationIndex> kept;
    for (const LocationIndex& l : locationIndexes)
        if (l.inside != 0)
            kept.push_back(l);
    validate(*this, kept, direction);

    for (LocationIndex& l : kept)
        (direction == 0 ? l.column : l.row) *= l.step;
    const int k = 2 * layerCount(*this);
    std::set<int> layers;
    for (const LocationIndex& l : kept)
        if (l.layer >= 1 && l.layer <= k)
            layers.insert(l.layer);
    std::vector<LocationIndex> ordered;
    LocationIndex last{0, 0, 0, 0, 1, 0};
    for (const int layer : layers) {
        std::vector<LocationIndex> part;
        for (const LocationIndex& l : kept)
            if (l.layer == layer)
                part.push_back(l);
        pathFinder(part, direction, layer == *layers.begin(), last);
        ordered.insert(ordered.end(), part.begin(), part.end());
    }
    for (LocationIndex& l : ordered)
        (direction == 0 ? l.column : l.row) /= l.step;

    PathLists out;
    ClearedRays cleared(heightMap->width, heightMap->height);
    const double reach = rotary::stockReach(*this);
    bool warned = false;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const LocationIndex& cur = ordered[i];
        if (i == 0 || neighbours(ordered[i - 1], cur, direction)) {
            copySample(*this, out, cur);
            recordStood(*this, cleared, cur);
            continue;
        }
        const LocationIndex& prev = ordered[i - 1];
        const double hc = partitionProcessingGetCurrentHeight(direction, map, cur);
        const double hp = partitionProcessingGetCurrentHeight(direction, map, prev);
        const int dc = cur.column - prev.column;
        const int dr = cur.row - prev.row;
        const auto n = int(float(std::sqrt(double(dc) * dc + double(dr) * dr)));
        const std::vector<glm::vec4> moves =
            samplePointsBetween3D(glm::vec4(float(prev.column), float(prev.row), float(hp), 0.0f),
                                  glm::vec4(float(cur.column), float(cur.row), float(hc), 0.0f), n);
        const bool overCut = cutsIntoModel(*this, map, moves);
        const int acrossLimit = direction != 0 ? cur.step : std::min(1, cur.step);
        const bool link = overCut || prev.layer != cur.layer || std::abs(dc) > acrossLimit ||
                          std::abs(dr) > cur.step;
        const std::vector<glm::vec4> angles =
            link || direction != 0
                ? samplePointsBetween3D(glm::vec4(angleOf(*this, prev), 0.0f, 0.0f, 0.0f),
                                        glm::vec4(angleOf(*this, cur), 0.0f, 0.0f, 0.0f), n)
                : std::vector<glm::vec4>();
        if (link) {
            if (!out.vertices.empty())
                out.vertices.back().w = 0.8f;
            // The lift reaches the safe height about the axis; a safe
            // height inside the stock would turn the axis in the material.
            const glm::vec3& from = rayPathVertex.at(std::size_t(prev.vertexIndex));
            const double fromRadius =
                double(std::hypot(from.y - cylinderOrigin.y, from.z - cylinderOrigin.z));
            double lift = double(safeHeight) - fromRadius;
            if (lift < 0.0) {
                if (!warned)
                    qWarning("Safe height lies inside the sampling cylinder; links start at the "
                             "cylinder instead.");
                warned = true;
                lift = 0.0;
            }
            // Nor may the traverse pass inside the stock's reach.
            if (std::isfinite(reach))
                lift = std::max(lift, reach - fromRadius);
            for (std::size_t j = 0; j < moves.size(); ++j) {
                int column = int(moves[j].x);
                const int row = int(moves[j].y);
                if (direction == 0 && map.width > 0)
                    column %= map.width;
                if (column < 0 || row < 0)
                    continue;
                const RayCell cell = rayCell(*this, column, row);
                const glm::vec3 p = cell.start - float(lift) * cell.inward;
                out.add(glm::vec4(p, 0.8f), int(angles[j].x), 0u, cell.start, 1.0);
            }
            // The turn is made up there too: a link between the two ends of
            // a turn (one cell, a whole turn apart) has no traverse, and its
            // descent would sweep the turn through the stock.
            const auto at0 = std::size_t(cur.vertexIndex);
            if (!out.vertices.empty() && out.flags.back() != pathFlags.at(at0)) {
                const RayCell above = rayCell(*this, cur.column, cur.row);
                out.add(glm::vec4(above.start - float(lift) * above.inward, 0.8f),
                        pathFlags.at(at0), 0u, above.start, 1.0);
            }
            LocationIndex above = cur;
            above.layer -= 1;
            const auto descentDepth =
                float(partitionProcessingGetCurrentHeight(direction, map, above));
            const RayCell target = rayCell(*this, cur.column, cur.row);
            const glm::vec3 descent = target.start + descentDepth * target.inward;
            const auto at = std::size_t(cur.vertexIndex);
            const float clear =
                rotary::provenClearDepth(*this, cleared, cur.column, cur.row, target.radius);
            if (clear < descentDepth - kProofSlack && !out.vertices.empty()) {
                // The rapid stops where the proof ends, the feed goes on.
                if (clear > -float(lift) + kProofSlack)
                    out.add(glm::vec4(target.start + clear * target.inward, 0.1f), pathFlags.at(at),
                            0u, target.start, speeds.at(at));
                else
                    out.vertices.back().w = 0.1f;
            }
            out.add(glm::vec4(descent, 0.1f), pathFlags.at(at), pathZFlags.at(at),
                    rayPathVertex.at(at), speeds.at(at));
            cleared.stood(cur.column, cur.row, descentDepth);
        } else if (direction != 0) {
            for (std::size_t j = 0; j < moves.size(); ++j) {
                const int column = int(moves[j].x);
                const int row = int(moves[j].y);
                if (column < 0 || row < 0)
                    continue;
                const RayCell cell = rayCell(*this, column, row);
                const glm::vec3 offset = moves[j].z * cell.inward;
                const bool pastAxis = double(glm::length(offset)) > cylinderDiameter / 2.0;
                out.add(glm::vec4(cell.start + offset, 0.1f), int(angles[j].x), pastAxis ? 1u : 0u,
                        cell.start, 1.0);
                cleared.stood(column, row, moves[j].z);
            }
        }
        copySample(*this, out, cur);
        recordStood(*this, cleared, cur);
    }

    pathVertex = std::move(out.vertices);
    pathFlags = std::move(out.flags);
    pathZFlags = std::move(out.zFlags);
    rayPathVertex = std::move(out.rays);
    speeds = std::move(out.speeds);
    locationIndexes = std::move(ordered);
}

double FBVH::partitionProcessingGetCurrentHeight(int direction, HeightMap<glm::vec3>& map,
                                                 LocationIndex location)
{
    const int n = layerCount(*this);
    const int layer = location.layer;
    const RayCell cell = rayCell(*this, location.column, location.row, direction == 0);
    int column = location.column;
    int row = location.row;
    if (direction == 0 && heightMap) {
        column = std::min(column, heightMap->width - 1);
        row = std::min(row, heightMap->height - 1);
    }
    const float v = safePathGetPixelInt(map, column, row, location.step, direction).z;
    const float d = cell.radius * float(layer) / float(n);
    float h;
    if (v > 10000.0f)
        h = layer >= n ? cell.radius : d;
    else if (v < 0.0f)
        h = v;
    else
        h = std::min(d, v);
    return double(h);
}

glm::vec3 FBVH::partitionProcessingGetVertex(int direction, HeightMap<glm::vec3>& map,
                                             LocationIndex location)
{
    const auto h = float(partitionProcessingGetCurrentHeight(direction, map, location));
    const RayCell cell = rayCell(*this, location.column, location.row);
    return cell.start + h * cell.inward;
}

bool FBVH::GetEmplaceBackDataByXY(int column, int row, int, double depth, HeightMap<glm::vec3>&,
                                  glm::vec3& position, double& speed, int& flag, unsigned& zFlag,
                                  glm::vec3& rayStart, double& factor)
{
    if (column < 0 || row < 0)
        return false;
    const RayCell cell = rayCell(*this, column, row);
    position = cell.start + float(depth) * cell.inward;
    rayStart = cell.start;
    if (double(glm::length(position - cell.start)) > cylinderDiameter * 0.5) {
        speed = 0.1;
        zFlag = 1;
    } else {
        speed = 0.8;
        zFlag = 0;
    }
    flag = int(cell.degrees * 1000.0f + float(angleBase) + 0.0f);
    factor = 1.0;
    return true;
}

} // namespace fbvh
