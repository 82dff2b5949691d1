// Tab records and their markers: a change of the tab settings reaches every
// placed tab whose marker is in the scene.
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "tests/support/EngineScene.h"
#include "toolpath/engine/CuboidSupport.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/TriangleSupport.h"

#include "render/core/Geometry.h"

#include <gtest/gtest.h>

namespace {

// A record and its marker are tied together by the marker's uuid alone. The fixture puts the
// marker into the scene and hands the record to the test, which keeps it in its own list.
struct TabRecords : ::testing::Test
{
    // A placed tab: its marker in the scene and its record.
    support place(const glm::vec3& at, int shape = 0, float length = 4.0f, float height = 1.0f)
    {
        // The helper is given half the length, so the marker's side equals the tab's length.
        Mesh* marker = MeshHelper::creatTriangle(at, length / 2.0f);
        world.scene.add(marker);
        support tab;
        tab.shape = shape;
        tab.length = length;
        // The tab's height is stored in the record's width field, and its extent along the path in
        // length.
        tab.width = height;
        tab.idmesh = marker->uuid;
        tab.position = at;
        return tab;
    }
    Mesh* marker(const support& tab) { return world.scene.getMeshById(tab.idmesh); }
    static float side(Mesh* mesh)
    {
        const glm::AABB& b = mesh->geometry->bounds;
        return b.max.x - b.min.x;
    }

    // The scene is declared before the generator, which holds a pointer to it, so it is built
    // first and destroyed last.
    brenwick::test::EngineScene world;
    PathGenerator generator{&world.scene};
};

TEST_F(TabRecords, ShapeSelectionWidthAndHeightReachEveryPlacedTab)
{
    std::vector<support> tabs{place({10, 0, 0}), place({20, 0, 0}, 1)};
    const glm::vec3 before = marker(tabs[0])->getPosWorld();
    struct Case
    {
        int selection;
        int stored;
    };
    // A selection of 2 is stored as shape 1. The order 2, 0, 1 makes each round change the stored
    // shape, so a call that did nothing would be noticed.
    for (const Case& c : {Case{2, 1}, Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.selection);
        generator.resetSupporttabs(c.selection, 6.0f, 1.5f, tabs);
        for (const support& tab : tabs) {
            EXPECT_EQ(tab.shape, c.stored);
            EXPECT_EQ(tab.length, 6.0f);
            EXPECT_EQ(tab.width, 1.5f);
            EXPECT_FLOAT_EQ(side(marker(tab)), 6.0f);
        }
    }
    // The marker keeps its place; only its square changes.
    const glm::vec3 after = marker(tabs[0])->getPosWorld();
    EXPECT_EQ(before, after);
    EXPECT_EQ(tabs[0].position, glm::vec3(10, 0, 0));
}

TEST_F(TabRecords, TheTemplateFormCopiesTheShapeAsItStands)
{
    std::vector<support> tabs{place({10, 0, 0})};
    support templ;
    // The form that takes a selection turns 2 into 1; this one must copy even a 5 unchanged.
    templ.shape = 5;
    templ.length = 3.0f;
    templ.width = 0.5f;
    generator.resetSupporttabs(templ, tabs);
    EXPECT_EQ(tabs[0].shape, 5);
    EXPECT_EQ(tabs[0].length, 3.0f);
    EXPECT_EQ(tabs[0].width, 0.5f);
    EXPECT_FLOAT_EQ(side(marker(tabs[0])), 3.0f);
}

TEST_F(TabRecords, ARecordWhoseMarkerIsGoneKeepsItsValues)
{
    std::vector<support> tabs{place({10, 0, 0}, 1, 4.0f, 1.0f), place({20, 0, 0})};
    Mesh* gone = marker(tabs[0]);
    // The marker leaves the scene before it is deleted, so the later lookup by uuid finds nothing
    // instead of a dangling pointer.
    world.scene.remove(gone);
    delete gone;
    generator.resetSupporttabs(0, 8.0f, 2.0f, tabs);
    EXPECT_EQ(tabs[0].shape, 1);
    EXPECT_EQ(tabs[0].length, 4.0f);
    EXPECT_EQ(tabs[0].width, 1.0f);
    // The missing marker skips its own record but does not stop the loop, so the tab after it
    // still gets the new length.
    EXPECT_EQ(tabs[1].length, 8.0f);
}

TEST_F(TabRecords, ANewTabIsAppendedAfterTheOthersTakeItsSize)
{
    // Adding a tab resets the existing ones to the new tab's record and only
    // then appends it.
    std::vector<support> tabs{place({10, 0, 0}), place({20, 0, 0})};
    const support added = place({30, 0, 0}, 1, 7.0f, 2.5f);
    generator.resetSupporttabs(added, tabs);
    tabs.push_back(added);
    ASSERT_EQ(tabs.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tabs[i].shape, 1);
        EXPECT_EQ(tabs[i].length, 7.0f);
        EXPECT_FLOAT_EQ(side(marker(tabs[i])), 7.0f);
    }
    // The new record comes last and keeps its own marker id; the reset copies sizes and shape to
    // the others.
    EXPECT_EQ(tabs[2].idmesh, added.idmesh);
}

TEST_F(TabRecords, DeletingATabMarkerChangesNothing)
{
    std::vector<support> tabs{place({10, 0, 0})};
    generator.deletesupporttab(tabs[0].idmesh);
    // The marker can still be found after the call, so taking it out of the scene is left to the
    // caller.
    EXPECT_NE(marker(tabs[0]), nullptr);
    EXPECT_EQ(tabs[0].length, 4.0f);

    // Without a scene no marker can be looked up, so the records keep their values, just as when a
    // marker is gone.
    PathGenerator sceneless(nullptr);
    sceneless.resetSupporttabs(1, 9.0f, 9.0f, tabs);
    EXPECT_EQ(tabs[0].length, 4.0f);
}

// Counts its destructions, to show the owners delete tabs through the
// base pointer.
class CountedCuboid : public CuboidSupport
{
public:
    explicit CountedCuboid(int& deleted)
        : CuboidSupport(glm::dvec3(0.0), glm::dvec3(10, 4, 1), glm::dvec3(1, 0, 0)),
          deleted(deleted)
    {
    }
    // The list holds base pointers, so this runs only because the base destructor is virtual.
    ~CountedCuboid() override { ++deleted; }

private:
    int& deleted;
};

TEST_F(TabRecords, TabObjectsAreDeletedByClearAndWithTheirHelper)
{
    // The tabs refer to this local counter, while the generator belongs to the fixture and lives
    // longer. Both counted tabs must therefore be gone before the test returns.
    int deleted = 0;
    generator.pathHelper = std::make_shared<PathHelper>();
    generator.pathHelper->supports.push_back(std::make_unique<CountedCuboid>(deleted));
    generator.pathHelper->supports.push_back(std::make_unique<TriangleSupport>(
        glm::vec3(0.0f), glm::vec3(10, 4, 1), glm::vec3(1, 0, 0)));
    generator.clear();
    EXPECT_EQ(deleted, 1);
    // Clearing empties the list but keeps the helper, which the next lines fill again.
    EXPECT_TRUE(generator.pathHelper->supports.empty());

    generator.pathHelper->supports.push_back(std::make_unique<CountedCuboid>(deleted));
    generator.pathHelper.reset();
    EXPECT_EQ(deleted, 2);
}

} // namespace
