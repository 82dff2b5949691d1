// The "GCODEController" menu clicked in headless frames over a workspace:
// the preview player's speed items, the display origin on the stock box,
// play, and the developer test programs from the settings.
#include "base/AppSettings.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewMesh.h"
#include "tests/base/AppSandbox.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/commands/ChangeGridCommand.h"
#include "workspace/devpanel/GcodeControllerMenu.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <QTemporaryDir>

#include <fstream>

namespace {

// Loads this short program into the workspace's viewer, clicks menu items in headless frames and
// reads the effect back from the viewer and its line mesh. The line mesh is null until a program
// is loaded, so tests that dereference it check it first. The speed arithmetic is tested both as
// plain functions and through the menu. One test writes the program to a file and lets the menu
// load it through a setting.
const char* const kProgram = "G0 X0 Y0 Z5\nG1 Z-1 F300\nG1 X10 Y5\nG1 X20 Y0\n";

class DevMenusGcode : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        app->developerPanelVisible = true;
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    void TearDown() override
    {
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    void pick(const char* item)
    {
        ASSERT_TRUE(imgui.click("GCODEController", [this] { runDeveloperPanel(*app); }));
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    Controller::GcodeViewer& viewer() { return *app->gcodeViewer; }
    HeadlessImGui imgui{1000.0f, 700.0f};
};

} // namespace

TEST_F(DevMenusGcode, SpeedItemsDoubleAndHalveWithAFloorOfOneHundred)
{
    struct Case
    {
        int speed, doubled, halved;
    };
    // Halving uses whole numbers and stops at 100: 201 gives 100, and 150 would give 75 but is
    // raised to 100. Doubling has no such floor, so 0 stays 0, while halving 0 gives 100.
    for (const Case& c : {Case{300, 600, 150}, Case{201, 402, 100}, Case{150, 300, 100},
                          Case{100, 200, 100}, Case{0, 0, 100}, Case{1000, 2000, 500}}) {
        EXPECT_EQ(doubledMoveSpeed(c.speed), c.doubled) << c.speed;
        EXPECT_EQ(halvedMoveSpeed(c.speed), c.halved) << c.speed;
    }

    viewer().loadContent(kProgram);
    ASSERT_NE(viewer().lineMesh(), nullptr);
    for (const Case& c : {Case{300, 600, 150}, Case{0, 0, 100}}) {
        SCOPED_TRACE(c.speed);
        viewer().setMoveSpeed(static_cast<float>(c.speed));
        pick("increase movespeed");
        EXPECT_EQ(viewer().getMoveSpeed(), c.doubled);
        // The speed is set again because the click before changed it; halving from 600 would give
        // 300, not the expected 150.
        viewer().setMoveSpeed(static_cast<float>(c.speed));
        // Both speed items show the same text, and the "##half" part of the id selects the halving
        // one.
        pick("increase movespeed##half");
        EXPECT_EQ(viewer().getMoveSpeed(), c.halved);
    }
}

TEST_F(DevMenusGcode, OffsetToOriginUsesTheStockBox)
{
    viewer().loadContent(kProgram);
    ASSERT_NE(viewer().lineMesh(), nullptr);
    // The command's redo() is called directly to set a stock of 200 x 100 x 30. The expected
    // origin is minus half the size in x and y, -100 and -50, and plus half the height in z, 15.
    ChangeGridCommand(app->scene.get(), glm::vec3(200.0f, 100.0f, 30.0f), false, true).redo();
    pick("offset to origin");
    const glm::vec3 origin = viewer().lineMesh()->displayOrigin;
    EXPECT_FLOAT_EQ(origin.x, -100.0f);
    EXPECT_FLOAT_EQ(origin.y, -50.0f);
    EXPECT_FLOAT_EQ(origin.z, 15.0f);
}

TEST_F(DevMenusGcode, PlayFlipsAndShowAllReachesTheEnd)
{
    // Before a program is loaded the items change nothing.
    pick("Play");
    pick("ShowAll");
    EXPECT_EQ(viewer().lineMesh(), nullptr);

    viewer().loadContent(kProgram);
    ASSERT_NE(viewer().lineMesh(), nullptr);
    // The state after loading is recorded instead of assumed; one click must invert it and a
    // second must bring it back.
    const bool before = viewer().lineMesh()->playing;
    pick("Play");
    EXPECT_NE(viewer().lineMesh()->playing, before);
    pick("Play");
    EXPECT_EQ(viewer().lineMesh()->playing, before);
    pick("Reset");
    pick("ShowAll");
    EXPECT_FLOAT_EQ(viewer().getProgress(), 1.0f);
}

TEST_F(DevMenusGcode, TestProgramsComeFromTheSettings)
{
    // A private home: the settings written here never reach a real one.
    AppSandbox sandbox;
    pick("Load GCode 3axis");
    EXPECT_EQ(viewer().lineMesh(), nullptr);
    // A key that is not in the settings yields an empty path, and the click above then loads
    // nothing.
    EXPECT_TRUE(developerTestFile("GCode3Axis").isEmpty());

    // The folder is deleted with this object, so it has to live until the menu has loaded the
    // file.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("three-axis.nc");
    {
        // The block ends the stream's life, which flushes and closes the file before it is read.
        std::ofstream out(path.toStdString());
        out << kProgram;
    }
    AppSettings::openConfig()->setValue("Developer/GCode3Axis", path);
    pick("Load GCode 3axis");
    ASSERT_NE(viewer().lineMesh(), nullptr);
    EXPECT_GT(viewer().getTotalSegCount(), 0);
    // Loading through the menu also starts playback, without a click on "Play".
    EXPECT_TRUE(viewer().lineMesh()->playing);
}
