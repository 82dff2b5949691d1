// ShapeDataManager::outData: the last stage of the shape builder. Drill
// layers keep their hole outlines and stroke their slots, outline layers
// chain their board-edge segments, every other layer strokes its tracks and
// applies dark and clear objects in drawing order (CopperImage.h).

#include "geometry/ClipperHelper.h"
#include "import/gerber/CopperComposer.h"
#include "import/gerber/CopperImage.h"
#include "import/gerber/ShapeDataManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

namespace {

constexpr float kJoinDistance = 0.001f;
// Tracks this thin (0.15 in single precision) are stroked a hundred times
// larger, so the polygon grid does not round them away.
constexpr double kThinTrack = 0.15000000596046448;

bool passesFilter(const ShapeData& shape, int flashSelect)
{
    return flashSelect < 0 || shape.isFlash == (flashSelect != 0);
}

bool meets(const glm::vec3& a, const glm::vec3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy) <= kJoinDistance;
}

// The shapes' end points on a grid of the join distance, so that a chain
// end finds the shapes it may join without scanning them all.
class EndIndex
{
public:
    explicit EndIndex(const std::vector<ShapeData>& shapes)
    {
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            if (shapes[k].points.size() < 2)
                continue;
            add(shapes[k].points.front(), k);
            add(shapes[k].points.back(), k);
        }
    }

    // The lowest index not yet taken whose first or last vertex meets one
    // of the two chain ends, or npos.
    std::size_t lowestMeeting(const std::vector<ShapeData>& shapes, const std::vector<bool>& taken,
                              const glm::vec3& first, const glm::vec3& last) const
    {
        std::size_t best = std::numeric_limits<std::size_t>::max();
        for (const glm::vec3* end : {&first, &last}) {
            const std::int64_t cx = cell(end->x);
            const std::int64_t cy = cell(end->y);
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                for (std::int64_t dy = -1; dy <= 1; ++dy) {
                    const auto found = m_cells.find(key(cx + dx, cy + dy));
                    if (found == m_cells.end())
                        continue;
                    for (std::size_t k : found->second) {
                        if (k >= best || taken[k])
                            continue;
                        const ShapeData& s = shapes[k];
                        if (meets(s.points.front(), *end) || meets(s.points.back(), *end))
                            best = k;
                    }
                }
        }
        return best;
    }

private:
    static std::int64_t cell(float v)
    {
        const double c = std::floor(static_cast<double>(v) / kJoinDistance);
        // Far coordinates share the outermost cells; the distance test decides.
        return static_cast<std::int64_t>(std::fmax(-1e15, std::fmin(1e15, c)));
    }
    static std::uint64_t key(std::int64_t x, std::int64_t y)
    {
        return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
               static_cast<std::uint64_t>(y);
    }
    void add(const glm::vec3& p, std::size_t k)
    {
        std::vector<std::size_t>& list = m_cells[key(cell(p.x), cell(p.y))];
        if (list.empty() || list.back() != k)
            list.push_back(k);
    }

    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_cells;
};

std::vector<ShapeData> chainOutlines(const std::vector<ShapeData>& work)
{
    std::vector<ShapeData> chained;
    std::vector<bool> taken(work.size(), false);
    const EndIndex index(work);
    for (std::size_t start = 0; start < work.size(); ++start) {
        if (taken[start] || work[start].points.empty())
            continue;
        ShapeData chain = work[start];
        taken[start] = true;
        while (true) {
            std::vector<glm::vec3>& pts = chain.points;
            if (pts.size() < 2 || (pts.size() > 2 && meets(pts.front(), pts.back())))
                break;
            const std::size_t k = index.lowestMeeting(work, taken, pts.front(), pts.back());
            if (k >= work.size())
                break;
            const std::vector<glm::vec3>& add = work[k].points;
            taken[k] = true;
            if (meets(add.front(), pts.back())) {
                pts.insert(pts.end(), add.begin() + 1, add.end());
            } else if (meets(add.back(), pts.back())) {
                pts.insert(pts.end(), add.rbegin() + 1, add.rend());
            } else if (meets(add.back(), pts.front())) {
                pts.insert(pts.begin(), add.begin(), add.end() - 1);
            } else {
                pts.insert(pts.begin(), add.rbegin(), add.rend() - 1);
            }
        }
        chained.push_back(std::move(chain));
    }
    return chained;
}

ShapeData shapeLike(const ShapeData& source, const Utility::Ring& ring, double divisor)
{
    ShapeData shape;
    shape.isClear = source.isClear;
    shape.isFlash = source.isFlash;
    shape.isHole = source.isHole;
    shape.name = source.name;
    shape.radius = source.radius;
    shape.points.reserve(ring.size());
    for (const glm::dvec2& p : ring)
        shape.points.emplace_back(static_cast<float>(p.x / divisor),
                                  static_cast<float>(p.y / divisor), 0.0f);
    return shape;
}

