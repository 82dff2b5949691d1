// 2D thread milling: the record checks and their codes, the helical passes
// of inner and outer threads on drawn circles, their order, move kinds,
// preview and time estimate.

#include "geometry/MathConstants.h"
#include "tests/toolpath/special/SpecialScene.h"

#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/ThreadPasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using namespace specialtest;

// The inner thread of a drilled Ø5 hole: M6 with a 5 mm drill, a 2 mm tool,
// pitch 1, depth 0 to 2, safe and start Z 15.
Screw2DPara holeRecord()
{
    Screw2DPara p;
    p.threadSpecification = 6.0;
    p.drillDiameter = 5.0;
    p.pitch = 1.0;
    p.toolRadius = 1.0f;
    p.startDepth = 0.0f;
    p.endDepth = 2.0f;
    p.safeZ = 15.0f;
    p.startZ = 15.0f;
    p.feedRate = 1000.0f;
    p.plungeFeedRate = 300.0f;
    p.maxFeedRate = 3000.0;
    p.layerCount = 1;
    p.inside = true;
    return p;
}

glm::dvec3 at(const PathVertex& v)
{
    return {v.x, v.y, v.z};
}

// Within 1e-4 in every coordinate: a drawn circle's centre is the mean of
// its chord ends in single precision.
::testing::AssertionResult near(const PathVertex& v, const glm::dvec3& p)
{
    if (std::abs(v.x - p.x) <= 1e-4 && std::abs(v.y - p.y) <= 1e-4 && std::abs(v.z - p.z) <= 1e-4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") is not ("
                                         << p.x << ", " << p.y << ", " << p.z << ")";
}

class Thread2DPasses : public ::testing::Test
{
protected:
    ~Thread2DPasses() override
    {
        for (Mesh* mesh : removed)
            delete mesh;
    }

    Mesh* circle(double cx, double cy, double r)
    {
        Mesh* mesh = circleOutline(cx, cy, r);
        world.scene.add(mesh);
        return mesh;
    }

    int run(const std::vector<Mesh*>& meshes, Screw2DPara param)
    {
        // The meshes this run replaces are the test's to free, as the
        // design area frees them; a refused run (it throws) replaces none.
        const std::vector<Mesh*> replaced =
            previewMeshes(world.scene, generator.getGcodeMeshesUuidMap());
        generator.setSelectedMeshes(meshes);
        generator.SetContourFParamList(param);
        const int code = generator.CreateThreadMesh(param);
        for (Mesh* mesh : replaced)
            if (mesh != nullptr)
                removed.push_back(mesh);
        return code;
    }

    const std::vector<PathVertex>& vertices() const
    {
        static const std::vector<PathVertex> none;
        return generator.getPathHelper() ? generator.getPathHelper()->vertices : none;
    }

    brenwick::test::EngineScene world;
    Screw2DGenerator generator{&world.scene};
    std::vector<Mesh*> removed;
};

TEST_F(Thread2DPasses, InnerThreadOfOneHole)
{
    ASSERT_EQ(run({circle(10, 10, 2.5)}, holeRecord()), 0);
    const auto& v = vertices();
    // [Q] rapid; Q, plunge, 721 helix points, back to the centre, up; the
    // final one-point pass.
    ASSERT_EQ(v.size(), 727u);
    EXPECT_TRUE(near(v[0], glm::dvec3(10, 10, 15)));
    EXPECT_EQ(v[0].moveKind, kRapid);
    EXPECT_TRUE(near(v[1], glm::dvec3(10, 10, 15)));
    EXPECT_EQ(v[1].moveKind, kRapid);
    EXPECT_TRUE(near(v[2], glm::dvec3(10, 10, -2)));
    for (size_t k = 2; k <= 724; ++k)
        EXPECT_EQ(v[k].moveKind, kCut) << k;
    for (size_t k = 3; k <= 723; ++k) {
        EXPECT_NEAR(std::hypot(v[k].x - 10, v[k].y - 10), 2.0, 1e-5) << k;
        EXPECT_NEAR(v[k].z, -2.0 + (k - 3) / 360.0, 1e-5) << k;
    }
    EXPECT_NEAR(v[3].x, 12.0, 1e-5);
    EXPECT_NEAR(v[3 + 90].x, 10.0, 1e-5);
    EXPECT_NEAR(v[3 + 90].y, 12.0, 1e-5); // counter-clockwise seen from above
    EXPECT_NEAR(v[3 + 90].z, -1.75, 1e-5);
    EXPECT_NEAR(v[723].x, 12.0, 1e-5);
    EXPECT_NEAR(v[723].z, 0.0, 1e-5);
    EXPECT_TRUE(near(v[724], glm::dvec3(10, 10, 0)));
    EXPECT_TRUE(near(v[725], glm::dvec3(10, 10, 15)));
    EXPECT_EQ(v[725].moveKind, kRapid);
    EXPECT_TRUE(near(v[726], glm::dvec3(10, 10, 15)));
    EXPECT_EQ(v[726].moveKind, kCut);

    EXPECT_NEAR(generator.getProcessingTime(), 9.30, 0.005);
    const auto map = generator.getGcodeMeshesUuidMap();
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.at(0).size(), 1u);
    Mesh* preview = world.scene.getMeshById(map.at(0).front());
    ASSERT_NE(polylineOf(preview), nullptr);
    EXPECT_EQ(preview->name, "gcode_polyline");
    ASSERT_EQ(generator.getOutlinePolygons().size(), 1u);
    EXPECT_TRUE(generator.getOutlinePolygons().front().closed);
}

