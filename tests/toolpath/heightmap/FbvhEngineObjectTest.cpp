// The engine object: its defaults, the per-sample output lists and the
// meshes of its second tree.
#include "geometry/Bvh.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

using fbvh::FBVH;
using fbvh::LocationIndex;
using heightmaptest::boxMesh;

TEST(FbvhEngineObject, FreshEngineHoldsTheDefaults)
{
    // Const, so the checks can only read and no earlier one can disturb a later one.
    const FBVH e;
    // Exact comparison is sound here, as the defaults are plain values with no arithmetic behind
    // them.
    EXPECT_EQ(e.safeHeight, 250.0f);
    EXPECT_EQ(e.depthLimit, -50.0f);
    EXPECT_EQ(e.stepDown, 1.0f);
    EXPECT_EQ(e.stepOver, 2.0f);
    EXPECT_EQ(e.rampingDistance, 1.0f);
    EXPECT_EQ(e.rampingAngle, 1.0f);
    EXPECT_EQ(e.rampingAngle2, 1.0f);
    EXPECT_EQ(e.rampingZ, 1.0f);
    EXPECT_EQ(e.cellSize, 0.05f);
    EXPECT_EQ(e.toolContainment, 1);
    EXPECT_EQ(e.cylinderColumns, 5000);
    EXPECT_EQ(e.cylinderRows, 5000);
    EXPECT_EQ(e.heightCapMargin, 10.0f);
    EXPECT_TRUE(e.checkStockBox);
    EXPECT_TRUE(e.rotaryPreviewFlag);

    // Zero or false everywhere else.
    EXPECT_TRUE(e.triangles.empty() && e.previewMeshIds.empty() && e.pathVertex.empty());
    EXPECT_TRUE(e.rayPathVertex.empty() && e.pathFlags.empty() && e.pathZFlags.empty());
    EXPECT_TRUE(e.speeds.empty() && e.locationIndexes.empty() && e.cylinderRays.empty());
    EXPECT_TRUE(e.residualMaterialsMeshs.empty() && e.allMeshs.empty());
    EXPECT_TRUE(e.savedPathVertices.empty());
    EXPECT_FALSE(e.heightMap || e.knifeHeightMap || e.meshBvh);
    EXPECT_EQ(e.triangleBvh.node_count, 0u);
    EXPECT_EQ(e.limitXMesh, nullptr);
    EXPECT_EQ(e.scene, nullptr);
    for (const glm::AABB& box : {e.remainBox, e.cylinderBox, e.cylinderMeshBox, e.localStockBox})
        EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(e.knifeHeight, 0.0f);
    EXPECT_EQ(e.toolDiameter, 0.0f);
    // The cellSize term is zero for any finite cell size, so this checks boundOffset alone.
    EXPECT_EQ(e.cellSize * 0.0f + e.boundOffset, 0.0f);
    EXPECT_EQ(e.boundType, 0);
    EXPECT_EQ(e.startDepth, 0.0f);
    EXPECT_EQ(e.compareTolerance, 0.0f);
    EXPECT_EQ(e.parallelAngle, 0.0f);
    EXPECT_EQ(e.cylinderDiameter, 0.0);
    EXPECT_EQ(e.degreesPerColumn, 0.0);
    EXPECT_EQ(e.degreesPerColumn2, 0.0);
    EXPECT_EQ(e.angleBase, 0u);
    EXPECT_EQ(e.angleBaseNext, 0u);
    EXPECT_EQ(e.cylinderSize, glm::vec3(0.0f));
    EXPECT_EQ(e.cylinderOrigin, glm::vec3(0.0f));
    EXPECT_EQ(e.cylinderStart, glm::vec3(0.0f));
    EXPECT_EQ(e.rotaryAxisPoint, glm::vec3(0.0f));
    EXPECT_FALSE(e.limitXByMesh || e.limitDepth || e.useRamping || e.addBoundaryContour);
    EXPECT_FALSE(e.haveTailTop || e.cylinderMapVariant1 || e.capHeights);
    EXPECT_TRUE(e.boundary.points.empty());
    EXPECT_FALSE(e.boundary.closed);
}

