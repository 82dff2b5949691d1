// The "Clipper" menu clicked in headless frames over a workspace: the
// "slice_num" field typed into, the slice tests reaching the slice-path
// generator through the installed probes, and the selection rules of the
// nesting and union tests.
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/toolpath/slicing/ShellMeshFixtures.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ClipperMenu.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <string>

namespace {

// Runs each fixture test in a workspace that has the developer panel installed and one coordinate
// system, and sends clicks and keystrokes through frames that call runDeveloperPanel. Outcomes are
// read from the global g_slice_num, from callbacks set on the path generator's probes, from
// captured output and from the meshes under the coordinate systems. The number and the panel hooks
// outlive a test, so the fixture resets both around it. The number parser is tested on its own,
// without a workspace.
constexpr int kBackspace = 8; // the key index the frames map Backspace to

class DevMenusClipper : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        app->developerPanelVisible = true;
        g_slice_num = 0;
        // ImGui finds Backspace by looking up this index in KeysDown; without the mapping the
        // presses made by erase() would not reach the text field.
        ImGui::GetIO().KeyMap[ImGuiKey_Backspace] = kBackspace;
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // coordinate system being there.
        ASSERT_FALSE(scene()
                         .addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "")
                         .empty());
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    void TearDown() override
    {
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
        g_slice_num = 0;
    }
    void openMenu()
    {
        ASSERT_TRUE(imgui.click("Clipper", [this] { runDeveloperPanel(*app); }));
    }
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    void pick(const char* item)
    {
        openMenu();
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    // One frame each: Backspace pressed, released; then the characters.
    void erase(int times)
    {
        // ImGui acts on the change from up to down, so each character needs its own release frame:
        // erase(2) runs four frames.
        for (int i = 0; i < times; ++i) {
            ImGui::GetIO().KeysDown[kBackspace] = true;
            imgui.frame([this] { runDeveloperPanel(*app); });
            ImGui::GetIO().KeysDown[kBackspace] = false;
            imgui.frame([this] { runDeveloperPanel(*app); });
        }
    }
    void type(const char* text)
    {
        // The characters wait in ImGui's input queue and the focused field takes them during the
        // next frame, so g_slice_num is up to date on return.
        ImGui::GetIO().AddInputCharactersUTF8(text);
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    // Meshes of that name under the coordinate systems (toolpaths are
    // attached, the rest children).
    int named(const std::string& name)
    {
        // Null entries are passed over. The comparison binds tighter than ?:, so each match adds
        // one.
        int n = 0;
        for (AxisNodeMesh* node : scene().getCoordinates()) {
            const std::vector<Mesh*>* lists[] = {&node->children.elements(), &node->attached};
            for (const std::vector<Mesh*>* list : lists)
                for (Mesh* mesh : *list)
                    n += mesh && mesh->name == name ? 1 : 0;
        }
        return n;
    }
    Mesh* addRect(const glm::vec3& centre, float side)
    {
        return scene().addToCoordinate(MeshHelper::createRect(centre, side, side, false));
    }
    HeadlessImGui imgui{1000.0f, 900.0f};
};

} // namespace