// The stroke of a track piece 0.15 mm wide or less is drawn this much larger.
double strokeFactor(double width)
{
    return width <= kThinTrack ? 100.0 : 1.0;
}

// The stroke width (file units times the unit scale) of a shape: the second
// vertex's, or the only one's.
double strokeWidthOf(const ShapeData& shape, double unitScale)
{
    return static_cast<double>(shape.points[shape.points.size() > 1 ? 1 : 0].z) * unitScale;
}

// The artwork's copper: each shape is stroked and handed to the composer at
// once, so no stroked copy of the whole layer is held. Each outline goes
// through single precision on the way, as a ShapeData of it would.
std::vector<ShapeData> composeArtwork(const std::vector<ShapeData>& source, int flashSelect,
                                      double unitScale, const Utility::ClipperHelper& clipper)
{
    gerber::CopperComposer composer;
    // The narrowest feature bounds how far the united outline may be
    // simplified.
    double narrowest = std::numeric_limits<double>::infinity();
    Utility::Ring ring;
    const auto addRing = [&](const ShapeData& shape, double width) {
        if (width <= 0.0)
            width = gerber::ringWidth(ring);
        if (width > 0.0)
            narrowest = std::min(narrowest, width);
        composer.add(ring, shape.isClear, shape.isHole);
    };
    Utility::Ring path;
    for (const ShapeData& shape : source) {
        if (!passesFilter(shape, flashSelect) || shape.points.empty())
            continue;
        const double w = strokeWidthOf(shape, unitScale);
        ring.clear();
        if (w == 0.0) {
            for (const glm::vec3& p : shape.points)
                ring.emplace_back(p.x, p.y);
            addRing(shape, 0.0);
            continue;
        }
        const double f = strokeFactor(w);
        path.clear();
        for (const glm::vec3& p : shape.points)
            path.emplace_back(static_cast<double>(p.x) * f, static_cast<double>(p.y) * f);
        for (const Utility::Ring& contour : clipper.genContourSimple(path, w * f)) {
            if (contour.empty())
                continue;
            ring.clear();
            for (const glm::dvec2& p : contour)
                ring.emplace_back(static_cast<float>(p.x / f), static_cast<float>(p.y / f));
            addRing(shape, std::fabs(w));
        }
    }
    std::vector<ShapeData> result;
    const ShapeData plain;
    composer.finish(gerber::copperTolerance(narrowest), [&](const Utility::Ring& united) {
        if (!united.empty())
            result.push_back(shapeLike(plain, united, 1.0));
    });
    return result;
}

} // namespace

std::vector<ShapeData> ShapeDataManager::outData(bool drill, bool outline, int flashSelect)
{
    if (!current.points.empty()) {
        if (current.isFlash)
            flashShapes.push_back(current);
        shapes.push_back(std::move(current));
        current = ShapeData{};
        current.isClear = shapes.back().isClear;
        current.radius = shapes.back().radius;
    }
    const double unitScale = g ? g->unitScale : 1.0;
    auto clipper = std::make_shared<Utility::ClipperHelper>();

    std::vector<ShapeData> result;
    std::vector<ShapeData> work;
    if (drill) {
        for (const ShapeData& shape : shapes) {
            if (shape.points.empty() || !passesFilter(shape, flashSelect))
                continue;
            if (shape.points.front().z == 0.0f)
                result.push_back(shape);
            else
                work.push_back(shape);
        }
        if (work.empty())
            return result;
    } else {
        const std::vector<ShapeData>& source = flashSelect == 1 ? flashShapes : shapes;
        if (!outline)
            return composeArtwork(source, flashSelect, unitScale, *clipper);
        for (const ShapeData& shape : source)
            if (passesFilter(shape, flashSelect))
                work.push_back(shape);
    }
    if (outline)
        work = chainOutlines(work);

    std::vector<ShapeData> stroked;
    for (const ShapeData& shape : work) {
        if (shape.points.empty())
            continue;
        const double w = strokeWidthOf(shape, unitScale);
        if (w == 0.0) {
            stroked.push_back(shape);
            continue;
        }
        const double f = strokeFactor(w);
        Utility::Ring path;
        path.reserve(shape.points.size());
        for (const glm::vec3& p : shape.points)
            path.emplace_back(static_cast<double>(p.x) * f, static_cast<double>(p.y) * f);
        if (outline) {
            stroked.push_back(shapeLike(shape, path, f));
            continue;
        }
        for (const Utility::Ring& contour : clipper->genContourSimple(path, w * f))
            stroked.push_back(shapeLike(shape, contour, f));
    }

    result.insert(result.end(), stroked.begin(), stroked.end());
    return result;
}
