// Face rings of STEP models: boundary edges, the walk over faces of one
// slope and one lowest height, the tolerant edge matching, and the slope
// angle; and the cutter-list helpers.
#include "workspace/FuncYK.h"

#include "model/Tool.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// A face mesh from vertices and triangle indices.
Mesh* ringFace(std::vector<glm::vec3> positions, std::vector<uint32_t> indices)
{
    auto* geometry = new Geometry();
    geometry->position.data = std::move(positions);
    geometry->indices.data = std::move(indices);
    geometry->indices.enabled = true;
    return new Mesh(geometry, nullptr, MeshType::StepModel);
}

// A quad a, b, c, d as two triangles; its normal is that of a, b, d.
Mesh* quadFace(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
{
    return ringFace({a, b, d, c}, {0, 1, 2, 1, 3, 2});
}

// A strip of vertical quads around the z axis over the steps [from, to) of
// a circle cut in `steps`, from z 0 to `height`.
Mesh* wallPatch(int from, int to, int steps, float radius = 5.0f, float height = 10.0f)
{
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    for (int k = from; k <= to; ++k) {
        const float angle = glm::two_pi<float>() * float(k % steps) / float(steps);
        const glm::vec3 bottom(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
        positions.push_back(bottom);
        positions.push_back(bottom + glm::vec3(0.0f, 0.0f, height));
    }
    for (uint32_t q = 0; q < uint32_t(to - from); ++q) {
        const uint32_t b0 = 2 * q, t0 = 2 * q + 1, b1 = 2 * q + 2, t1 = 2 * q + 3;
        indices.insert(indices.end(), {b0, b1, t0, b1, t1, t0});
    }
    return ringFace(std::move(positions), std::move(indices));
}

// A small level triangle far from everything else.
Mesh* farFlatFace(float x)
{
    return ringFace(
        {glm::vec3(x, 100.0f, 0.0f), glm::vec3(x + 1.0f, 100.0f, 0.0f), glm::vec3(x, 101.0f, 0.0f)},
        {0, 1, 2});
}

struct StepModel
{
    StepModel() : node(std::make_unique<Mesh>("model", nullptr, MeshType::StepModel)) {}
    void add(Mesh* face) { node->add(face); }
    void parse() { FuncYK::StepParse(node.get(), faceEdges, edgeFaces, faceRing); }

    std::unique_ptr<Mesh> node;
    FuncYK::FaceTable faceEdges, edgeFaces, faceRing;
};

TEST(StepRings, BoundaryEdgesAreTheEdgesOfOneTriangleOnly)
{
    std::unique_ptr<Mesh> one(ringFace(
        {glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)}, {0, 1, 2}));
    EXPECT_EQ(FuncYK::ExtractBoundaryEdges(one.get()).size(), 3u);

    std::unique_ptr<Mesh> two(quadFace(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f),
                                       glm::vec3(1.0f, 1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    const auto edges = FuncYK::ExtractBoundaryEdges(two.get());
    ASSERT_EQ(edges.size(), 4u);
    // The shared diagonal (vertices 1 and 2 of the quad) is not among them.
    for (const auto& [a, b] : edges)
        EXPECT_FALSE((a == glm::vec3(1.0f, 0.0f, 0.0f) && b == glm::vec3(0.0f, 1.0f, 0.0f)) ||
                     (b == glm::vec3(1.0f, 0.0f, 0.0f) && a == glm::vec3(0.0f, 1.0f, 0.0f)));

    // A triangle naming a vertex that does not exist is skipped, not read.
    std::unique_ptr<Mesh> broken(
        ringFace({glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)},
                 {0, 1, 2, 0, 1, 99}));
    EXPECT_EQ(FuncYK::ExtractBoundaryEdges(broken.get()).size(), 3u);

    std::unique_ptr<Mesh> bare(new Mesh("bare", nullptr, MeshType::StepModel));
    EXPECT_TRUE(FuncYK::ExtractBoundaryEdges(bare.get()).empty());
    EXPECT_TRUE(FuncYK::ExtractBoundaryEdges(nullptr).empty());
}

TEST(StepRings, AHoleWallOfThreePatchesIsOneRingFromEachPatch)
{
    StepModel model;
    for (int i = 0; i < 10; ++i) {
        if (i == 3)
            model.add(wallPatch(0, 4, 12));
        else if (i == 7)
            model.add(wallPatch(4, 8, 12));
        else if (i == 9)
            model.add(wallPatch(8, 12, 12));
        else
            model.add(farFlatFace(float(10 * i)));
    }
    model.parse();

    const std::vector<int> ring = {3, 7, 9};
    EXPECT_EQ(model.faceRing[3], ring);
    EXPECT_EQ(model.faceRing[7], ring);
    EXPECT_EQ(model.faceRing[9], ring);
    // Each seam is one edge owned by the two patches beside it.
    int seams = 0;
    for (const auto& [edge, faces] : model.edgeFaces)
        if (faces.size() == 2) {
            ++seams;
            EXPECT_NE(faces[0], faces[1]);
        }
    EXPECT_EQ(seams, 3);
    // Every face has an edge entry, in face order.
    EXPECT_EQ(model.faceEdges.size(), 10u);
}

TEST(StepRings, RingEntriesFollowTheWalk)
{
    struct Case
    {
        const char* name;
        std::vector<Mesh*> faces;
        std::map<int, std::vector<int>> rings; // every entry expected
    };
    const glm::vec3 z(0.0f, 0.0f, 10.0f);
    const std::vector<Case> cases = {
        // From the second patch the only neighbour is the face it came from.
        {"two patches", {wallPatch(0, 6, 12), wallPatch(6, 12, 12)}, {}},
        // A level face has no neighbour of its slope: it stands alone. Its
        // wall neighbour has none of its kind either.
        {"level face beside a wall",
         {quadFace(glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(10.0f, 10.0f, 0.0f),
                   glm::vec3(0.0f, 10.0f, 0.0f)),
          quadFace(glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(10.0f, 0.0f, 0.0f) + z,
                   z)},
         {{0, {0}}, {1, {1}}}},
        // A band that does not close: every walk ends at its far end; the
        // face apart from it cannot move and is its own ring.
        {"open band",
         {quadFace(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f) + z,
                   z),
          quadFace(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(2.0f, 0.0f, 0.0f),
                   glm::vec3(2.0f, 0.0f, 0.0f) + z, glm::vec3(1.0f, 0.0f, 0.0f) + z),
          quadFace(glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(3.0f, 0.0f, 0.0f),
                   glm::vec3(3.0f, 0.0f, 0.0f) + z, glm::vec3(2.0f, 0.0f, 0.0f) + z),
          quadFace(glm::vec3(9.0f, 0.0f, 0.0f), glm::vec3(10.0f, 0.0f, 0.0f),
                   glm::vec3(10.0f, 0.0f, 0.0f) + z, glm::vec3(9.0f, 0.0f, 0.0f) + z)},
         {{3, {3}}}},
        // A face of fewer than three vertices has no normal and no ring, and
        // is nobody's neighbour.
        {"degenerate face",
         {ringFace({glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f)}, {0, 1, 1})},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepModel model;
        for (Mesh* face : c.faces)
            model.add(face);
        model.parse();
        EXPECT_EQ(model.faceRing, c.rings);
    }
}

TEST(StepRings, EndpointsMatchWithinTheToleranceInAnyOrder)
{
    // Two triangles meeting along one edge whose endpoints on the second
    // triangle are moved by `shift`.
    struct Case
    {
        glm::vec3 shift;
        std::size_t distinctEdges;
    };
    for (const Case& c : {Case{glm::vec3(5e-7f), 5u}, Case{glm::vec3(2e-6f, 0.0f, 0.0f), 6u},
                          Case{glm::vec3(-5e-7f, 5e-7f, -5e-7f), 5u}}) {
        SCOPED_TRACE(c.distinctEdges);
        const glm::vec3 a(1.0f, 1.0f, 1.0f), b(1.0f, 2.0f, 1.0f);
        StepModel model;
        model.add(ringFace({a, b, glm::vec3(0.0f, 1.5f, 1.0f)}, {0, 1, 2}));
        // The shared edge is listed the other way round on this side.
        model.add(ringFace({b + c.shift, a + c.shift, glm::vec3(2.0f, 1.5f, 1.0f)}, {0, 1, 2}));
        model.parse();
        std::set<int> ids;
        for (const auto& [face, edges] : model.faceEdges)
            ids.insert(edges.begin(), edges.end());
        EXPECT_EQ(ids.size(), c.distinctEdges);
        EXPECT_EQ(model.edgeFaces.size(), c.distinctEdges);
    }
}

TEST(StepRings, NormalAndAngleToBase)
{
    EXPECT_FLOAT_EQ(
        FuncYK::getAngleToBase(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, 1.0f)), 90.0f);
    EXPECT_NEAR(FuncYK::getAngleToBase(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)),
                0.0f, 1e-4f);
    EXPECT_NEAR(FuncYK::getAngleToBase(glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)),
                                       glm::vec3(0.0f, 0.0f, 1.0f)),
                45.0f, 1e-4f);

    std::unique_ptr<Mesh> tilted(ringFace(
        {glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(0.0f, 2.0f, 2.0f)}, {0, 1, 2}));
    const glm::vec3 n = FuncYK::GetFaceNormal(tilted.get());
    EXPECT_NEAR(n.x, 0.0f, 1e-6f);
    EXPECT_NEAR(n.y, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(n.z, std::sqrt(0.5f), 1e-6f);

    std::unique_ptr<Mesh> twoPoints(
        ringFace({glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f)}, {0, 1, 1}));
    EXPECT_EQ(FuncYK::GetFaceNormal(twoPoints.get()), glm::vec3(0.0f));
    EXPECT_EQ(FuncYK::GetFaceNormal(nullptr), glm::vec3(0.0f));
}

