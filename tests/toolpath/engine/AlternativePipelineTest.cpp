// The alternative 2D pipeline: the scene's own selection, the caller's
// depths, clipping to a boundary, the generator's own tab list, and the
// caller's containers as the only record of what was made.
#include "tests/toolpath/engine/PipelineScene.h"

#include "scene/MeshHelper.h"
#include "toolpath/engine/PathContant.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Runs PathGenerator::parseSelectedNew on small drawings and checks its return code, the
// containers it was handed and the state left in the generator. A test selects meshes in the scene
// first, because run passes on whatever scene.selectedMeshes holds at that moment. The ids,
// records, uuid map and colours are members, so several runs within one test share them and the
// generator, while each test starts with a new fixture. The colours start with one known entry so
// that a change to them would show.
struct AlternativePipeline : ::testing::Test, enginetest::PipelineScene
{
    int run(const ContourParam& param, double start, double end, glm::polygon* boundary,
            int& result)
    {
        return PathGenerator::parseSelectedNew(param, &world.scene, result, generator, start, end,
                                               meshIds, params, boundary,
                                               world.scene.selectedMeshes, uuidMap, colours);
    }
    // The short form cuts from depth 1 to depth 4 and drops the result argument; a test that
    // checks that argument calls the long form.
    int run(const ContourParam& param, glm::polygon* boundary = nullptr)
    {
        int result = 0;
        return run(param, 1.0, 4.0, boundary, result);
    }

    std::vector<std::string> meshIds;
    std::vector<ContourParam> params;
    std::map<int, std::vector<std::string>> uuidMap;
    std::vector<std::vector<glm::vec4>> colours{{glm::vec4(1.0f, 2.0f, 3.0f, 4.0f)}};
};

