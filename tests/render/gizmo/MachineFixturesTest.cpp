// The machine fixtures of the gizmo collection on a real scene, read by the
// real loader from the assembled STL files above the test program.
#include "tests/render/gizmo/GizmoSceneFixture.h"

#include "render/gizmo/MachinePartRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MachineFixtures = GizmoSceneFixture;

// The search resumes one character after the last hit, so overlapping matches count too: "aa"
// occurs twice in "aaa".
int occurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Selects the bed plate "4lsk_t" and the rotary unit "4lsk_r". The jaw offset of 10 reappears as
// the "+ 10.0f" in the expected x positions of the tests that use this selection.
MachinePartSelection fourAxisParts(int jawType)
{
    MachinePartSelection s;
    s.show4LskT = true;
    s.show4LskR = true;
    s.jawType = jawType;
    s.jawOffset = 10.0f;
    return s;
}

} // namespace

TEST_F(MachineFixtures, TheRotaryHeightIsTheSameForEveryStock)
{
    // Heights below, at and above 35 all give 35, so the result does not depend on the argument.
    for (float height : {10.0f, 35.0f, 80.0f})
        EXPECT_FLOAT_EQ(MachinePartRules::calculateOffset(height), 35.0f) << height;
}

TEST_F(MachineFixtures, EveryFixtureIsReadFromItsFileBesideTheProgram)
{
    auto collection = makeCollection();
    collection->init_path();
    ASSERT_EQ(collection->paths.size(), 12u);
    for (const auto& [key, path] : collection->paths) {
        // Loading and placing are separate steps: this call fills the mesh cache, while the part
        // stays out of the scene and its inScene flag stays false.
        collection->ensureMeshLoaded(key);
        Mesh* part = collection->meshes[key];
        ASSERT_NE(part, nullptr) << key;
        // The mesh carries its key as its name, which lets a part be found in the scene with
        // getMeshByName.
        EXPECT_EQ(part->name, key);
        EXPECT_FALSE(collection->inScene[key]) << key;
        EXPECT_FALSE(part->getLocalBounding().isEmpty()) << key;
        // Loaded in the machine-part opacity.
        ASSERT_FALSE(part->children.empty()) << key;
        EXPECT_FLOAT_EQ(part->children[0]->material->opacity, 0.95f) << key;
    }
}

TEST_F(MachineFixtures, FourAxisPartsSitOnTheRotaryAxisAtTheGizmoCorner)
{
    auto collection = makeCollection();
    // The signs of the selected point choose the side of the workpiece: a coordinate of 0 stays in
    // the middle and a positive one goes to half the size. With a size of 100 x 35 x 35 the corner
    // becomes (0, 0, 17.5).
    collection->selectAxis(glm::vec3(0.0f, 0.0f, 5.0f));
    collection->init_path();
    collection->setWorkpieceMode(GizmoCollection::FourAxis);
    collection->selection = fourAxisParts(1);
    testing::internal::CaptureStdout();
    collection->setWorkpieceDimensions(100.0f, 35.0f, 35.0f);
    collection->updateFromSelection();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[DBG] place 4lsk_t target newpos (world) = (0.000000, 0.000000, "
                       "17.500000)"),
              std::string::npos)
        << out;

    const glm::vec3 corner(0.0f, 0.0f, 17.5f);
    Mesh* plate = collection->meshes["4lsk_t"];
    Mesh* unit = collection->meshes["4lsk_r"];
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(unit, nullptr);
    // Jaw type 1 adds 5 to the base distance of 66.666664, and the jaw offset adds 10, so the
    // plate lies at x = -81.666664. The unit follows the same sum, 133 + 5 + 10 = 148, and z is
    // counted from the corner: 17.5 - 82.5 = -65.
    expectNear(plate->getPosWorld(), corner + glm::vec3(-(71.666664f + 10.0f), -74.0f, -82.5f),
               "bed plate");
    expectNear(unit->getPosWorld(), corner + glm::vec3(-(138.0f + 10.0f), -52.0f, -53.0f),
               "rotary unit");
    for (Mesh* part : {plate, unit}) {
        EXPECT_TRUE(holds(scene, "nosave", part));
        EXPECT_TRUE(part->visibility());
    }
}

