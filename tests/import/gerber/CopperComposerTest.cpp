// The copper built one object at a time covers the region that applying
// each object in turn to the image gives, on a table of small layers: dark
// and clear runs, holes, rings too small to draw, and a field large enough
// for the union to work tile by tile.

#include "import/gerber/CopperComposer.h"
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Clipper2Lib::Path64;
using Clipper2Lib::Paths64;

struct Object
{
    Utility::Ring ring;
    bool clear = false;
    bool hole = false;
};

Utility::Ring box(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Clockwise when `clockwise`, so both orientations come in.
Utility::Ring disc(double cx, double cy, double r, int n, bool clockwise = false)
{
    Utility::Ring ring;
    for (int k = 0; k < n; ++k) {
        const double a = (clockwise ? -1.0 : 1.0) * Math::kTwoPi * k / n;
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

Object dark(Utility::Ring ring)
{
    return {std::move(ring), false, false};
}
Object clear(Utility::Ring ring)
{
    return {std::move(ring), true, false};
}
Object holeIn(Utility::Ring ring, bool clearObject = false)
{
    return {std::move(ring), clearObject, true};
}

// Millimetres on the composer's grid (a ten-thousandth of a millimetre).
constexpr double kGrid = 10000.0;

Path64 onGrid(const Utility::Ring& ring)
{
    Path64 path;
    for (const glm::dvec2& p : ring)
        path.emplace_back(std::llround(p.x * kGrid), std::llround(p.y * kGrid));
    return path;
}

Path64 positive(Path64 path)
{
    if (Clipper2Lib::Area(path) < 0.0)
        std::reverse(path.begin(), path.end());
    return path;
}

Paths64 boolean(Clipper2Lib::ClipType type, const Paths64& subject, const Paths64& clip)
{
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(subject);
    clipper.AddClip(clip);
    Paths64 out;
    clipper.Execute(type, Clipper2Lib::FillRule::NonZero, out);
    return out;
}

// Each object (its outline less the holes after it) added to or erased
// from the image in drawing order, one at a time.
Paths64 oneByOne(const std::vector<Object>& objects)
{
    Paths64 image;
    for (std::size_t k = 0; k < objects.size();) {
        const Object& object = objects[k++];
        Paths64 holes;
        for (; k < objects.size() && objects[k].hole; ++k)
            if (objects[k].ring.size() >= 3)
                holes.push_back(positive(onGrid(objects[k].ring)));
        if (object.ring.size() < 3 || object.hole)
            continue;
        const Paths64 body =
            boolean(Clipper2Lib::ClipType::Difference, {positive(onGrid(object.ring))}, holes);
        image =
            boolean(object.clear ? Clipper2Lib::ClipType::Difference : Clipper2Lib::ClipType::Union,
                    image, body);
    }
    return image;
}

double area(const Paths64& paths)
{
    double total = 0.0;
    for (const Path64& path : paths)
        total += Clipper2Lib::Area(path);
    return total / (kGrid * kGrid);
}

struct Layer
{
    std::string what;
    std::vector<Object> objects;
};

std::vector<Layer> layers()
{
    std::vector<Layer> table;
    table.push_back({"overlapping dark boxes", {dark(box(0, 0, 4, 4)), dark(box(2, 2, 6, 6))}});
    table.push_back({"dark, clear inside it, dark inside that",
                     {dark(box(0, 0, 10, 10)), clear(box(2, 2, 8, 8)), dark(box(4, 4, 6, 6))}});
    table.push_back(
        {"clear before anything dark", {clear(box(0, 0, 5, 5)), dark(box(1, 1, 2, 2))}});
    table.push_back(
        {"a pad with a hole, half of the hole covered by the next pad",
         {dark(disc(0, 0, 2, 48)), holeIn(disc(0, 0, 1, 32, true)), dark(box(0, -0.5, 3, 0.5))}});
    table.push_back(
        {"a clear pad with a hole over copper",
         {dark(box(-3, -3, 3, 3)), clear(disc(0, 0, 2, 40)), holeIn(disc(0, 0, 1, 24), true)}});
    {
        // A ring too small to draw still ends the run of the other polarity.
        Layer layer{"a two-point clear object between two dark runs", {}};
        layer.objects = {dark(box(0, 0, 4, 4)), clear({{1, 1}, {3, 3}}), dark(box(2, 2, 6, 6)),
                         clear(box(3, 3, 5, 5))};
        table.push_back(layer);
    }
    {
        Layer layer{"polarity changing at every pad", {}};
        for (int k = 0; k < 30; ++k) {
            layer.objects.push_back(dark(disc(k * 0.7, 0, 0.5, 24)));
            layer.objects.push_back(clear(disc(k * 0.7, 0, 0.2, 16, k % 2 == 0)));
        }
        table.push_back(layer);
    }
    {
        // Over twenty thousand vertices: united tile by tile.
        Layer layer{"a field of crossing discs and a clear band", {}};
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 20; ++column)
                layer.objects.push_back(dark(
                    disc(column * 1.5, row * 1.5 + 0.3 * (column % 3), 1.0, 64, row % 2 == 1)));
        layer.objects.push_back(clear(box(-2, 10, 32, 12)));
        layer.objects.push_back(dark(box(5, 10.5, 6, 11.5)));
        table.push_back(layer);
    }
    return table;
}

TEST(CopperComposer, CoversTheRegionOfEachObjectAppliedInTurn)
{
    for (const Layer& layer : layers()) {
        SCOPED_TRACE(layer.what);
        gerber::CopperComposer composer;
        std::size_t vertices = 0;
        for (const Object& object : layer.objects) {
            composer.add(object.ring, object.clear, object.hole);
            vertices += object.ring.size();
        }
        // No simplification: the region is compared as the union leaves it.
        Paths64 composed;
        for (const Utility::Ring& ring : composer.finish(0.0))
            composed.push_back(onGrid(ring));
        const Paths64 expected = oneByOne(layer.objects);
        ASSERT_GT(area(expected), 0.0);
        const Paths64 apart = boolean(Clipper2Lib::ClipType::Xor, composed, expected);
        // Rounding onto the grid moves an edge by less than a grid unit.
        EXPECT_LT(std::fabs(area(apart)), 1e-4 * area(expected)) << vertices << " vertices";
        EXPECT_NEAR(area(composed), area(expected), 1e-4 * area(expected));
    }
}

TEST(CopperComposer, FinishingEmptiesIt)
{
    gerber::CopperComposer composer;
    composer.add(box(0, 0, 1, 1), false, false);
    EXPECT_EQ(composer.finish(0.0).size(), 1u);
    EXPECT_TRUE(composer.finish(0.0).empty());
    composer.add(box(0, 0, 1, 1), true, false);
    EXPECT_TRUE(composer.finish(0.0).empty());
}

} // namespace
