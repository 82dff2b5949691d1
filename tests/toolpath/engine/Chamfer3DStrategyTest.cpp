// The 3D chamfer: depths from the edge's own height in the edge form, and
// in the box form lower edge lines offset away from their model, trimmed
// and run in layers over the model box.
#include "tests/toolpath/engine/MeshFixtures.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "tests/toolpath/engine/ProgressLog.h"

#include "render/core/Geometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <set>
#include <vector>

namespace {

using enginetest::ProgressLog;

struct Chamfer3DStrategy : ::testing::Test, enginetest::PipelineScene
{
    // An edge line (kind 2) at height z that the scene owns.
    Mesh* edge(const std::vector<glm::dvec2>& points, float z, bool closed)
    {
        std::vector<glm::dvec2> ring = points;
        Mesh* mesh = nullptr;
        if (closed) {
            mesh = meshfixture::lineMesh(ring, z);
        } else {
            // Segment pairs without the closing pair.
            auto* geometry = new Geometry();
            geometry->drawMode = Geometry::kLines;
            for (size_t k = 0; k + 1 < ring.size(); ++k) {
                geometry->position.data.emplace_back(ring[k].x, ring[k].y, z);
                geometry->position.data.emplace_back(ring[k + 1].x, ring[k + 1].y, z);
            }
            geometry->updateBoundingBox();
            mesh = new Mesh(geometry, nullptr, MeshType::Model);
            mesh->kind = MeshType::Vector2D;
        }
        world.scene.add(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    std::vector<double> cutHeights() const
    {
        std::set<double> heights;
        if (generator.pathHelper)
            for (const PathVertex& v : generator.pathHelper->vertices)
                if (v.moveKind != PathVertex::kRapid)
                    heights.insert(std::round(v.z * 1e4) / 1e4);
        return {heights.rbegin(), heights.rend()};
    }

    std::vector<glm::vec3> previewPoints(size_t index)
    {
        const auto& ids = generator.gcodeMeshesUuidMap[generator.iteration];
        Mesh* mesh = index < ids.size() ? world.scene.getMeshById(ids[index]) : nullptr;
        return mesh ? mesh->geometry->position.data.elements() : std::vector<glm::vec3>{};
    }
};

ContourParam chamferRecord(int type)
{
    ContourParam p;
    p.contourType = type;
    p.toolType = 2;
    p.toolRadius = 1.0f;
    p.toolAngle = 90.0f;
    p.positionOffset = 0.5f;
    p.chamferTipOffset = 0.5f;
    p.chamferEndDepth = 1.5f;
    p.stepDown = 1.0f;
    p.chamferMode = true;
    p.enableLastLayer = false;
    return p;
}

TEST_F(Chamfer3DStrategy, EdgeFormTakesItsDepthsFromTheEdgeHeight)
{
    generator.selectedMeshes = {edge(meshfixture::square(0, 0, 20), 10.0f, true)};
    ContourParam p = chamferRecord(1);
    ProgressLog log;
    EXPECT_EQ(generator.parseSelected_3DChamfer(p, true, true), 0);
    EXPECT_FLOAT_EQ(p.startDepth, -9.5f);
    EXPECT_FLOAT_EQ(p.endDepth, -8.5f);
    ASSERT_EQ(log.totals.size(), 1u);
    EXPECT_EQ(log.stages.front(), "1/1");
    EXPECT_EQ(log.totals.front(), 1); // one layer
    EXPECT_EQ(log.visible, std::vector<bool>{true});
    EXPECT_EQ(cutHeights(), std::vector<double>{8.5}); // 1.5 below the edge
}

TEST_F(Chamfer3DStrategy, EdgeFormOutlineChecksAndResultCodes)
{
    struct Case
    {
        int type;
        bool withOpenLine;
        int code;
        bool cuts;
    };
    const Case cases[] = {
        {0, true, -2, false}, // an open outline among closed ones: nothing cut
        {6, true, 0, true},   // on the line: open edges are fine
        {5, false, 0, false}, // a drill record is no chamfer
        {1, false, 0, true},
    };
    for (const Case& c : cases) {
        generator.pathHelper.reset();
        std::vector<Mesh*> selection{edge(meshfixture::square(0, 0, 20), 0.0f, true)};
        if (c.withOpenLine)
            selection.push_back(edge({{40, 0}, {50, 0}}, 0.0f, false));
        generator.selectedMeshes = selection;
        ContourParam p = chamferRecord(c.type);
        ProgressLog log;
        EXPECT_EQ(generator.parseSelected_3DChamfer(p, true, true), c.code) << c.type;
        EXPECT_EQ(!cutHeights().empty(), c.cuts) << c.type;
        if (c.code != 0) {
            EXPECT_TRUE(log.totals.empty()) << "no progress before a refusal";
        }
    }
    generator.selectedMeshes.clear();
    ContourParam p = chamferRecord(1);
    EXPECT_EQ(generator.parseSelected_3DChamfer(p, true, true), -1);
}

// A 20 x 10 model box from z -2.5 to 0 with a lower edge along its front.
struct BoxCase
{
    glm::AABB box{glm::vec3(0.0f, 0.0f, -2.5f), glm::vec3(20.0f, 10.0f, 0.0f)};
};

TEST_F(Chamfer3DStrategy, BoxLayersRunFromOneStepBelowTheTopToTheTipOffsetBelowTheBottom)
{
    const BoxCase model;
    Mesh* line = edge({{2, 0}, {18, 0}}, -2.5f, false);
    ContourParam p = chamferRecord(1);
    generator.parseClipperChamfer({model.box}, {line}, p, 0.0f);
    ASSERT_EQ(generator.polygons.size(), 1u);
    // Without the face's width the cone passes through the edge at the tip
    // offset: the side offset away from the box, where the inner probe
    // meets it.
    for (const glm::dvec2& point : generator.polygons.front().points)
        EXPECT_NEAR(point.y, -0.5, 1e-5);
    EXPECT_FALSE(generator.polygons.front().closed);
    EXPECT_EQ(cutHeights(), (std::vector<double>{-1.0, -2.0, -3.0}));
    ASSERT_EQ(generator.gcodeMeshesUuidMap[generator.iteration].size(), 1u);

    // A flat box: no layers, no vertices, no preview.
    generator.gcodeMeshesUuidMap.clear();
    glm::AABB flat = model.box;
    flat.min.z = 0.0f;
    generator.parseClipperChamfer({flat}, {line}, p, 0.0f);
    EXPECT_EQ(generator.polygons.size(), 1u);
    EXPECT_TRUE(generator.pathHelper->vertices.empty());
    EXPECT_TRUE(generator.gcodeMeshesUuidMap.empty());
}

// A chamfer face rising from its lower edge along y = 0 at the box bottom
// to `width` in at the box top, and cones of several angles: at every layer
// the cone meets the face without crossing it (their least gap, sampled up
// the face, is nil), and the deepest layer's tip is the tip offset below
// the edge.
TEST_F(Chamfer3DStrategy, BoxFormConeMeetsTheChamferFaceAtEveryLayer)
{
    struct Case
    {
        double slope; // the cone's radius per mm of height
        double width;
        double height;
    };
    const double tipRadius = 0.1;
    const Case cases[] = {
        {1.0, 2.5, 2.5},    // a 90 degree bit on a 45 degree face: they lie together
        {0.5774, 2.5, 2.5}, // a 60 degree bit, steeper than the face
        {0.5774, 1.0, 2.5}, // the same bit on a steeper face: it meets the top edge
        {1.0, 0.5, 3.0},    // a narrow steep face
    };
    for (const Case& c : cases) {
        generator.gcodeMeshesUuidMap.clear();
        const glm::AABB face(glm::vec3(0.0f, 0.0f, static_cast<float>(-c.height)),
                             glm::vec3(20.0f, static_cast<float>(c.width), 0.0f));
        Mesh* line = edge({{0, 0}, {20, 0}}, static_cast<float>(-c.height), false);
        generator.chamferFaceWidths = {{line, static_cast<float>(c.width)}};
        ContourParam p = chamferRecord(1);
        p.stepDown = 0.4f;
        p.chamferConeSlope = c.slope;
        p.positionOffset = static_cast<float>(tipRadius + p.chamferTipOffset * c.slope);
        generator.parseClipperChamfer({face}, {line}, p, 0.0f);
        ASSERT_TRUE(generator.pathHelper);
        double deepest = 0.0;
        int layers = 0;
        for (const PathVertex& v : generator.pathHelper->vertices) {
            if (v.moveKind == PathVertex::kRapid)
                continue;
            deepest = std::min(deepest, static_cast<double>(v.z));
            double least = 1e9;
            for (int k = 0; k <= 400; ++k) {
                const double z = std::max(static_cast<double>(v.z), -c.height) +
                                 k / 400.0 * (0.0 - std::max(static_cast<double>(v.z), -c.height));
                const double faceIn = (z + c.height) * c.width / c.height;
                const double coneIn = v.y + tipRadius + (z - v.z) * c.slope;
                least = std::min(least, faceIn - coneIn);
            }
            EXPECT_NEAR(least, 0.0, 2e-3)
                << "slope " << c.slope << " width " << c.width << " tip at " << v.z;
            ++layers;
        }
        EXPECT_GT(layers, 0) << "slope " << c.slope;
        EXPECT_NEAR(deepest, -c.height - p.chamferTipOffset, 1e-4) << "slope " << c.slope;
    }
    generator.chamferFaceWidths.clear();
}

TEST_F(Chamfer3DStrategy, CircularEdgeGrowsWithoutProbesAndShortLinesTrimToNothing)
{
    const BoxCase model;
    std::vector<glm::dvec2> circle;
    for (int k = 0; k < 72; ++k) {
        const double a = k * 2.0 * 3.14159265358979 / 72.0;
        circle.emplace_back(10.0 + 4.0 * std::cos(a), 5.0 + 4.0 * std::sin(a));
    }
    Mesh* hole = edge(circle, -2.5f, true);
    ContourParam p = chamferRecord(0);
    generator.parseClipperChamfer({model.box}, {hole}, p, 0.0f);
    ASSERT_EQ(generator.polygons.size(), 1u);
    ASSERT_GT(generator.polygons.front().points.size(), 60u);
    // Round the true centre (a closing point counted twice would shift it).
    for (const glm::dvec2& point : generator.polygons.front().points)
        EXPECT_NEAR(glm::length(point - glm::dvec2(10.0, 5.0)), 4.5, 1e-4); // 4 + 0.5
    EXPECT_EQ(generator.polygons.front().points.front(), generator.polygons.front().points.back());

    // A line of length 3 trimmed by 1.5 at both ends leaves an empty line,
    // which still stands as a polygon.
    Mesh* shortLine = edge({{5, 0}, {8, 0}}, -2.5f, false);
    p.chamferClearance = 1.5;
    generator.parseClipperChamfer({model.box}, {shortLine}, p, 0.0f);
    ASSERT_EQ(generator.polygons.size(), 1u);
    EXPECT_TRUE(generator.polygons.front().points.empty());
}

// The box form cuts a chamfer face only with a cone of the face's own
// angle; any other is refused before a pass, the face's angle kept.
TEST_F(Chamfer3DStrategy, BoxFormRefusesAConeOfAnotherAngleThanTheFace)
{
    struct Case
    {
        double width, height; // the face across and up
        double coneSlope;
        bool cuts;
        double faceAngle; // its cone's included angle when refused
    };
    const Case cases[] = {
        {2.0, 2.0, 1.0, true, 0.0},       // 45 degree face, 90 degree bit
        {2.0, 2.0, 0.5774, false, 90.0},  // the same face, 60 degree bit
        {1.0, 1.7321, 0.5774, true, 0.0}, // a face as steep as the 60 degree bit
        {1.0, 1.7321, 1.0, false, 60.0},  // that face, 90 degree bit
        {2.0, 2.0, 0.0, false, 90.0},     // a cone of no slope never matches
    };
    for (const Case& c : cases) {
        generator.gcodeMeshesUuidMap.clear();
        const glm::AABB face(glm::vec3(0.0f, 0.0f, static_cast<float>(-c.height)),
                             glm::vec3(20.0f, static_cast<float>(c.width), 0.0f));
        Mesh* line = edge({{0, 0}, {20, 0}}, static_cast<float>(-c.height), false);
        generator.chamferFaceWidths = {{line, static_cast<float>(c.width)}};
        ContourParam p = chamferRecord(1);
        p.alreadyChamfer = true;
        p.chamferConeSlope = c.coneSlope;
        const int code = generator.parseSelected_3DChamfer({face}, {line}, p, true, true);
        EXPECT_EQ(code, c.cuts ? 0 : PathGenerator::kChamferAngleMismatch) << c.coneSlope;
        EXPECT_EQ(generator.gcodeMeshesUuidMap.empty(), !c.cuts) << c.coneSlope;
        EXPECT_NEAR(generator.chamferFaceAngle, c.faceAngle, 0.05) << c.coneSlope;
    }
    generator.chamferFaceWidths.clear();
}

// A circular lower edge whose face stands its width beyond it all round
// (a countersink, a bore's rim chamfer) is cut from inside it, the cone's
// outer side on the face; one whose face lies within it (a boss) from
// outside.
TEST_F(Chamfer3DStrategy, HoleRimShrinksAndBossEdgeGrows)
{
    std::vector<glm::dvec2> circle;
    for (int k = 0; k < 72; ++k) {
        const double a = k * 2.0 * 3.14159265358979 / 72.0;
        circle.emplace_back(10.0 + 4.0 * std::cos(a), 5.0 + 4.0 * std::sin(a));
    }
    struct Case
    {
        float reach; // how far the face's box stands beyond the circle
        double radius;
    };
    // A 90 degree bit (tip radius 0.1) on a 45 degree face 2 wide: the
    // deepest lines, the tip 0.5 below the foot, keep its axis 0.6 off the
    // edge.
    for (const Case c : {Case{2.0f, 3.4}, Case{0.0f, 4.6}}) {
        const glm::AABB face(glm::vec3(6.0f - c.reach, 1.0f - c.reach, -2.0f),
                             glm::vec3(14.0f + c.reach, 9.0f + c.reach, 0.0f));
        Mesh* rim = edge(circle, -2.0f, true);
        generator.chamferFaceWidths = {{rim, 2.0f}};
        ContourParam p = chamferRecord(0);
        p.chamferConeSlope = 1.0;
        p.positionOffset = 0.6f; // 0.1 + 0.5 x 1
        generator.parseClipperChamfer({face}, {rim}, p, 0.0f);
        ASSERT_EQ(generator.polygons.size(), 1u);
        for (const glm::dvec2& point : generator.polygons.front().points)
            EXPECT_NEAR(glm::length(point - glm::dvec2(10.0, 5.0)), c.radius, 1e-3) << c.reach;
    }
    generator.chamferFaceWidths.clear();
}

TEST_F(Chamfer3DStrategy, BoxFormReordersOnlyFromTheStartAndCutsOnlyInsideOrOutside)
{
    // Two models, the far one first in the grouping order.
    const glm::AABB far(glm::vec3(30.0f, 0.0f, -2.0f), glm::vec3(40.0f, 10.0f, 0.0f));
    const glm::AABB near(glm::vec3(0.0f, 0.0f, -2.0f), glm::vec3(10.0f, 10.0f, 0.0f));
    Mesh* farLine = edge({{32, 0}, {38, 0}}, -2.0f, false);
    Mesh* nearLine = edge({{2, 0}, {8, 0}}, -2.0f, false);

    struct Case
    {
        int order;
        bool nearFirst;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}}) {
        generator.gcodeMeshesUuidMap.clear();
        ContourParam p = chamferRecord(1);
        p.alreadyChamfer = true;
        p.pathOrder = c.order;
        EXPECT_EQ(
            generator.parseSelected_3DChamfer({far, near}, {farLine, nearLine}, p, true, true), 0);
        const std::vector<glm::vec3> first = previewPoints(0);
        const std::vector<glm::vec3> second = previewPoints(1);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        // Each preview holds its own group's passes alone.
        for (const glm::vec3& v : first)
            EXPECT_EQ(v.x < 20.0f, c.nearFirst) << c.order;
        for (const glm::vec3& v : second)
            EXPECT_EQ(v.x < 20.0f, !c.nearFirst) << c.order;
    }

    generator.gcodeMeshesUuidMap.clear();
    ContourParam online = chamferRecord(6);
    online.alreadyChamfer = true;
    EXPECT_EQ(
        generator.parseSelected_3DChamfer({far, near}, {farLine, nearLine}, online, true, true), 0);
    EXPECT_TRUE(generator.gcodeMeshesUuidMap.empty());
}

} // namespace
