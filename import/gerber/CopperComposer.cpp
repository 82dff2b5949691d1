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
#include <vector>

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

// Rings that pile on one another (strokes far wider than their spacing)
// cover their common box many times over. One union of them all meets
// every crossing of every pair at once and grows with the square of their
// number; united in a balanced tree, each union meets two bodies of about
// one ring's size. Ordinary boards cover their box less than once.
constexpr double kPiledCover = 16.0;
constexpr std::size_t kPiledRings = 64;
constexpr std::size_t kLeafRings = 8;

bool piled(const Paths64& run)
{
    if (run.size() < kPiledRings)
        return false;
    double covered = 0.0;
    for (const Path64& ring : run) {
        if (Clipper2Lib::Area(ring) < 0.0)
            return false; // a hole must be united with its outline
        GridBox own;
        for (const Clipper2Lib::Point64& p : ring)
            own.add(p);
        covered += double(own.maxX - own.minX) * double(own.maxY - own.minY);
    }
    const GridBox all = boxOf(run);
    const double area = double(all.maxX - all.minX) * double(all.maxY - all.minY);
    return area > 0.0 && covered > kPiledCover * area;
}

Paths64 uniteNonZero(const Paths64& paths)
{
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(paths);
    Paths64 out;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, out);
    return out;
}

// The union of a pile of rings, a few at a time and then pairwise.
Paths64 unitePile(Paths64& run)
{
    std::vector<Paths64> bodies;
    for (std::size_t i = 0; i < run.size(); i += kLeafRings) {
        const std::size_t end = std::min(run.size(), i + kLeafRings);
        bodies.push_back(uniteNonZero(Paths64(std::make_move_iterator(run.begin() + long(i)),
                                              std::make_move_iterator(run.begin() + long(end)))));
    }
    run = Paths64();
    while (bodies.size() > 1) {
        std::vector<Paths64> next((bodies.size() + 1) / 2);
        const long pairs = long(bodies.size() / 2);
#pragma omp parallel for schedule(dynamic, 1) if (pairs > 1)
        for (long k = 0; k < pairs; ++k) {
            Paths64& both = bodies[std::size_t(2 * k)];
            Paths64& other = bodies[std::size_t(2 * k + 1)];
            both.insert(both.end(), std::make_move_iterator(other.begin()),
                        std::make_move_iterator(other.end()));
            other = Paths64();
            next[std::size_t(k)] = uniteNonZero(both);
            both = Paths64();
        }
        if (bodies.size() % 2 == 1)
            next.back() = std::move(bodies.back());
        bodies = std::move(next);
    }
    return bodies.empty() ? Paths64() : std::move(bodies.front());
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
        reached = piled(run) ? unitePile(run) : Utility::unionPaths64Tiled(run);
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
