// Relief passes inside a boundary polygon: the raster lines of the filtered
// map are cut at the boundary, each inside piece follows the cutter-offset
// surface, the pieces are linked along the boundary into passes, and the
// passes are cut once (finishing) or level by level (roughing).
#include "toolpath/engine/PathHelper.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PassAppend.h"

#include <cmath>

namespace fbvh {
namespace {

// Heights within this of the last recorded change add no vertex.
constexpr float kFlatStep = 0.01f;

struct LinePieces
{
    std::vector<std::vector<glm::dvec2>> hits;
    std::vector<std::vector<int>> edges;
    std::map<int, std::vector<std::vector<glm::vec3>>> pieces;
};

// The piece of one line between an entry and an exit crossing, walking the
// cells in increasing order. A piece the cells end before is empty; it
// keeps its place so that later pieces stay paired with their crossings.
std::vector<glm::vec3> pieceBetween(const std::vector<glm::vec3>& cells, bool columnLine,
                                    const glm::dvec2& entry, const glm::dvec2& exit)
{
    const auto along = [columnLine](const glm::vec3& c) {
        return columnLine ? double(c.y) : double(c.x);
    };
    const double entryAt = columnLine ? entry.y : entry.x;
    const double exitAt = columnLine ? exit.y : exit.x;
    std::vector<glm::vec3> piece;
    bool open = false;
    float reference = 0.0f;
    const glm::vec3* previous = nullptr;
    for (const glm::vec3& cell : cells) {
        const double c = along(cell);
        if (!open && c < entryAt)
            continue;
        if (c >= exitAt) {
            piece.push_back(c == exitAt ? cell : glm::vec3(float(exit.x), float(exit.y), cell.z));
            return piece;
        }
        if (!open) {
            piece.push_back(c == entryAt ? cell
                                         : glm::vec3(float(entry.x), float(entry.y), cell.z));
            reference = cell.z;
            open = true;
        } else if (std::fabs(cell.z - reference) > kFlatStep) {
            piece.push_back(*previous);
            piece.push_back(cell);
            reference = cell.z;
        }
        previous = &cell;
    }
    return {};
}

LinePieces scanLines(const FBVH& engine, const HeightMap<glm::vec3>& map,
                     const glm::polygon& boundary, int direction)
{
    LinePieces lines;
    const bool columnLine = direction != 0;
    const int lineCount = columnLine ? map.width : map.height;
    const int cellCount = columnLine ? map.height : map.width;
    if (cellCount <= 0)
        return lines;
    std::vector<glm::vec3> cells(std::size_t(cellCount), glm::vec3(0.0f));
    for (int l : rasterLineIndices(engine.stepOver, engine.cellSize, lineCount)) {
        for (int k = 0; k < cellCount; ++k) {
            const int column = columnLine ? l : k;
            const int row = columnLine ? k : l;
            cells[std::size_t(k)] =
                map.data.at(std::size_t(row) * std::size_t(map.width) + std::size_t(column));
        }
        const glm::dvec2 from(cells.front().x, cells.front().y);
        const glm::dvec2 to(cells.back().x, cells.back().y);
        std::vector<glm::dvec2> hits;
        std::vector<int> edges;
        PathHelper::getSegmentPolygonIntersectionsWithEdges(boundary, from, to, hits, edges);
        if (hits.empty() || hits.size() % 2 != 0)
            continue;
        std::vector<std::vector<glm::vec3>> pieces;
        for (std::size_t k = 0; k + 1 < hits.size(); k += 2)
            pieces.push_back(pieceBetween(cells, columnLine, hits[k], hits[k + 1]));
        lines.hits.push_back(std::move(hits));
        lines.edges.push_back(std::move(edges));
        lines.pieces[int(lines.hits.size())] = std::move(pieces);
    }
    return lines;
}

// A clipped level pass without the flat stretches along one raster line:
// a vertex stays where the pass leaves the line or the height changes.
std::vector<glm::vec4> simplifyLevelPass(const std::vector<glm::vec4>& p, int direction)
{
    std::vector<glm::vec4> pass;
    if (p.empty())
        return pass;
    pass.push_back(p[0]);
    float reference = p[0].z;
    const std::size_t m = p.size();
    for (std::size_t i = 1; i < m; ++i) {
        const float d = std::fabs(reference - p[i].z);
        bool keep = d > kFlatStep;
        if (!keep && i == m - 1) {
            pass.push_back(p[i]);
            continue;
        }
        if (!keep) {
            const glm::vec4& last = pass.back();
            keep = direction == 0 ? last.y != p[i].y : direction == 1 ? last.x != p[i].x : true;
        }
        if (keep) {
            pass.push_back(p[i - 1]);
            pass.push_back(p[i]);
            reference = p[i].z;
        }
    }
    return pass;
}

std::vector<glm::vec4> boundaryAt(const glm::polygon& boundary, float z)
{
    std::vector<glm::vec4> contour;
    contour.reserve(boundary.points.size());
    for (const glm::dvec2& p : boundary.points)
        contour.emplace_back(float(p.x), float(p.y), z, 0.0f);
    return contour;
}

} // namespace

std::vector<glm::vec4> FBVH::getLowContourPath(HeightMap<glm::vec3>& filtered,
                                               glm::polygon boundary, int direction,
                                               bool finishing) const
{
    std::vector<glm::vec4> result;
    LinePieces lines = scanLines(*this, filtered, boundary, direction);
    if (lines.hits.empty())
        return result; // no line inside: no passes at heights of nothing
    const std::vector<std::vector<glm::vec3>> paths =
        getIntersectionsPathes(boundary, lines.hits, lines.edges, lines.pieces, direction);
    glm::AABB box;
    for (const auto& path : paths)
        for (const glm::vec3& p : path)
            box.extend(p);
    if (box.isEmpty())
        return result;

    if (finishing) {
        for (const auto& path : paths) {
            std::vector<glm::vec4> pass;
            pass.reserve(path.size());
            for (const glm::vec3& p : path)
                pass.emplace_back(p, 0.0f);
            appendPassWithEntry(*this, result, pass, false, box.min.z);
        }
        if (addBoundaryContour) {
            const std::vector<glm::vec4> contour = boundaryAt(boundary, box.min.z);
            result.insert(result.end(), contour.begin(), contour.end());
            if (!result.empty())
                result.back().w = 1.0f;
        }
        return result;
    }

    const auto level = [&](float z) {
        for (const auto& path : paths) {
            std::vector<glm::vec4> clipped;
            const std::size_t n = path.size();
            for (std::size_t j = 0; j < n; ++j)
                clampSegmentToLevel(path[j], path[(j + 1) % n], clipped, z);
            appendPassWithEntry(*this, result, simplifyLevelPass(clipped, direction), false, z);
        }
        if (addBoundaryContour)
            appendPassWithEntry(*this, result, boundaryAt(boundary, z), false, z);
    };
    const float range = box.max.z - box.min.z;
    const int levels = roughingLevelCount(range, stepDown);
    float z = box.max.z - stepDown;
    for (int k = 0; k < levels; ++k) {
        level(z);
        z -= stepDown;
    }
    if (range - float(levels) * stepDown != 0.0f)
        level(box.min.z);
    return result;
}

} // namespace fbvh