// Counter-clockwise from the lower left corner, with the first point repeated at the end to close
// the ring.
glm::polygon boundarySquare(double x, double y, double side)
{
    return glm::polygon(std::vector<glm::dvec2>{
        {x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

ContourParam onTheLine()
{
    ContourParam p;
    p.contourType = 6;
    p.stepDown = 1.0f;
    return p;
}

TEST_F(AlternativePipeline, BoundaryClipsTheOutlineAndDepthsComeFromTheCall)
{
    world.scene.selectMeshes({square(0, 0, 10)}, true);
    glm::polygon boundary = boundarySquare(5, 5, 10);
    // A marker value: the outcome comes back as the return code, and this argument must keep its
    // 42.
    int result = 42;
    EXPECT_EQ(run(onTheLine(), 1.0, 4.0, &boundary, result), 0);
    EXPECT_EQ(result, 42);
    ASSERT_EQ(meshIds.size(), 1u);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params.front().startDepth, 1.0f);
    EXPECT_EQ(params.front().endDepth, 4.0f);
    EXPECT_EQ(uuidMap[generator.iteration], meshIds);
    ASSERT_EQ(generator.contourParams.size(), 1u);
    EXPECT_EQ(generator.contourParams.front().endDepth, 4.0f);

    // The cuts run round (5, 5)-(10, 10) at -2, -3, -4.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, lowest = 0.0;
    // Rapids are skipped so that the extents are those of the cutting moves alone. The outline
    // spans 0 to 10 and the boundary 5 to 15, so the cuts must span 5 to 10 on both axes.
    for (const PathVertex& v : generator.pathHelper->vertices)
        if (v.moveKind != PathVertex::kRapid) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            lowest = std::min(lowest, v.z);
        }
    EXPECT_NEAR(minX, 5.0, 1e-3);
    EXPECT_NEAR(maxX, 10.0, 1e-3);
    EXPECT_NEAR(minY, 5.0, 1e-3);
    EXPECT_NEAR(maxY, 10.0, 1e-3);
    EXPECT_NEAR(lowest, -4.0, 1e-4);
    EXPECT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours.front().front(), glm::vec4(1.0f, 2.0f, 3.0f, 4.0f));

    // A boundary that misses the outline makes and records nothing.
    glm::polygon far = boundarySquare(20, 20, 10);
    // Emptied before the second run, so that an id or record found afterwards can only be its own.
    meshIds.clear();
    params.clear();
    EXPECT_EQ(run(onTheLine(), &far), 0);
    EXPECT_TRUE(meshIds.empty());
    EXPECT_TRUE(params.empty());
}

// The same tab is given twice, first in the record, where it has no effect, then in the
// generator's list, where it is taken up.
TEST_F(AlternativePipeline, TabsOnlyFromTheGeneratorsOwnList)
{
    Mesh* shape = square(0, 0, 20);
    Mesh* marker = MeshHelper::creatTriangle({10, 0, 0}, 1.0f);
    shape->add(marker);
    support tab;
    tab.idmesh = marker->uuid;
    tab.mesh_uuid = shape->uuid;
    tab.length = 3.0f;
    tab.width = 0.5f;
    tab.position = glm::vec3(10.0f, 0.0f, 0.0f);
    tab.normal = glm::vec3(1.0f, 0.0f, 0.0f);
    world.scene.selectMeshes({shape}, true);
    ContourParam p;
    p.contourType = 1;
    p.stepDown = 1.0f;
    p.supports = {tab};
    // A marker value outside the fixture: if it survives the first run, that run did not set the
    // thickness.
    PathContant::tab_thickness = 123.0;
    EXPECT_EQ(run(p), 0);
    EXPECT_TRUE(generator.pathHelper->supports.empty());
    EXPECT_EQ(PathContant::tab_thickness, 123.0);

    generator.supports = {tab};
    EXPECT_EQ(run(p), 0);
    EXPECT_EQ(generator.pathHelper->supports.size(), 1u);
    // The tab's width of 0.5 less the end depth of 4, so -3.5.
    EXPECT_DOUBLE_EQ(PathContant::tab_thickness, 0.5 - 4.0);
}

TEST_F(AlternativePipeline, PocketRestRoundFreesItsRegions)
{
    world.scene.selectMeshes({square(0, 0, 30)}, true);
    ContourParam p;
    p.contourType = 4;
    p.toolRadius = 3.0f;
    p.stepOver = 40.0;
    p.stepDown = 1.5f;
    const int code = run(p);
    // Both codes are accepted, and in either case cuts must have been recorded.
    EXPECT_TRUE(code == 0 || code == -5) << code;
    EXPECT_FALSE(meshIds.empty());
    // The rest round's meshes are gone, and nothing points at them.
    EXPECT_TRUE(generator.tempMeshes.empty());
    EXPECT_TRUE(generator.workMeshes.empty());
    // First ring meshes may remain only after code 0; after -5 the list must be empty.
    EXPECT_TRUE(generator.firstRingMeshes.empty() || code == 0);
}

TEST_F(AlternativePipeline, OpenAndCrossingSelectionsAndNoScene)
{
    Mesh* a = square(0, 0, 20);
    Mesh* b = square(10, 10, 20);
    world.scene.selectMeshes({a, b}, true);
    ContourParam p;
    p.contourType = 0;
    p.stepDown = 1.0f;
    // The squares span 0 to 20 and 10 to 30, so their outlines cross and this contour type is
    // refused.
    EXPECT_EQ(run(p), -1);
    // On the line, crossing rings are cut one by one.
    EXPECT_EQ(run(onTheLine()), 0);
    EXPECT_EQ(meshIds.size(), 2u);
    world.scene.selectMeshes({outline({{0, 40}, {10, 40}}, false)}, true);
    // A single open segment is refused with a code of its own, -2 instead of -1.
    EXPECT_EQ(run(p), -2);
    int result = 7;
    // With no scene and no selection the call still returns 0 and leaves the result at 7.
    EXPECT_EQ(PathGenerator::parseSelectedNew(p, nullptr, result, generator, 2.0, 3.0, meshIds,
                                              params, nullptr, {}, uuidMap, colours),
              0);
    EXPECT_EQ(result, 7);
    // One record, although earlier runs used the same generator: the list holds the latest call's
    // record, with its start depth of 2, and does not grow from run to run.
    ASSERT_EQ(generator.contourParams.size(), 1u);
    EXPECT_EQ(generator.contourParams.front().startDepth, 2.0f);
}

} // namespace