TEST_F(MachineFixtures, JawTypesOutsideTheTableAddNoExtraOffset)
{
    struct Case
    {
        int jawType;
        float plateBase;
        float unitBase;
    };
    // Types 3 and -1 are outside the table and share the bases of type 0. Type 2 adds its anchor
    // offset of 10 to both: 66.666664 becomes 76.666664 and 133 becomes 143.
    const Case cases[] = {{3, 66.666664f, 133.0f},
                          {-1, 66.666664f, 133.0f},
                          {0, 66.666664f, 133.0f},
                          {2, 76.666664f, 143.0f}};
    for (const Case& c : cases) {
        // Type 0 has an extra offset of 32, yet its plate and unit stand where those of an unknown
        // type do. These two parts follow anchorOffset, not this value.
        EXPECT_FLOAT_EQ(MachinePartRules::getExtraOffsetX(c.jawType), c.jawType == 0   ? 32.0f
                                                                      : c.jawType == 2 ? 16.0f
                                                                                       : 0.0f);
        EXPECT_FLOAT_EQ(MachinePartRules::anchorOffset(c.jawType), c.jawType == 2 ? 10.0f : 0.0f);
        // A new collection for each case, so no part or position of the previous jaw type carries
        // over.
        auto collection = makeCollection();
        collection->init_path();
        collection->setWorkpieceMode(GizmoCollection::FourAxis);
        collection->setComponentSelection(fourAxisParts(c.jawType));
        // The gizmo sits at the origin from construction: the corner is 0.
        expectNear(collection->meshes["4lsk_t"]->getPosWorld(),
                   glm::vec3(-(c.plateBase + 10.0f), -74.0f, -82.5f), "bed plate");
        expectNear(collection->meshes["4lsk_r"]->getPosWorld(),
                   glm::vec3(-(c.unitBase + 10.0f), -52.0f, -53.0f), "rotary unit");

        // A jaw of an unknown type is shifted by the jaw offset alone.
        if (c.jawType == 3) {
            MachinePartSelection jaw = fourAxisParts(3);
            jaw.showClaw0 = true;
            collection->setComponentSelection(jaw);
            // The four-axis mode sets a default size of 100 x 35 x 35, so y is 35 and the jaw is
            // expected at z = -17.5.
            const float y = collection->workpieceSize.y;
            expectNear(collection->meshes["4claw_0"]->getPosWorld(),
                       glm::vec3(10.0f - 10.0f, -19.0f, -(y / 2.0f)), "jaw");
        }
    }
}

TEST_F(MachineFixtures, TheBedPlateFollowsTheRuleOfItsMode)
{
    auto collection = makeCollection();
    collection->init_path();
    MachinePartSelection s;
    s.show4LskT = true;
    collection->setWorkpieceMode(GizmoCollection::ThreeAxis);
    collection->setComponentSelection(s);
    Mesh* plate = collection->meshes["4lsk_t"];
    ASSERT_NE(plate, nullptr);
    // (100, 50, 20) from the three-axis mode.
    expectNear(plate->getPosWorld(), glm::vec3(-15.2f, -15.0f, -49.5f), "three-axis plate");

    // The variant alone selects another row for the same part: the plate moves by -89 in x and
    // -45.5 in y and keeps its z. The pointer stays usable because the cached mesh is moved, not
    // loaded again.
    s.variant = 1;
    collection->setComponentSelection(s);
    expectNear(plate->getPosWorld(), glm::vec3(-104.2f, -60.5f, -49.5f), "second row");

    collection->setWorkpieceMode(GizmoCollection::FourAxis);
    // Changing the mode does not move parts, so the placement has to be asked for. The selection's
    // jaw fields were left at their defaults and add nothing, which leaves x at the bare base of
    // -66.666664.
    collection->updateAllPlacements();
    expectNear(plate->getPosWorld(), glm::vec3(-66.666664f, -74.0f, -82.5f), "four-axis plate");
}

