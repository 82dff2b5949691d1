#include "CopperImage.h"

#include "ContourConversion.h"
#include "TiledUnion.h"
#include "clipper2/Clipper2Engine.h"
#include "clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>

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
        if (clear) {
            if (!image.empty())
                image = eraseFrom(image, run);
            continue;
        }
        // The image so far is one more body of the union: its holes are
        // negative rings inside its positive outlines.
        run.insert(run.end(), std::make_move_iterator(image.begin()),
                   std::make_move_iterator(image.end()));
        image = Utility::unionPaths64Tiled(run);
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