TEST_F(Thread2DPasses, PartTurnClosesAtThePitch)
{
    Screw2DPara p = holeRecord();
    p.endDepth = 2.5f;
    ASSERT_EQ(run({circle(0, 0, 2.5)}, p), 0);
    const auto& v = vertices();
    // 721 whole-turn points from -2.5 to -0.5, then the half turn that the
    // last 0.5 takes at pitch 1: 181 points less its first, which repeats
    // the last whole-turn point.
    ASSERT_EQ(v.size(), 727u + 180u);
    EXPECT_NEAR(v[3].z, -2.5, 1e-5);
    EXPECT_NEAR(v[723].z, -0.5, 1e-5);
    EXPECT_NEAR(v[724].z, -0.5 + 1.0 / 360.0, 1e-5);
    EXPECT_NEAR(v[724].y, 2.0 * std::sin(Math::kPi / 180.0), 1e-5);
    EXPECT_NEAR(v[903].z, 0.0, 1e-5);
    EXPECT_NEAR(v[903].x, -2.0, 1e-5);
    EXPECT_TRUE(near(v[904], glm::dvec3(0, 0, 0)));
}

TEST_F(Thread2DPasses, HolesAreVisitedNearestFirstTiesInListOrder)
{
    // Four exact corners each, so that equal distances tie exactly.
    auto diamond = [&](double cx) {
        Mesh* mesh = outlineMesh({{cx + 2.5, 0}, {cx, 2.5}, {cx - 2.5, 0}, {cx, -2.5}});
        world.scene.add(mesh);
        return mesh;
    };
    Mesh* a = diamond(30);
    Mesh* b = diamond(10);
    Mesh* c = diamond(-10);
    struct Case
    {
        bool useStart;
        float startX;
        std::vector<double> centres; // x of the plunges, in order
    };
    const Case cases[] = {{false, 0.0f, {10, 30, -10}}, {true, -20.0f, {-10, 10, 30}}};
    for (const Case& k : cases) {
        Screw2DPara p = holeRecord();
        p.useStartPoint = k.useStart;
        p.startX = k.startX;
        ASSERT_EQ(run({a, b, c}, p), 0);
        std::vector<double> plunges;
        for (const PathVertex& v : vertices())
            if (v.z == -2.0 && std::abs(v.y) < 1e-4 && std::abs(std::remainder(v.x, 10.0)) < 1e-4)
                plunges.push_back(std::round(v.x));
        EXPECT_EQ(plunges, k.centres) << k.useStart;
        // The outlines follow the same order.
        ASSERT_EQ(generator.getOutlinePolygons().size(), 3u);
        EXPECT_NEAR(generator.getOutlinePolygons()[0].points[0].x, k.centres[0] + 2.5, 1e-5);
    }
}

