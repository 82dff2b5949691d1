// The guided four-axis road by hand in the program's window, from a fresh
// data folder as the program makes it at start (the seeded cutter library,
// the shipped operation defaults) with every value at its default: a new
// "4-Axis Rotary Carving" project on its 35 mm bar, a 30 x 20 x 20 block
// added as an STL through the left menu, "Next" to the scheme page, which
// takes the block, "Calculate Tools", which finds a roughing cutter for the
// radial depth the block asks (7.5 mm from the bar's faces) and the small
// ball noses the library ships for both finishing passes on the default
// aluminium (2 mm, then 1.5 mm), with no word and nothing chosen by hand,
// and "Generate Path", which makes every stage. Only input events reach the
// widgets; the file dialog and the library are answered by the modal seam.

#include "app/window/ApplicationStyle.h"
#include "library/LibraryProvisioning.h"
#include "model/Coordinates.h"
#include "model/DefaultParamFiles.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/schemes/Relief4DSchemeWgt.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using testwait::pumpUntil;

class GuidedFourAxisRoad : public FreshLibraryWindow
{
protected:
    void SetUp() override
    {
        FreshLibraryWindow::SetUp();
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
    }
    std::string boxTexts() const
    {
        std::string all;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            all += "\n  box: [" + box.title.toStdString() + "] " + box.text.toStdString();
        return all;
    }
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    // The operations of every coordinate system with a toolpath.
    static int generatedOperations()
    {
        int count = 0;
        for (const Coordinates* system : project().lstCoordinate)
            if (system)
                for (const Paths* path : system->getPath())
                    if (path && !path->getMapGcodeMeshesUuid().empty())
                        ++count;
        return count;
    }
};

} // namespace

TEST_F(GuidedFourAxisRoad, ABlockOnTheDefaultBarReachesItsToolpaths)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1400, 950));
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("4-Axis Rotary Carving"), design));
    ASSERT_EQ(project().emSchemeType, SchemeType::Relief4D);

    script.answerFile({roadsteps::writeBoxStl(files.filePath("block.stl"), {30, 20, 20})});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the block in the scene", [&] {
        return !project().lst3DModels.isEmpty();
    })) << boxTexts();

    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    ASSERT_GE(stack->count(), 2);
    auto* relief = qobject_cast<Relief4DSchemeWgt*>(stack->widget(1));
    ASSERT_NE(relief, nullptr);
    auto* chooser = relief->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    auto* calculate = relief->findChild<QPushButton*>(QStringLiteral("btnTxtGenerateCutter"));
    auto* rough = relief->findChild<QListWidget*>(QStringLiteral("lwRoughCutter"));
    ASSERT_TRUE(chooser && calculate && rough);

    const std::size_t boxesBeforeNext = script.boxes.size();
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the four-axis scheme page", [&] { return byhand::onScreen(relief); }))
        << boxTexts();
    ASSERT_TRUE(pumpUntil("the block chosen", [&] { return chooser->getObjCount() == 1; }));
    // The finishing stages find their cutters: the road says nothing.
    EXPECT_EQ(script.boxes.size(), boxesBeforeNext) << boxTexts();

    // The required depth is radial: the bar's faces stand 17.5 from the
    // axis, the block's 10.
    EXPECT_NEAR(project().stModelInfo.requiredCutDepth, 7.5, 0.05);

    const std::size_t boxesBeforeTools = script.boxes.size();
    ASSERT_TRUE(byhand::scrollTo(calculate));
    ASSERT_TRUE(byhand::click(calculate));
    ASSERT_TRUE(pumpUntil("a roughing cutter", [&] {
        return rough->count() > 0 || script.boxes.size() > boxesBeforeTools;
    })) << boxTexts();
    ASSERT_GT(rough->count(), 0) << boxTexts();
    EXPECT_EQ(script.boxes.size(), boxesBeforeTools) << boxTexts();
    // The finishing rows hold the shipped small ball noses the metal's
    // passes take: none is left at "None" for the user to fill.
    auto* fine = relief->findChild<QListWidget*>(QStringLiteral("lwFineCutter"));
    ASSERT_NE(fine, nullptr);
    ASSERT_EQ(fine->count(), 2);
    EXPECT_EQ(roadsteps::chooseCutterOnEmptyRows(relief, script, "Ball Nose 3.175 mm"), 0);

    QWidget* generate = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
    ASSERT_NE(generate, nullptr);
    const std::size_t boxesBeforeGenerate = script.boxes.size();
    ASSERT_TRUE(byhand::click(generate));
    ASSERT_TRUE(pumpUntil("the toolpaths", [&] {
        return generatedOperations() > 0 || script.boxes.size() > boxesBeforeGenerate;
    })) << boxTexts();
    ASSERT_TRUE(pumpUntil("every stage", [&] {
        return generatedOperations() == rough->count() + fine->count();
    })) << boxTexts();
    // The finishing passes step so that their scallops on the block's
    // faces stay within the job verdict's tolerance, and stand on them:
    // the replay on the bar has nothing to say.
    EXPECT_EQ(script.boxes.size(), boxesBeforeGenerate) << boxTexts();
    // The first metal pass with the 2 mm ball, the second with the 1.5 mm.
    QStringList cutters;
    for (const Coordinates* system : project().lstCoordinate)
        for (const Paths* path : system ? system->getPath() : QList<Paths*>())
            for (const Tool* tool : path->getTools())
                cutters << tool->getToolName();
    EXPECT_TRUE(cutters.contains(QStringLiteral("Ball Nose 2 mm")))
        << cutters.join(", ").toStdString();
    EXPECT_TRUE(cutters.contains(QStringLiteral("Ball Nose 1.5 mm")))
        << cutters.join(", ").toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("guided-four-axis-generated")).isEmpty());
}
