// The pocket's further entries: the earlier road one mesh at a time, the
// road over linked meshes, their grouping and the outline polygons.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pockettest::PocketScene;
using pockettest::ReadablePocket;

// The earlier road's regions of chosen meshes: an open line.
class OpenRegions : public ReadablePocket
{
public:
    using Pocket3DGenerator::getMeshesFromPolygonList;
    using ReadablePocket::ReadablePocket;
    // An override hides the base overloads of the same name, so the using declaration above keeps
    // the others callable on this class. Meshes outside openFor go through the real region code.
    std::vector<Mesh*> getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                                std::vector<glm::polygon>& outlines,
                                                Mesh* floorMesh) override
    {
        if (openFor.count(floorMesh) == 0)
            return Pocket3DGenerator::getMeshesFromPolygonList(meshes, outlines, floorMesh);
        // The first and last points differ, so the outline does not close, which is what gives -2
        // in the table below.
        return {heightmaptest::curveMesh({{0, 0, -5}, {5, 0, -5}, {5, 5, -5}})};
    }
    std::set<Mesh*> openFor;
};

// PocketScene is a protected base, so the tests use its scene, pocket and box directly, and gtest
// builds a fresh one for each test.
class PocketEntriesFurther : public ::testing::Test, protected PocketScene
{
protected:
    Mesh* block(float x, float top) { return box({x, 0, -5}, {x + 10, 10, top}); }
    // A model with no triangles: no region.
    Mesh* bare(float z)
    {
        // The empty index list leaves the three vertices without a triangle, while z still gives
        // the mesh a height to be ordered by.
        return underFrame(
            heightmaptest::meshOf({{0, 0, z}, {1, 0, z}, {0, 1, z}}, {}, MeshType::Model));
    }
};

TEST_F(PocketEntriesFurther, TheEarlierRoadOneMeshAtATime)
{
    OpenRegions road(&scene);
    Mesh* none = bare(5.0f); // the highest: taken first
    Mesh* good = block(20, -1);
    Mesh* open = block(40, -2);
    // The set matches by pointer, so this block is open whatever its real shape is.
    road.openFor = {open};
    struct Case
    {
        const char* name;
        std::vector<Mesh*> selected;
        int result;
    };
    // Without a region, a lone mesh ends with -7 but does no harm when a good one follows. An open
    // outline gives -2 even when a good, higher mesh is in the same selection.
    const Case cases[] = {
        {"a single mesh without region", {none}, -7},
        {"without region first, then a good one", {none, good}, 0},
        {"an open outline alone", {open}, -2},
        {"an open outline among several", {good, open}, -2},
    };
    // One generator runs the four cases in turn, so a result must not depend on the selection
    // before it.
    for (const Case& c : cases) {
        road.setSelectedMeshes(c.selected);
        EXPECT_EQ(road.parseSelected(flatRecord()), c.result) << c.name;
    }
}

TEST_F(PocketEntriesFurther, LinkedMeshesGroupOneWayOnly)
{
    Mesh* a = block(0, -1);
    Mesh* b = block(20, -1);
    Mesh* c = block(40, -1);
    struct Case
    {
        const char* name;
        std::vector<std::string> aLists, bLists, cLists;
        std::vector<std::vector<Mesh*>> groups;
    };
    // In the chain, a lists b and b lists c, so c joins a's group through b although a does not
    // name it.
    const Case cases[] = {
        {"no links", {}, {}, {}, {{a}, {b}, {c}}},
        {"the earlier lists the later", {b->uuid}, {}, {}, {{a, b}, {c}}},
        {"only the later lists the earlier", {}, {a->uuid}, {}, {{a}, {b}, {c}}},
        {"a chain", {b->uuid}, {c->uuid}, {}, {{a, b, c}}},
    };
    // The three meshes are shared by the cases, so each pass overwrites every link list, the empty
    // ones too.
    for (const Case& k : cases) {
        a->traceMeshIds = k.aLists;
        b->traceMeshIds = k.bLists;
        c->traceMeshIds = k.cLists;
        EXPECT_EQ(pocket.getProcessSelectedMeshesResult({a, b, c}), k.groups) << k.name;
    }
    EXPECT_TRUE(pocket.getProcessSelectedMeshesResult({}).empty());
}

TEST_F(PocketEntriesFurther, LinkedMeshesAreMachinedAsOneUnit)
{
    Mesh* a = block(0, -1);
    Mesh* b = block(20, -1);
    for (const bool linkedPair : {false, true}) {
        // The link sits on a, the earlier of the two in the selection, because a list on b alone
        // would not group them.
        a->traceMeshIds =
            linkedPair ? std::vector<std::string>{b->uuid} : std::vector<std::string>{};
        // A new generator for each pass keeps the previews of the unlinked run out of the second
        // count.
        ReadablePocket road(&scene);
        road.setSelectedMeshes({a, b});
        EXPECT_EQ(road.parseSelectedNew2(flatRecord()), 0) << linkedPair;
        EXPECT_EQ(previews(road.getMapGcodeMeshesUuid()).size(), linkedPair ? 1u : 2u)
            << linkedPair;
    }
}

TEST_F(PocketEntriesFurther, OutlinePolygonsOfLineMeshes)
{
    pocket.parseClipper({}, flatRecord(), 0.0f);
    EXPECT_TRUE(pocket.clipperPolygons.empty());
    // The fifth point repeats the first, and that makes the line a closed one.
    Mesh* square = underFrame(
        heightmaptest::curveMesh({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}));
    // The same mesh given twice yields two polygons: duplicates are not merged.
    pocket.parseClipper({square, square}, flatRecord(), 0.0f);
    ASSERT_EQ(pocket.clipperPolygons.size(), 2u);
    EXPECT_TRUE(pocket.clipperPolygons[0].closed);
}

} // namespace