TEST_F(Thread2DPasses, RecordChecksInTheirOrder)
{
    Mesh* hole = circle(0, 0, 2.5);
    struct Case
    {
        const char* name;
        std::vector<Mesh*> meshes;
        float toolRadius;
        float startDepth;
        double drill;
        int code;
    };
    const std::vector<Case> cases = {
        {"no meshes", {}, 1.0f, 0.0f, 5.0, 0},
        {"no tool radius", {hole}, 0.0f, 0.0f, 5.0, 0},
        {"start depth not above the end, before the drill checks", {hole}, 9.0f, 2.0f, 7.0, -12},
        {"drill wider than the thread, before the tool check", {hole}, 9.0f, 0.0f, 7.0, -8},
        {"tool wider than the drill", {hole}, 2.6f, 0.0f, 5.0, -7},
    };
    for (const Case& c : cases) {
        Screw2DPara p = holeRecord();
        p.toolRadius = c.toolRadius;
        p.startDepth = c.startDepth;
        p.drillDiameter = c.drill;
        EXPECT_EQ(run(c.meshes, p), c.code) << c.name;
        EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty()) << c.name;
        EXPECT_EQ(generator.getProcessingTime(), 3210.0) << c.name;
    }
}

// A hole narrower than the mill is refused, named by its size and centre
// as the drill's refusals name theirs, alone or picked with a hole it fits:
// nothing is made and the toolpath before stays.
TEST_F(Thread2DPasses, HoleSmallerThanTheToolIsRefusedNamed)
{
    ASSERT_EQ(run({circle(20, 0, 2.5)}, holeRecord()), 0);
    const auto before = generator.getGcodeMeshesUuidMap();
    Mesh* small = circle(5, 2, 0.5);
    for (const std::vector<Mesh*>& picked :
         {std::vector<Mesh*>{small}, std::vector<Mesh*>{circle(20, 0, 2.5), small}}) {
        try {
            run(picked, holeRecord());
            ADD_FAILURE() << "no refusal for " << picked.size() << " circles";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(),
                         "The thread mill of diameter 2.000 is wider than the hole of diameter "
                         "1.00 at (5.00, 2.00): it would cut into the part. Choose a thread mill "
                         "narrower than the hole.");
        }
        EXPECT_EQ(generator.getGcodeMeshesUuidMap(), before);
        EXPECT_EQ(vertices().size(), 727u);
    }
}

TEST_F(Thread2DPasses, RepeatAndLeftHand)
{
    Mesh* hole = circle(10, 10, 2.5);
    Screw2DPara p = holeRecord();
    p.repeatLastLayer = true;
    ASSERT_EQ(run({hole}, p), 0);
    const auto& v = vertices();
    // The layer (plunge, helix, centre, up) once more inside the main pass.
    ASSERT_EQ(v.size(), 727u + 724u);
    for (size_t k = 2; k < 726; ++k)
        EXPECT_EQ(at(v[k + 724]), at(v[k])) << k;
    EXPECT_TRUE(near(v[726], glm::dvec3(10, 10, -2)));

    p.repeatLastLayer = false;
    p.leftHand = true;
    ASSERT_EQ(run({hole}, p), 0);
    EXPECT_NEAR(vertices()[3 + 90].x, 10.0, 1e-5);
    EXPECT_NEAR(vertices()[3 + 90].y, 8.0, 1e-5); // clockwise seen from above
}

TEST_F(Thread2DPasses, OuterThreadOnABoss)
{
    Mesh* boss = circle(0, 0, 3);
    Screw2DPara p = holeRecord();
    p.inside = false;
    p.layered = true;
    p.layerCount = 2;
    ASSERT_EQ(run({boss}, p), 0);
    const auto& v = vertices();
    // [S at zs]; S at zs, down at S, helix 1, out and down, helix 2, up;
    // the final pass.
    const double rs = 4.0, re = (6.0 - 1.0825) / 2.0 + 1.0;
    ASSERT_EQ(v.size(), 1u + (1u + 1u + 721u + 2u + 721u + 1u) + 1u);
    EXPECT_TRUE(near(v[0], glm::dvec3(4, 0, 15)));
    EXPECT_EQ(v[0].moveKind, kRapid);
    EXPECT_EQ(v[1].moveKind, kRapid); // the first point of every pass
    EXPECT_TRUE(near(v[2], glm::dvec3(4, 0, -2)));
    EXPECT_NEAR(std::hypot(v[3].x, v[3].y), rs + (re - rs) / 2.0, 1e-5);
    EXPECT_TRUE(near(v[724], glm::dvec3(4, 0, 0)));
    EXPECT_TRUE(near(v[725], glm::dvec3(4, 0, -2)));
    EXPECT_NEAR(std::hypot(v[726].x, v[726].y), re, 1e-5);
    EXPECT_NEAR(v[1447].z, 15.0, 1e-6); // up where the last helix ended
    EXPECT_NEAR(v[1447].x, re, 1e-5);
    EXPECT_EQ(v[1447].moveKind, kRapid);
    for (size_t k = 2; k < 1447; ++k)
        EXPECT_EQ(v[k].moveKind, kCut) << k;
    EXPECT_EQ(v[1448].moveKind, kRapid);

    // A boss narrower than the thread's minor diameter, whose start radius
    // lies inside the final one, would get nothing: the thread is refused
    // and the toolpath before stays.
    Mesh* thin = circle(0, 0, 2);
    const auto before = generator.getGcodeMeshesUuidMap();
    EXPECT_THROW(run({thin}, p), std::invalid_argument);
    EXPECT_EQ(generator.getGcodeMeshesUuidMap(), before);
}