TEST(DevMenusClipperNumber, TheLeadingNumberOrZero)
{
    // Leading spaces and a sign are accepted and text after the digits is dropped. "- 4" gives 0
    // because of the gap after its sign. 99999999999 does not fit an int and gives 0 instead of a
    // clamped value, while 2147483647, the largest 32-bit int, is kept.
    const struct
    {
        const char* text;
        int number;
    } cases[] = {{"12", 12},   {"abc", 0},         {"", 0},
                 {"  7x", 7},  {"-3", -3},         {"+5", 5},
                 {"0012", 12}, {"99999999999", 0}, {"2147483647", 2147483647},
                 {"- 4", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(parseSliceNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST_F(DevMenusClipper, TypingSetsTheSliceNumberTheFieldShowsZeroAgain)
{
    openMenu();
    // Into the field: the click puts the cursor after its "0".
    ASSERT_TRUE(imgui.click("slice_num", [this] { runDeveloperPanel(*app); }));
    erase(1);
    type("12");
    EXPECT_EQ(g_slice_num, 12);
    imgui.frame([this] { runDeveloperPanel(*app); });
    EXPECT_EQ(g_slice_num, 12);
    // Removes both characters of "12", so the field then holds "abc" alone.
    erase(2);
    type("abc");
    EXPECT_EQ(g_slice_num, 0);
    type("5");
    EXPECT_EQ(g_slice_num, 0); // "abc5" has no leading number

    // Focus elsewhere: the field is refilled with "0" but the number stays.
    erase(4);
    // The four characters just erased were "abc5", so the field now reads "33".
    type("33");
    ASSERT_EQ(g_slice_num, 33);
    // Pressed in one frame and released in the next, near the lower right corner of the 1000 x 900
    // display and away from the field.
    imgui.frame([this] { runDeveloperPanel(*app); }, 990.0f, 890.0f, true);
    imgui.frame([this] { runDeveloperPanel(*app); }, 990.0f, 890.0f, false);
    EXPECT_EQ(g_slice_num, 33);
}

TEST_F(DevMenusClipper, TheSliceTestsReachTheSlicePathGenerator)
{
    Mesh* box = scene().addToCoordinate(
        shellmesh::meshOfFaces(shellmesh::boxFaces({0, 0, 0}, {20, 10, 5}), MeshType::Model));
    ASSERT_NE(box, nullptr);
    scene().selectMeshes({box}, true);
    std::vector<std::vector<Mesh*>> seen;
    SlicePathGenerator::LayerMap layers;
    int singleSlice = -1;
    PathGenerator& generator = *app->pathGenerator;
    // Both probes capture the locals above by reference, so they may be invoked only while this
    // test body runs. This one passes its arguments to a real generator; the single-slice probe
    // just records them and returns an empty map.
    generator.devProbes.sliceAll = [&](const std::vector<Mesh*>& meshes,
                                       const ContourParam& param) {
        seen.push_back(meshes);
        layers = SlicePathGenerator().generateSlicePath(meshes, param);
        return layers;
    };
    generator.devProbes.sliceSingle = [&](const std::vector<Mesh*>& meshes, const ContourParam&,
                                          int slice) {
        seen.push_back(meshes);
        singleSlice = slice;
        return DevProbeHooks::SliceMap{};
    };

    pick("test_slice_paths");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::vector<Mesh*>{box});
    // One entry per slicing plane of the 5 high box, each an outline.
    ASSERT_EQ(layers.size(), 10u);
    for (const auto& [layer, paths] : layers)
        EXPECT_EQ(paths.size(), 1u) << layer;

    // Set directly instead of typed. Opening the menu must leave it alone, or the probe would not
    // receive 12.
    g_slice_num = 12;
    pick("test_slice_single_path");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(singleSlice, 12);
}

TEST_F(DevMenusClipper, PairPrintsItsGroupsAndTheBooleansNeedTwoMeshes)
{
    testing::internal::CaptureStdout();
    pick("test pair");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("group size0\n"), std::string::npos);

    Mesh* a = addRect(glm::vec3(0, 0, 0), 20.0f);
    Mesh* b = addRect(glm::vec3(10, 0, 0), 20.0f);
    ASSERT_TRUE(a && b);
    // With one mesh selected neither operation may leave a result. The squares overlap, x from -10
    // to 10 and from 0 to 20, so the later union of both gives a single mesh.
    scene().selectMeshes({a}, true);
    pick("test union");
    pick("test subtract");
    EXPECT_EQ(named("gcode_test"), 0);
    scene().selectMeshes({a, b}, true);
    pick("test union");
    EXPECT_EQ(named("gcode_test"), 1);
}
