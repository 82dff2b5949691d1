// The helper's scene side (surface map, tool-tip path, preview mesh) and
// its layered pass points.
#include "scene/services/BVHHelper.h"

#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include "render/core/GCodeMaterial.h"

#include <glm/matrix.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace BVH {

namespace {

// The values min, min + step, ... (each by adding the step in float) up to
// max; 0 when min exceeds max. Throws when the count passes `limit`.
std::vector<float> walk(float min, float max, float step, long long limit)
{
    // Repeated float addition sets both the values and their number: 0 to 2.5 by 1 gives 0, 1 and
    // 2, and max itself appears only when a step lands on it.
    std::vector<float> values;
    for (float v = min; v <= max; v += step) {
        // The second test catches a step too small to change v at its magnitude. The addition then
        // returns the same float, v never reaches max, and without the test the loop would fill
        // memory up to the limit with one value.
        if (static_cast<long long>(values.size()) >= limit ||
            (!values.empty() && v == values.back()))
            throw std::length_error("tool-tip preview: the region has too many cells");
        values.push_back(v);
    }
    return values;
}

glm::AABB gridBox(Scene& scene)
{
    Mesh* grid = scene.getMeshByName("grid");
    return grid ? grid->getWorldBounds() : glm::AABB();
}

// The number of levels between two heights, refused when the step is not
// positive or the count would be beyond any real job.
int levelCount(float from, float to, float step)
{
    // Dividing in double keeps a zero step from slipping through: it yields infinity or NaN, which
    // isfinite rejects. Writing the step test as !(step > 0) also refuses a NaN step. A negative
    // count passes, and the callers' loops then run zero times.
    const double count = (double(from) - double(to)) / double(step);
    if (!(step > 0.0f) || !std::isfinite(count) || count > double(BVHHelper::kMaxCells))
        throw std::invalid_argument("pass levels: the layer step does not fit the heights");
    // The cast drops a partial last step, so 10 down to 7.5 by 1 gives 2 levels, at 9 and 8.
    return static_cast<int>(static_cast<float>(from - to) / step);
}

} // namespace

// Needs the hierarchy from LoadMeshes for the rays and the footprint from genKnifeHeightMap. Both
// early returns come before the old preview is removed, so a call that can't run leaves it in the
// scene.
std::vector<std::string> BVHHelper::genToScene(int mode)
{
    if (!knifeMap) {
        std::cout << "knife heightmap is not ready" << std::endl;
        return {};
    }
    SceneView* view = SceneView::current();
    Scene* scene = view ? view->mainScene : nullptr;
    if (!scene) {
        std::cout << "tool-tip preview: no scene" << std::endl;
        return {};
    }

    // The selection widened by half the tool, within the stock box.
    glm::AABB region = scene->getSelectedBox();
    // Widening comes before the clip, so the half-tool margin can't reach past the stock. With a
    // 10 wide tool, a selection from x 20 to 40 grows to 15 to 45, and a stock starting at 18 cuts
    // it to 18 to 45.
    if (!region.isEmpty()) {
        region.min.x -= toolDiameter * 0.5f;
        region.min.y -= toolDiameter * 0.5f;
        region.max.x += toolDiameter * 0.5f;
        region.max.y += toolDiameter * 0.5f;
    }
    const glm::AABB stock = gridBox(*scene);
    region = region.overlappedBox(stock);

    for (const std::string& uuid : meshUuids)
        if (Mesh* old = scene->getMeshById(uuid)) {
            // The mesh leaves the scene before it is deleted, so the scene isn't left holding a
            // dangling pointer. Looking it up by uuid skips a preview that is already gone.
            scene->remove(old);
            delete old;
        }
    meshUuids.clear();

    // Rays start above the stock and run straight down, so a hit at distance t lies at top - t.
    // With a stock top of 20 and an offset of 250, top is 270 and a hit at t = 255 gives a height
    // of 15.
    const float top = stock.max.z + rayStartOffset;
    std::vector<float> xs, ys;
    if (!region.isEmpty()) {
        xs = walk(region.min.x, region.max.x, cellStep, kMaxCells);
        ys = walk(region.min.y, region.max.y, cellStep, kMaxCells);
        // Each factor is at most 2^24, so the product fits in long long. The test has to precede
        // the casts to int and the allocation of the map.
        if (static_cast<long long>(xs.size()) * static_cast<long long>(ys.size()) > kMaxCells)
            throw std::length_error("tool-tip preview: the region has too many cells");
    }
    const int columns = static_cast<int>(xs.size());
    const int rows = static_cast<int>(ys.size());
    // An empty region gives a 0 x 0 map here, and the loops below then do nothing.
    surfaceMap = std::make_unique<HeightGrid<glm::vec3>>(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The start value is the farthest distance intersect accepts. It must be reset for
            // each cell, since a hit overwrites it. A ray that misses takes the floor of the
            // region instead.
            float t = 1e30f;
            const bool hit =
                intersect({xs[std::size_t(c)], ys[std::size_t(r)], top}, {0, 0, -1}, t);
            surfaceMap->at(c, r) = {xs[std::size_t(c)], ys[std::size_t(r)],
                                    hit ? top - t : region.min.z};
        }

    // The height of the tool tip over every cell.
    std::vector<glm::vec3> points;
    std::vector<bool> rowEnds;
    if (mode == 0) {
        const HeightGrid<float>& knife = *knifeMap;
        for (int s = 0; s < rows; ++s)
            for (int v = 0; v < columns; ++v) {
                // The tip must clear the highest spot under the whole footprint, so the largest
                // sum of knife and surface height wins. With knife cells of 0 over surface heights
                // 3, 7 and 5 the tip stands at 7.
                float best = -1e30f;
                for (int kr = 0; kr < knife.height; ++kr)
                    for (int kc = 0; kc < knife.width; ++kc) {
                        const float k = knife.at(kc, kr);
                        if (k < 0.0f)
                            continue;
                        // The footprint is centred on the cell: a width of 5 at v = 10 covers
                        // columns 8 to 12. Knife indices are used unscaled as surface cell
                        // offsets, so both maps must be made with the same cellStep.
                        const int c = v - knife.width / 2 + kc;
                        const int r = s - knife.height / 2 + kr;
                        if (c >= 0 && c < columns && r >= 0 && r < rows)
                            best = std::max(best, k + surfaceMap->at(c, r).z);
                    }
                const glm::vec3& cell = surfaceMap->at(v, s);
                points.emplace_back(cell.x, cell.y, best);
                rowEnds.push_back(v == columns - 1);
            }
    }

    std::vector<glm::vec3> positions, colours;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Segment i joins point i to the next one. After the last column that is the jump back to
        // the first column of the next row, drawn in a darker grey than the path itself.
        const float g = rowEnds[i] ? 135.0f / 255.0f : 220.0f / 255.0f;
        positions.push_back(points[i]);
        positions.push_back(points[i + 1]);
        colours.emplace_back(g, g, g);
        colours.emplace_back(g, g, g);
    }

    // An empty path still gives a (segment-less) preview.
    auto* geometry =
        positions.empty() ? new GCodeGeometry() : new GCodeGeometry(positions, colours);
    geometry->updateVBO();
    auto* preview = new Mesh(geometry, new GCodeMaterial(), MeshType::Toolpath);
    preview->name = "gcode_polyline";
    if (AxisNodeMesh* frame = scene->getCoordinateById(scene->currentCoordinateId)) {
        // The points are in world coordinates. The inverse of the frame's matrix cancels what the
        // frame adds as parent, so the path stays over the part.
        preview->setTransform(glm::inverse(frame->worldMatrix) * preview->worldMatrix, true);
        frame->add(preview);
    } else {
        scene->add(preview);
    }
    meshUuids.push_back(preview->uuid);
    return meshUuids;
}