TEST_F(MachineFixtures, AModeAloneMovesNothingDimensionsDo)
{
    auto collection = makeCollection();
    collection->selectAxis(glm::vec3(10.0f, 10.0f, 5.0f));
    collection->init_path();
    MachinePartSelection s;
    s.showLskT = true;
    collection->setWorkpieceMode(GizmoCollection::ThreeAxis);
    collection->setComponentSelection(s);
    Mesh* plate = collection->meshes["lsk_t"];
    ASSERT_NE(plate, nullptr);
    // A positive selection on a 100 x 50 x 20 workpiece puts the corner at (50, 25, 10). The plate
    // hangs 36.5 below it, at z = -26.5.
    const glm::vec3 placed(50.0f, 25.0f, 10.0f - 36.5f);
    expectNear(plate->getPosWorld(), placed, "three-axis bed plate");

    // The switch replaces the workpiece size at once, but a placed part keeps its position until
    // something places it again.
    collection->setWorkpieceMode(GizmoCollection::FourAxis);
    expectNear(collection->workpieceSize, glm::vec3(100.0f, 35.0f, 35.0f), "four-axis default");
    expectNear(plate->getPosWorld(), placed, "not moved by the mode");
    EXPECT_TRUE(holds(scene, "nosave", plate));

    collection->setWorkpieceMode(GizmoCollection::ThreeAxis);
    collection->setWorkpieceDimensions(60.0f, 40.0f, 10.0f);
    // The corner is now (30, 20, 5) and the drop 26.5, so z = -21.5. The drop follows the height:
    // 20 + 16.5 before, 10 + 16.5 here.
    expectNear(plate->getPosWorld(), glm::vec3(30.0f, 20.0f, 5.0f - 26.5f), "moved by the size");
}

TEST_F(MachineFixtures, ARemovedPartIsShownAgainFromTheCache)
{
    auto collection = makeCollection();
    collection->init_path();
    MachinePartSelection s;
    s.showLskL = true;
    collection->setWorkpieceMode(GizmoCollection::ThreeAxis);
    testing::internal::CaptureStdout();
    collection->setComponentSelection(s);
    Mesh* backstop = collection->meshes["lsk_l"];
    ASSERT_NE(backstop, nullptr);
    EXPECT_TRUE(holds(scene, "nosave", backstop));

    // Hiding takes the part out of the layer, makes it invisible and clears its flag, but does not
    // delete the mesh. The pointer can therefore still be read below.
    s.showLskL = false;
    collection->setComponentSelection(s);
    EXPECT_FALSE(holds(scene, "nosave", backstop));
    EXPECT_FALSE(backstop->visibility());
    EXPECT_FALSE(collection->inScene["lsk_l"]);
    EXPECT_EQ(collection->meshes["lsk_l"], backstop) << "kept in the cache";

    s.showLskL = true;
    collection->setComponentSelection(s);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(collection->meshes["lsk_l"], backstop);
    EXPECT_TRUE(holds(scene, "nosave", backstop));
    EXPECT_TRUE(backstop->visibility());
    // The capture spans both times the part was shown, so a single loading message means that the
    // second one used the cached mesh. The size of partMeshes likewise shows that the part was not
    // registered twice.
    EXPECT_EQ(occurrences(out, "loading ["), 1) << out;
    EXPECT_EQ(collection->partMeshes.size(), 1u);
}

TEST_F(MachineFixtures, APartWithoutBoundsIsReportedAndNotAdded)
{
    auto collection = makeCollection();
    // A mesh without geometry has no bounds to place it by. It is put straight into the cache
    // under a real key, so placeMeshByKey finds it there without init_path or a file.
    Mesh* empty = new Mesh("hollow", nullptr, MeshType::Model);
    // Hidden beforehand, so the visibility check at the end would notice a placement that went on
    // in spite of the missing box.
    empty->show(false);
    collection->meshes["lsk_t"] = empty;
    collection->inScene["lsk_t"] = false;
    testing::internal::CaptureStdout();
    collection->placeMeshByKey("lsk_t");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[DBG] modelLocalBox for lsk_t is null!\n"), std::string::npos) << out;
    EXPECT_FALSE(holds(scene, "nosave", empty));
    EXPECT_FALSE(empty->visibility());
    EXPECT_EQ(empty->getPosWorld(), glm::vec3(0.0f));
}