TEST_F(Thread2DPasses, PitchTooSmallForTheDepthIsRefusedBeforeAnythingChanges)
{
    Mesh* hole = circle(0, 0, 2.5);
    ASSERT_EQ(run({hole}, holeRecord()), 0);
    const auto before = generator.getGcodeMeshesUuidMap();
    Screw2DPara p = holeRecord();
    p.pitch = 1e-9;
    generator.setSelectedMeshes({hole});
    try {
        generator.CreateThreadMesh(p);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "The thread pitch is too small for the thread depth.");
    }
    EXPECT_EQ(generator.getGcodeMeshesUuidMap(), before);
    EXPECT_NE(world.scene.getMeshById(before.at(0).front()), nullptr);
    EXPECT_EQ(vertices().size(), 727u);

    // No pitch makes no helix: the layer is plunge, back up and out.
    p.pitch = 0.0;
    ASSERT_EQ(run({hole}, p), 0);
    ASSERT_EQ(vertices().size(), 6u);
    EXPECT_TRUE(near(vertices()[2], glm::dvec3(0, 0, -2)));
    EXPECT_TRUE(near(vertices()[3], glm::dvec3(0, 0, 0)));
}

TEST_F(Thread2DPasses, SecondRunReplacesTheFirstPreview)
{
    Mesh* hole = circle(0, 0, 2.5);
    ASSERT_EQ(run({hole}, holeRecord()), 0);
    const std::string first = generator.getGcodeMeshesUuidMap().at(0).front();
    ASSERT_EQ(run({hole}, holeRecord()), 0);
    EXPECT_EQ(world.scene.getMeshById(first), nullptr);
    ASSERT_EQ(generator.getGcodeMeshesUuidMap().at(0).size(), 1u);
    EXPECT_NE(generator.getGcodeMeshesUuidMap().at(0).front(), first);

    Screw2DPara bad = holeRecord();
    bad.startDepth = 3.0f;
    EXPECT_EQ(run({hole}, bad), -12);
    EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty());
}

TEST(Thread2DPassesHelix, PointCountsAndCleaning)
{
    SpecialPaths::ThreadShape shape;
    shape.pitch = 1.0;
    shape.startDepth = 0.0f;
    shape.endDepth = 2.5f;
    EXPECT_EQ(SpecialPaths::helixPointCount(shape), 721.0 + 181.0);
    shape.pitch = -1.0;
    EXPECT_EQ(SpecialPaths::helixPointCount(shape), 0.0);
    EXPECT_TRUE(SpecialPaths::helixPoints(0, 0, 1, shape).empty());
    EXPECT_NO_THROW(SpecialPaths::checkHelixSize(shape));

    std::vector<SpecialPaths::ThreadPass> passes = {
        {{0, 0, 0}, {0.001f, 0, 0}, {0.004f, 0, 0}, {0.006f, 0, 0}, {0, 0, 0}}};
    SpecialPaths::cleanThreadPasses(passes);
    // 0.006 rounds to 0.01, apart from the 0.00 before it.
    EXPECT_EQ(passes[0], (SpecialPaths::ThreadPass{{0, 0, 0}, {0.006f, 0, 0}, {0, 0, 0}}));
}

} // namespace
