// Flat layers that clear the stock above the model top before the surface
// raster is roughed: over the whole raster area with the material
// boundary, else only inside the boundary polygon, its line spans joined
// into zigzags along the outline.
#include "toolpath/engine/PathHelper.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PassAppend.h"

namespace fbvh {
namespace {

// Keeps references to the arguments of getTopClearingPath, so an instance must not outlive that
// call. The zigzag flag and the output grow from layer to layer, which makes the order of the
// layer calls part of the result.
struct ClearingLayers
{
    ClearingLayers(const FBVH& e, const std::vector<float>& coords, const glm::AABB& box,
                   const glm::polygon& outline, int d)
        : engine(e), lineCoords(coords), surfaceBox(box), boundary(outline), direction(d)
    {
    }

    const FBVH& engine;
    const std::vector<float>& lineCoords;
    const glm::AABB& surfaceBox;
    const glm::polygon& boundary;
    int direction;
    bool reversed = false;                       // carried from layer to layer
    std::vector<std::vector<glm::dvec2>> joined; // inside paths, once
    std::vector<glm::vec4> out;

    // Cuts one line across the surface box for each coordinate: at constant x when direction is
    // non-zero, at constant y otherwise. It has to run before the first boundaryLayer, which reads
    // the joined paths and doesn't compute them.
    void joinInsideSpans()
    {
        std::vector<std::vector<glm::dvec2>> hits;
        std::vector<std::vector<int>> edges;
        for (float c : lineCoords) {
            glm::dvec2 from;
            glm::dvec2 to;
            if (direction != 0) {
                from = {double(c), double(surfaceBox.min.y)};
                to = {double(c), double(surfaceBox.max.y)};
            } else {
                from = {double(surfaceBox.min.x), double(c)};
                to = {double(surfaceBox.max.x), double(c)};
            }
            std::vector<glm::dvec2> lineHits;
            std::vector<int> lineEdges;
            PathHelper::getSegmentPolygonIntersectionsWithEdges(boundary, from, to, lineHits,
                                                                lineEdges);
            // A vertex the line only grazes is no crossing; an odd count is
            // left where the boundary reaches past the line's ends or the
            // line runs along an edge the boundary steps through: no spans.
            if (lineHits.empty() || lineHits.size() % 2 != 0)
                continue;
            // Both lists grow together, so index i in hits and in edges means the same line. A
            // skipped line is left out of both.
            hits.push_back(std::move(lineHits));
            edges.push_back(std::move(lineEdges));
        }
        // When no line yields spans, joined stays empty and a boundary layer consists of the
        // contour alone.
        if (!hits.empty())
            joined = engine.getIntersectionsPathes(boundary, hits, edges, direction);
    }

    void materialLayer(float z, bool first)
    {
        std::vector<glm::vec4> raster;
        const glm::AABB& b = surfaceBox;
        for (float c : lineCoords) {
            glm::vec4 lo;
            glm::vec4 hi;
            if (direction != 0) {
                lo = {c, b.min.y, z, 0.0f};
                hi = {c, b.max.y, z, 0.0f};
            } else {
                lo = {b.min.x, c, z, 0.0f};
                hi = {b.max.x, c, z, 0.0f};
            }
            // The flag is not reset between layers. With three lines the first layer runs forward,
            // backward, forward and leaves it set, so the next layer starts its first line at the
            // far end.
            if (reversed)
                std::swap(lo, hi);
            raster.push_back(lo);
            raster.push_back(hi);
            reversed = !reversed;
        }
        appendPassWithEntry(engine, out, raster, first, z);
        // The first corner is repeated as a fifth point to close the rectangle.
        const std::vector<glm::vec4> rectangle = {{b.min.x, b.min.y, z, 0.0f},
                                                  {b.max.x, b.min.y, z, 0.0f},
                                                  {b.max.x, b.max.y, z, 0.0f},
                                                  {b.min.x, b.max.y, z, 0.0f},
                                                  {b.min.x, b.min.y, z, 0.0f}};
        appendPassWithEntry(engine, out, rectangle, first, z);
    }

    // Stamps this z on XY paths that are the same in every layer, so the polygon is intersected
    // once however many layers follow. The outline itself is appended after the inside paths.
    void boundaryLayer(float z)
    {
        for (const std::vector<glm::dvec2>& path : joined) {
            std::vector<glm::vec4> pass;
            pass.reserve(path.size());
            for (const glm::dvec2& p : path)
                pass.emplace_back(float(p.x), float(p.y), z, 0.0f);
            appendPassWithEntry(engine, out, pass, false, z);
        }
        std::vector<glm::vec4> contour;
        contour.reserve(boundary.points.size());
        for (const glm::dvec2& p : boundary.points)
            contour.emplace_back(float(p.x), float(p.y), z, 0.0f);
        appendPassWithEntry(engine, out, contour, false, z);
    }

    void layer(float z, bool first)
    {
        // Must stay the same test as in getTopClearingPath, which fills joined for the boundary
        // case only.
        if (engine.boundType == 1)
            materialLayer(z, first);
        else
            boundaryLayer(z);
    }
};

} // namespace

std::vector<glm::vec4> FBVH::getTopClearingPath(const std::vector<float>& lineCoords,
                                                glm::AABB surfaceBox, glm::AABB stockBox,
                                                glm::polygon boundary, int direction) const
{
    ClearingLayers layers(*this, lineCoords, surfaceBox, boundary, direction);
    if (boundType != 1)
        layers.joinInsideSpans();
    const float stockTop = stockBox.max.z;
    const float modelTop = surfaceBox.max.z;
    const int count = roughingLevelCount(stockTop - modelTop, stepDown);
    // The first layer lies one step below the stock top, not on it.
    float z = stockTop - stepDown;
    for (int k = 0; k < count; ++k) {
        layers.layer(z, k == 0);
        z -= stepDown;
    }
    // After the loop z is one step below the last layer, so z + stepDown is that layer's height.
    // With stock top 10, step 2.5 and a count of 2, layers lie at 7.5 and 5 and z ends at 2.5; a
    // model top of 4 differs from 5 and gets its own layer.
    if (z + stepDown != modelTop)
        layers.layer(modelTop, false);
    // A member of a local object is not moved implicitly on return, so without the explicit move
    // the whole path would be copied.
    return std::move(layers.out);
}

} // namespace fbvh
