#include "import/gerber/CopperImage.h"

#include "geometry/ContourConversion.h"
#include "geometry/TiledUnion.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace gerber {

namespace {

using Clipper2Lib::Path64;
using Clipper2Lib::Paths64;

// A tenth of a per cent of a 0.1 mm track's area is lost at most: the
// tolerance is a thousandth of the narrowest feature.
constexpr double kToleranceFraction = 0.001;
constexpr double kMaxTolerance = 0.01;

// The grid the tiled union works on (ClipperD at precision 4).
double copperGridScale()
{
    return Clipper2Lib::ClipperDScale(4);
}

// The ring on the grid, positive for an object's outline, negative for a
// hole, so that a NonZero union leaves the hole open unless another object
// covers it.
Path64 orientedOnGrid(const ImageRing& object, double scale)
{
    Path64 path;
    path.reserve(object.ring.size());
    for (const glm::dvec2& p : object.ring)
        path.emplace_back(Clipper2Lib::RoundToInt64(p.x * scale),
                          Clipper2Lib::RoundToInt64(p.y * scale));
    const bool positive = Clipper2Lib::Area(path) >= 0.0;
    if (positive == object.hole)
        std::reverse(path.begin(), path.end());
    return path;
}

Paths64 eraseFrom(const Paths64& image, const Paths64& clearObjects)
{
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(image);
    clipper.AddClip(clearObjects);
    Paths64 rest;
    clipper.Execute(Clipper2Lib::ClipType::Difference, Clipper2Lib::FillRule::NonZero, rest);
    return rest;
}

struct GridBox
{
    int64_t minX = std::numeric_limits<int64_t>::max();
    int64_t minY = std::numeric_limits<int64_t>::max();
    int64_t maxX = std::numeric_limits<int64_t>::min();
    int64_t maxY = std::numeric_limits<int64_t>::min();

    void add(const Clipper2Lib::Point64& p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool meets(const GridBox& other) const
    {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

GridBox boxOf(const Paths64& paths)
{
    GridBox box;
    for (const Path64& path : paths)
        for (const Clipper2Lib::Point64& p : path)
            box.add(p);
    return box;
}

// Moves the rings of `image` whose box meets `box` out of it.
Paths64 takeReached(Paths64& image, const GridBox& box)
{
    Paths64 reached;
    Paths64 rest;
    for (Path64& ring : image) {
        GridBox own;
        for (const Clipper2Lib::Point64& p : ring)
            own.add(p);
        (own.meets(box) ? reached : rest).push_back(std::move(ring));
    }
    image = std::move(rest);
    return reached;
}

} // namespace

double copperTolerance(double narrowest)
{
    if (!(narrowest > 0.0) || !std::isfinite(narrowest))
        return kMaxTolerance;
    return std::min(kMaxTolerance, kToleranceFraction * narrowest);
}

double ringWidth(const Utility::Ring& ring)
{
    if (ring.size() < 3)
        return 0.0;
    double twiceArea = 0.0;
    double perimeter = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2& a = ring[k];
        const glm::dvec2& b = ring[(k + 1) % ring.size()];
        twiceArea += a.x * b.y - b.x * a.y;
        perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
    return perimeter > 0.0 ? std::fabs(twiceArea) / perimeter : 0.0;
}

Utility::RingList composeCopper(const std::vector<ImageRing>& objects, double tolerance)
{
    const double scale = copperGridScale();
    Paths64 image;
    std::size_t k = 0;
    while (k < objects.size()) {
        // One run of objects of the same polarity is applied at once: within
        // a run the order does not change the image.
        const bool clear = objects[k].clear;
        Paths64 run;
        for (; k < objects.size() && objects[k].clear == clear; ++k)
            if (objects[k].ring.size() >= 3)
                run.push_back(orientedOnGrid(objects[k], scale));
        if (run.empty() || (clear && image.empty()))
            continue;
        // Only the rings of the image the run reaches take part, so a layer
        // that changes polarity at every pad does not redo the whole board
        // each time. A hole left out stays inside its outline, which the
        // run cannot move past the hole's box.
        Paths64 reached = takeReached(image, boxOf(run));
        if (clear) {
            if (!reached.empty())
                reached = eraseFrom(reached, run);
        } else {
            // What the run reaches is one more body of the union: its holes
            // are negative rings inside its positive outlines.
            run.insert(run.end(), std::make_move_iterator(reached.begin()),
                       std::make_move_iterator(reached.end()));
            reached = Utility::unionPaths64Tiled(run);
        }
        image.insert(image.end(), std::make_move_iterator(reached.begin()),
                     std::make_move_iterator(reached.end()));
    }
    const Clipper2Lib::PathsD simplified =
        Clipper2Lib::SimplifyPaths(Clipper2Lib::ScalePathsD(image, scale), tolerance, true);
    Utility::RingList result;
    result.reserve(simplified.size());
    for (const Clipper2Lib::PathD& path : simplified)
        result.push_back(Utility::contour::toRing(path, true));
    return result;
}

} // namespace gerber