// Samples are appended one at a time to a single engine, so the lists keep growing from case to
// case, and the values just added are read from the back.
TEST(FbvhEngineObject, AppendedSamplesGrowAllListsAndMarkTheirInsideFlag)
{
    FBVH e;
    // The cases are measured against this cube from 0 to 10, whose surface counts as inside.
    e.localStockBox = glm::AABB(glm::vec3(0.0f), glm::vec3(10.0f));
    struct Case
    {
        // When this is false the position is not tested, so a sample at x = 11 keeps its mark of
        // 1.
        bool checkStockBox;
        int inside;
        glm::vec3 position;
        int storedInside;
    };
    const Case cases[] = {
        {true, 1, {5, 5, 5}, 1},   // inside the stock box
        {true, 1, {10, 0, 10}, 1}, // on its surface
        {true, 1, {11, 5, 5}, 0},  // outside: the mark is dropped
        {true, 7, {5, 5, 5}, 1},   // any non-zero mark becomes 1
        {true, 0, {5, 5, 5}, 0},   // a zero mark stays zero
        {false, 1, {11, 5, 5}, 1}, // unchecked: the caller's value
        {false, 0, {11, 5, 5}, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        e.checkStockBox = c.checkStockBox;
        // 999 stands where the vertex index goes. The engine must overwrite it, while column 3,
        // row 4, layer 2 and step 1 pass through unchanged.
        LocationIndex where{3, 4, 999, 2, 1, c.inside};
        // The flags start from 10 and 20 and the ray point is shifted by 1, so a value that landed
        // in the wrong list would show.
        e.emplace_back_Data(0, c.position, 0.0, index + 10, unsigned(index + 20),
                            c.position + glm::vec3(1.0f), double(index) * 0.5, where);
        const LocationIndex& stored = e.locationIndexes.back();
        EXPECT_EQ(stored.inside, c.storedInside) << index;
        // The index is the sample's place in pathVertex, counted from 0, not the number the caller
        // passed.
        EXPECT_EQ(stored.vertexIndex, index);
        EXPECT_EQ(stored.column, 3);
        EXPECT_EQ(stored.row, 4);
        EXPECT_EQ(stored.layer, 2);
        EXPECT_EQ(stored.step, 1);
        // The fourth component is 0.1 for every case here, though none of the arguments passed has
        // that value.
        EXPECT_EQ(e.pathVertex.back(), glm::vec4(c.position, 0.1f));
        EXPECT_EQ(e.pathFlags.back(), index + 10);
        EXPECT_EQ(e.pathZFlags.back(), unsigned(index + 20));
        EXPECT_EQ(e.rayPathVertex.back(), c.position + glm::vec3(1.0f));
        EXPECT_EQ(e.speeds.back(), double(index) * 0.5);
        ++index;
    }
    // Seven cases, seven entries in each list: a sample outside the stock loses its mark but is
    // still stored, so one index serves all the lists.
    const std::size_t n = std::size(cases);
    EXPECT_EQ(e.getPathVertex().size(), n);
    EXPECT_EQ(e.getRayPathVertex().size(), n);
    EXPECT_EQ(e.getPathFlags().size(), n);
    EXPECT_EQ(e.getPathZFlags().size(), n);
    EXPECT_EQ(e.getSpeeds().size(), n);
    EXPECT_EQ(e.locationIndexes.size(), n);

    e.remainBox = glm::AABB(glm::vec3(1.0f), glm::vec3(2.0f));
    e.clearData();
    EXPECT_TRUE(e.getPathVertex().empty() && e.getRayPathVertex().empty());
    EXPECT_TRUE(e.getPathFlags().empty() && e.getPathZFlags().empty() && e.getSpeeds().empty());
    EXPECT_TRUE(e.locationIndexes.empty());
    // The box was set just before clearData, so its corner at 2 shows that only the per-sample
    // lists are emptied.
    EXPECT_EQ(e.getRemainBox().max, glm::vec3(2.0f)); // clearData keeps the rest
    e.emplace_back_Data(0, glm::vec3(1.0f), 0.0, 0, 0u, glm::vec3(0.0f), 0.0, {0, 0, 42, 1, 1, 1});
    // Numbering restarts with the emptied lists: the 42 passed in is replaced by 0.
    EXPECT_EQ(e.locationIndexes.back().vertexIndex, 0);
}

// The three ways of choosing meshes feed the same meshBvh, so the most recent build from a
// non-empty choice is the tree in use.
TEST(FbvhEngineObject, SecondTreeFollowsTheMeshSetsAndEmptyListsKeepIt)
{
    heightmaptest::HeightmapScene s;
    Mesh* box = s.own(boxMesh(glm::vec3(0.0f), glm::vec3(4.0f)));
    Mesh* other = s.own(boxMesh(glm::vec3(10.0f), glm::vec3(12.0f)));
    FBVH e;

    e.setMesh3DPocket(&s.scene, std::vector<Mesh*>{});
    // The cast selects the overload that takes a single mesh.
    e.setMesh3DPocket(&s.scene, static_cast<Mesh*>(nullptr));
    EXPECT_FALSE(e.meshBvh);

    e.setMesh3DPocket(&s.scene, box);
    ASSERT_TRUE(e.meshBvh);
    // Six faces of two triangles each.
    EXPECT_EQ(e.meshBvh->triangleCount(), 12u);
    EXPECT_EQ(e.scene, &s.scene);
    // Holding a share keeps the first tree alive, so a later tree cannot get the same address and
    // the pointer comparisons below stay meaningful.
    const std::shared_ptr<BVHImp::BVH> first = e.meshBvh;

    e.setMesh3DPocket(&s.scene, std::vector<Mesh*>{});
    e.setAllMeshs(&s.scene, {});
    e.initAllMeshs();
    e.setResidualMaterialsMeshs(&s.scene, {});
    e.initResidualMaterialsMeshs();
    // Empty lists neither clear the tree nor rebuild it, whether they are passed directly or
    // stored and then initialised.
    EXPECT_EQ(e.meshBvh, first);

    e.setAllMeshs(&s.scene, {box, other});
    // The set call must be followed by its init call; until then, queries still run against the
    // old tree.
    EXPECT_EQ(e.meshBvh, first); // storing the list builds nothing
    e.initAllMeshs();
    ASSERT_TRUE(e.meshBvh);
    EXPECT_NE(e.meshBvh, first);
    // Both boxes, 2 * 12 triangles, in a new tree.
    EXPECT_EQ(e.meshBvh->triangleCount(), 24u);

    e.setResidualMaterialsMeshs(&s.scene, {other});
    e.initResidualMaterialsMeshs();
    ASSERT_TRUE(e.meshBvh);
    // Back to 12: the tree is replaced by the residual list's one box, not extended with it.
    EXPECT_EQ(e.meshBvh->triangleCount(), 12u);

    // The tree stays usable after its device side is released.
    e.ReleaseGPU();
    // A hit in front of the ray's start cannot be at a negative distance, so the value checked
    // below must come from the query.
    float distance = -2.0f;
    EXPECT_TRUE(e.meshBvh->IntersectCPUYK({glm::vec3(11, 11, 50), glm::vec3(0, 0, -1)}, &distance));
    // The ray starts at z = 50 and meets the box top at z = 12, so it travels 38.
    EXPECT_FLOAT_EQ(distance, 38.0f);
    FBVH none;
    none.ReleaseGPU(); // no tree: nothing to do
}
