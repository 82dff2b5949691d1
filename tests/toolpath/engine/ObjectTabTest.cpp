// The object tab: its triangle and box forms. Nothing in the program makes
// one and it leaves three operations abstract, so the tests complete it
// with a minimal subclass.
#include "tests/toolpath/engine/TabTestSupport.h"
#include "toolpath/engine/ObjectSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tabtest;

class CompletedObjectTab : public ObjectSupport
{
public:
    using ObjectSupport::ObjectSupport;
    std::vector<glm::vec3> getOutlinePoints() const override { return {}; }
    bool isIntersectYK(const std::vector<PathVertex>&, std::vector<PathVertex>&, int&, int&, int&,
                       int) const override
    {
        return false;
    }
    bool isIntersectNew(const std::vector<PathVertex>&, std::vector<PathVertex>&, int&, int&,
                        int&) const override
    {
        return false;
    }
};

// 10 along x, 2 high, 4 across, standing on z 0 at the origin.
CompletedObjectTab tab()
{
    return CompletedObjectTab(glm::dvec3(0, 0, 0), glm::dvec3(10, 2, 4), glm::dvec3(2, 0, 0));
}

TEST(ObjectTab, ConstructionNormalisesAndStartsAsATriangle)
{
    const CompletedObjectTab t = tab();
    EXPECT_EQ(t.type, TriangleForm);
    EXPECT_NEAR(t.direction.x, 1.0, 1e-12);
    EXPECT_NEAR(t.side.y, 1.0, 1e-12);
    EXPECT_NEAR(t.bounds.min.x, -5.0f, 1e-6f);
    EXPECT_NEAR(t.bounds.max.y, 2.0f, 1e-6f);
    EXPECT_NEAR(t.bounds.max.z, 2.0f, 1e-6f);
    EXPECT_TRUE(t.getVertices().empty());
}

TEST(ObjectTab, InsideByForm)
{
    CompletedObjectTab t = tab();
    struct Case
    {
        glm::dvec3 p;
        bool triangle, box;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, true, true},    // under the ridge
        {{4, 0, 1.5}, false, true}, // above the triangle's flank, inside the block
        {{0, 3, 1}, false, false},  // beside
        {{6, 0, 0.5}, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.inside(c.p), c.triangle) << c.p.x << " " << c.p.y << " " << c.p.z;
    t.changeSupport(static_cast<SupportType>(1));
    for (const Case& c : cases)
        EXPECT_EQ(t.inside(c.p), c.box) << c.p.x << " " << c.p.y << " " << c.p.z;
    // Moving the tab moves the solid.
    t.changeSupport(static_cast<SupportType>(1), glm::dvec3(20, 0, 0), glm::dvec3(10, 2, 4),
                    glm::dvec3(1, 0, 0));
    EXPECT_FALSE(t.inside({0, 0, 1}));
    EXPECT_TRUE(t.inside({20, 0, 1}));
}

TEST(ObjectTab, MovesThroughTheSection)
{
    CompletedObjectTab t = tab();
    // At half height the triangle's section is half as long.
    std::vector<PathVertex> out;
    EXPECT_TRUE(t.isIntersect({-10, 0, 1}, {10, 0, 1}, out));
    expectPath(out, {{-2.5, 0, 1, kRapid}, {2.5, 0, 1, kCut}, {10, 0, 1, kCut}});

    t.changeSupport(static_cast<SupportType>(1));
    out.clear();
    EXPECT_TRUE(t.isIntersect({-10, 0, 1}, {0, 0, 1}, out));
    expectPath(out, {{-5, 0, 1, kRapid}, {0, 0, 1, kRapid}});

    out.clear();
    EXPECT_FALSE(t.isIntersect({-10, 0, 1}, {10, 0, 1.5}, out)); // not at one height
    EXPECT_FALSE(t.isIntersect({-10, 8, 1}, {10, 8, 1}, out));   // beside
    EXPECT_TRUE(out.empty());
}

} // namespace