std::vector<glm::vec4> BVHHelper::getLowerbound(const std::vector<glm::vec3>& points)
{
    std::vector<glm::vec4> out;
    if (points.empty())
        return out;
    float topZ = points.front().z, bottomZ = points.front().z;
    for (const glm::vec3& p : points) {
        topZ = std::max(topZ, p.z);
        bottomZ = std::min(bottomZ, p.z);
    }
    const int levels = levelCount(topZ, bottomZ, layerStep);
    float level = topZ;
    for (int n = 0; n < levels; ++n) {
        // Lowering comes first, so the first pass already lies one step below the highest point.
        level -= layerStep;
        // Each segment writes its start point, raised to the level where the surface lies deeper,
        // plus a crossing point where it passes through the level.
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            const glm::vec3& a = points[k];
            const glm::vec3& b = points[k + 1];
            const float za = a.z, zb = b.z;
            if (za >= level && zb >= level) {
                out.emplace_back(a.x, a.y, za, 0.0f);
            } else if (za < level && zb < level) {
                out.emplace_back(a.x, a.y, level, 0.0f);
            } else if (za != level && zb != level) {
                // The ends lie strictly on opposite sides of the level here, so the divisor can't
                // be zero. From z 2 to z 6 at level 5, s is 0.75: the start is written at height 5
                // and the crossing three quarters along.
                const float s = (level - za) / (zb - za);
                out.emplace_back(a.x, a.y, za >= level ? za : level, 0.0f);
                out.emplace_back(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), za + s * (zb - za),
                                 0.0f);
            } else {
                out.emplace_back(a.x, a.y, za, 0.0f);
            }
        }
        // A single input point forms no segment, so out can still be empty here.
        if (!out.empty())
            out.back().w = 1.0f;
    }
    return out;
}

std::vector<glm::vec4> BVHHelper::getTopbound(const std::vector<float>& ys, glm::AABB part,
                                              glm::AABB stock)
{
    std::vector<glm::vec4> out;
    const int levels = levelCount(stock.max.z, part.max.z, layerStep);
    float level = stock.max.z;
    // With a stock top of 12, a part top of 10 and a step of 1 the levels are 11 and 10. A stock
    // no higher than the part gives none.
    for (int n = 0; n < levels; ++n) {
        level -= layerStep;
        for (std::size_t j = 0; j < ys.size(); ++j) {
            const glm::vec4 low(part.min.x, ys[j], level, 0.0f);
            const glm::vec4 high(part.max.x, ys[j], level, 0.0f);
            // Odd lines run backwards, so the link between two lines moves in y alone. For ys 0
            // and 5 the order is (min, 0), (max, 0), (max, 5), (min, 5).
            out.push_back(j % 2 == 0 ? low : high);
            out.push_back(j % 2 == 0 ? high : low);
        }
        if (!out.empty())
            out.back().w = 1.0f;
    }
    return out;
}

} // namespace BVH