Tool namedTool(const char* name, int number)
{
    Tool tool;
    tool.setToolName(name);
    tool.setToolNumber(number);
    return tool;
}

TEST(ToolListOps, RepeatedNamesKeepTheirFirstCutter)
{
    EXPECT_TRUE(FuncYK::ReBianHao({}).empty());

    const std::vector<Tool> kept =
        FuncYK::ReBianHao({namedTool("P", 0), namedTool("Q", 1), namedTool("P", 2),
                           namedTool("R", 3), namedTool("Q", 4), namedTool("p", 5)});
    ASSERT_EQ(kept.size(), 4u);
    const std::vector<std::pair<QString, int>> expected = {{"P", 0}, {"Q", 1}, {"R", 3}, {"p", 5}};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].getToolName(), expected[i].first);
        EXPECT_EQ(kept[i].getToolNumber(), expected[i].second);
    }
}

TEST(ToolListOps, CopyTakesTheCuttingShapeAndNothingElse)
{
    Tool source = namedTool("End mill", 4);
    source.setToolType(4);
    source.setDiameter(6.0);
    source.setAngle(30.0);
    source.setTipDiameter(0.5);
    source.setHalfAngle(15.0);
    source.setCornerRadius(0.25);
    source.setThreadSpecification(4.0);
    source.setPitch(0.7);
    source.setDrillDiameter(3.3);
    source.setThreadAngle(45.0);
    source.setFeedrate(1234);
    ToolProperties cutting;
    source.setToolProperties({cutting});

    std::unique_ptr<Tool> copy(FuncYK::CopyToolYK(source));
    EXPECT_EQ(copy->getToolName(), "End mill");
    EXPECT_EQ(copy->getToolNumber(), 4);
    EXPECT_EQ(copy->getToolType(), 4);
    EXPECT_EQ(copy->getDiameter(), 6.0);
    EXPECT_EQ(copy->getAngle(), 30.0);
    EXPECT_EQ(copy->getTipDiameter(), 0.5);
    EXPECT_EQ(copy->getHalfAngle(), 15.0);
    EXPECT_EQ(copy->getCornerRadius(), 0.25);
    EXPECT_EQ(copy->getThreadSpecification(), 4.0);
    EXPECT_EQ(copy->getPitch(), 0.7);
    EXPECT_EQ(copy->getDrillDiameter(), 3.3);
    EXPECT_EQ(copy->getToolProperties().size(), 1);
    // Not copied: a new cutter's defaults and its own id.
    EXPECT_EQ(copy->getThreadAngle(), 60.0);
    EXPECT_EQ(copy->getFeedrate(), Tool().getFeedrate());
    EXPECT_NE(copy->getId(), source.getId());
}

TEST(ToolListOps, TypeWordsAndTheValuesOutsideTheTable)
{
    const char* words[] = {"Ball_Nose", "FlatEnd", "V_bit", "Engraving",
                           "Bull_Nose", "Drill",   "Thread"};
    for (int value = 0; value < 7; ++value)
        EXPECT_EQ(FuncYK::ToolTypeToString(static_cast<ToolType>(value)), words[value]);
    EXPECT_TRUE(FuncYK::ToolTypeToString(static_cast<ToolType>(-1)).isEmpty());
    EXPECT_TRUE(FuncYK::ToolTypeToString(static_cast<ToolType>(7)).isEmpty());
}

} // namespace
