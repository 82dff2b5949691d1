// Both medial-axis back ends on seeded stars and on block letters with
// holes: every point lies in the material and carries its clearance.
#include "tests/toolpath/special/vcarve/VCarveShapes.h"
#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"
#include "toolpath/special/vcarve/occt/OcctSegmentVoronoi.h"

#include <gtest/gtest.h>

using namespace vcarve_test;

namespace {

// A plain function pointer lets the table hold both a captureless lambda and the address of a
// function; the name serves only to label failures.
struct Backend
{
    const char* name;
    std::vector<segment_voronoi::MedialPolyline> (*build)(const PathsD&,
                                                          const segment_voronoi::Options&);
};

const Backend kBackends[] = {
    {"voronoi",
     [](const PathsD& c, const segment_voronoi::Options& o) {
         return segment_voronoi::buildSegmentVoronoiMedialAxis(c, o);
     }},
    {"occt", &OcctSegmentVoronoi::buildMedialAxis},
};

// The ASSERT checks return from this helper alone, so after a fatal failure the calling loop still
// goes on to the next shape or back end.
void expectMedial(const Backend& backend, const PathsD& shape, const std::string& name)
{
    const auto axis = backend.build(shape, segment_voronoi::Options{});
    ASSERT_FALSE(axis.empty()) << backend.name << " " << name;
    for (const auto& line : axis) {
        ASSERT_GE(line.size(), 2u);
        for (const auto& p : line) {
            EXPECT_TRUE(inMaterial(p.x, p.y, shape, 1e-3))
                << backend.name << " " << name << " at " << p.x << "," << p.y;
            // The radius is checked against a distance measured anew from the shape's edges: with
            // the nearest edge 2 away, 1.999 to 2.001 passes.
            EXPECT_NEAR(p.radius, nearestEdgeDistance(p.x, p.y, shape), 1e-3)
                << backend.name << " " << name << " at " << p.x << "," << p.y;
        }
    }
}

} // namespace

TEST(MedialAxisProperty, SeededStars)
{
    for (const Backend& backend : kBackends)
        for (unsigned seed = 1; seed <= 6; ++seed)
            expectMedial(backend, {star(seed)}, "star " + std::to_string(seed));
}

TEST(MedialAxisProperty, LettersWithHoles)
{
    // Built once, so both back ends get the same shapes and "letter 0" means the same one for
    // each.
    const auto shapes = letters();
    for (const Backend& backend : kBackends)
        for (size_t i = 0; i < shapes.size(); ++i)
            expectMedial(backend, shapes[i], "letter " + std::to_string(i));
}
