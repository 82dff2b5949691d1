// The four-axis relief scheme page's object choice by hand in the program's
// window: a new "4-Axis Rotary Carving" project, whose scheme page has
// nothing chosen ("Calculate Tools" off), a box added as an STL through the
// left menu, then "Next": the page takes the box as its choice, its choose
// button and the project hold it, and "Calculate Tools" is on. Only input events
// reach the widgets; the file dialog is answered by the modal seam.

#include "model/DefaultParamFiles.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/schemes/Relief4DSchemeWgt.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

using testwait::pumpUntil;

// From a first start's library and defaults: Next recommends the page's
// cutters, and stays on the set-up where roughing finds none.
class Relief4DChooseHandOver : public FreshLibraryWindow
{
protected:
    void SetUp() override
    {
        FreshLibraryWindow::SetUp();
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
    }
    static const SchemeInfo4DRelief& stored()
    {
        return ProjectManager::getInstance().getProjectInfo().SchemeInfo4DRelief;
    }
};

TEST_F(Relief4DChooseHandOver, CalculateToolsFollowsTheChosenCount)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1400, 950));
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("4-Axis Rotary Carving"), design));
    ASSERT_EQ(ProjectManager::getInstance().getProjectInfo().emSchemeType, SchemeType::Relief4D);

    // The scheme page behind the setup page: nothing chosen yet, no tools
    // to calculate for.
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    ASSERT_GE(stack->count(), 2);
    auto* relief = qobject_cast<Relief4DSchemeWgt*>(stack->widget(1));
    ASSERT_NE(relief, nullptr);
    auto* chooser = relief->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    auto* calculate = relief->findChild<QPushButton*>(QStringLiteral("btnTxtGenerateCutter"));
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(calculate, nullptr);
    EXPECT_FALSE(calculate->isEnabled());
    EXPECT_EQ(chooser->getObjCount(), 0);

    // A box added through the left menu, then "Next": the page takes the
    // models as its choice and shows its tools ready to be calculated.
    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {30, 20, 20})});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the box in the scene", [&] {
        return !ProjectManager::getInstance().getProjectInfo().lst3DModels.isEmpty();
    }));
    EXPECT_FALSE(calculate->isEnabled());
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the four-axis scheme page", [&] { return byhand::onScreen(relief); }))
        << boxTexts();
    ASSERT_TRUE(pumpUntil("the box chosen", [&] { return chooser->getObjCount() == 1; }));
    ASSERT_EQ(stored().lstSelectMashID.size(), 1u);
    Mesh* box = design.scene->getMeshById(stored().lstSelectMashID.front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, MeshType::Model);
    EXPECT_EQ(stored().nSelectObjCount, 1);
    EXPECT_EQ(chooser->getObjectIDList(), stored().lstSelectMashID);
    EXPECT_TRUE(byhand::onScreen(calculate));
    EXPECT_TRUE(calculate->isEnabled());
    byhand::saveGrab(window, QStringLiteral("relief4d-chosen"));
}

} // namespace
