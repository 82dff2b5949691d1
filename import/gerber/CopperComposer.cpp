#include "import/gerber/CopperComposer.h"

#include "geometry/ContourConversion.h"
#include "geometry/TiledUnion.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace gerber {

namespace {

using Clipper2Lib::Path64;
using Clipper2Lib::Paths64;

// The ring on the grid, positive for an object's outline, negative for a
// hole, so that a NonZero union leaves the hole open unless another object
// covers it.
Path64 orientedOnGrid(const Utility::Ring& ring, bool hole, double scale)
{
    Path64 path;
    path.reserve(ring.size());
    for (const glm::dvec2& p : ring)
        path.emplace_back(Clipper2Lib::RoundToInt64(p.x * scale),
                          Clipper2Lib::RoundToInt64(p.y * scale));
    const bool positive = Clipper2Lib::Area(path) >= 0.0;
    if (positive == hole)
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

// The grid the tiled union works on (ClipperD at precision 4).
CopperComposer::CopperComposer() : m_scale(Clipper2Lib::ClipperDScale(4))
{
}

void CopperComposer::add(const Utility::Ring& ring, bool clear, bool hole)
{
    // Within a run of one polarity the order does not change the image, so
    // a run is applied at once when the polarity changes.
    if (m_running && clear != m_runClear)
        applyRun();
    m_running = true;
    m_runClear = clear;
    if (ring.size() >= 3)
        m_run.push_back(orientedOnGrid(ring, hole, m_scale));
}

void CopperComposer::applyRun()
{
    Paths64 run = std::move(m_run);
    m_run = Paths64();
    m_running = false;
    if (run.empty() || (m_runClear && m_image.empty()))
        return;
    // Only the rings of the image the run reaches take part, so a layer
    // that changes polarity at every pad does not redo the whole board
    // each time. A hole left out stays inside its outline, which the run
    // cannot move past the hole's box.
    Paths64 reached = takeReached(m_image, boxOf(run));
    if (m_runClear) {
        if (!reached.empty())
            reached = eraseFrom(reached, run);
    } else {
        // What the run reaches is one more body of the union: its holes are
        // negative rings inside its positive outlines.
        run.insert(run.end(), std::make_move_iterator(reached.begin()),
                   std::make_move_iterator(reached.end()));
        reached = Paths64();
        reached = Utility::unionPaths64Tiled(run);
    }
    run = Paths64();
    m_image.insert(m_image.end(), std::make_move_iterator(reached.begin()),
                   std::make_move_iterator(reached.end()));
}

void CopperComposer::finish(double tolerance, const std::function<void(const Utility::Ring&)>& take)
{
    if (m_running)
        applyRun();
    Paths64 image = std::move(m_image);
    m_image = Paths64();
    // Each ring is simplified on its own, so the image is let go ring by ring.
    for (Path64& path : image) {
        const Clipper2Lib::PathD scaled = Clipper2Lib::ScalePathD(path, m_scale);
        path = Path64();
        take(Utility::contour::toRing(Clipper2Lib::SimplifyPath(scaled, tolerance, true), true));
    }
}

Utility::RingList CopperComposer::finish(double tolerance)
{
    Utility::RingList result;
    finish(tolerance, [&](const Utility::Ring& ring) { result.push_back(ring); });
    return result;
}

} // namespace gerber