TEST_F(MachineFixtures, EachPartHasOneLabelThatFollowsIt)
{
    auto collection = makeCollection();
    collection->selectAxis(glm::vec3(-30.0f, 20.0f, 5.0f));
    // The stock size and the switch are set before the position update, because that call makes
    // the first placement. Its argument is half the stock: (30, 20, 5) for 60 x 40 x 10.
    collection->stockSize = glm::vec3(60.0f, 40.0f, 10.0f);
    collection->machinePartsEnabled = true;
    collection->updatePositionWithHalfSize(glm::vec3(30.0f, 20.0f, 5.0f));

    // The enabled default: bed plate, tailstock, unit and four jaws.
    const std::vector<Mesh*>& labels = scene.layers["axis_sprite"];
    ASSERT_EQ(collection->partMeshes.size(), 7u);
    ASSERT_EQ(labels.size(), collection->partMeshes.size());
    for (const char* key :
         {"4lsk_t", "4lsk_l", "lisko4_r", "4claw_0", "4claw_1", "4claw_2", "4claw_3"})
        EXPECT_TRUE(collection->inScene[key]) << key;
    // Label i is compared with part i, so both lists must keep the same order. The labels are held
    // by reference to the scene's layer, so the second call sees its current contents.
    const auto expectFollowing = [&](const char* when) {
        for (std::size_t i = 0; i < labels.size(); ++i)
            expectNear(labels[i]->getPosWorld(), collection->partMeshes[i]->getPosWorld(), when);
    };
    expectFollowing("after the first placement");
    for (Mesh* label : labels)
        EXPECT_FALSE(label->visibility()) << "the view's label switch shows them";

    // The resize moves the parts. The labels must move with them, and the unchanged count shows
    // that they are reused.
    collection->setWorkpieceDimensions(120.0f, 80.0f, 30.0f);
    expectFollowing("after a resize");
    EXPECT_EQ(labels.size(), 7u) << "no second label";
}

TEST_F(MachineFixtures, TheCollectionTakesItsPartsAndLabelsWithIt)
{
    auto collection = makeCollection();
    collection->init_path();
    MachinePartSelection s;
    s.showLskT = true;
    s.showLiskoL = true;
    collection->setComponentSelection(s);
    ASSERT_EQ(collection->partMeshes.size(), 2u);
    // Saved before the reset, since the collection cannot be asked afterwards. The gizmo mesh
    // stays in the scene when the collection goes, unlike the parts and their labels.
    Mesh* gizmo = collection->axisGizmo;
    collection.reset();
    EXPECT_TRUE(scene.layers["axis_sprite"].empty());
    EXPECT_EQ(scene.getMeshByName("lsk_t"), nullptr);
    EXPECT_EQ(scene.getMeshByName("lisko_l"), nullptr);
    EXPECT_EQ(scene.getMeshByName("axis_axis"), gizmo);
}

TEST_F(MachineFixtures, WithoutASceneThePartsArePlacedButNotAdded)
{
    // The host answers null for the scene but still supplies the loader and the folder, so the
    // parts can be read and positioned.
    GizmoCollection collection(nullptr, hostOn(nullptr));
    collection.init_path();
    MachinePartSelection s;
    s.showLskT = true;
    collection.setComponentSelection(s);
    Mesh* plate = collection.meshes["lsk_t"];
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->visibility());
    // The flag records actual membership in a scene, so it stays false although the part is loaded
    // and visible.
    EXPECT_FALSE(collection.inScene["lsk_t"]);
    EXPECT_TRUE(scene.layers["nosave"].size() == 2u) << "only the fixture's helper and ruler";
}
