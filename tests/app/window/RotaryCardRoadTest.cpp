// The rotary carving card by hand in the program's window: a custom
// four-axis project with a box, a "Rotary Carving" operation added through
// the kind chooser (scrolled to its four-axis card), a library cutter
// chosen (its collet ticked) and the toolpath calculated in layers; after Close the card shows
// "Multiple Depths" as the panel set it, and its details button opens the
// panel again on the same operation.
#include "tests/app/window/FirstJobRoad.h"

#include "model/Coordinates.h"
#include "model/RotationReliefPath.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QCheckBox>

namespace {

using testwait::pumpUntil;

using RotaryCardReopen = FirstJobRoad;

TEST_F(RotaryCardReopen, TheCardShowsThePanelsDepthsAndOpensItAgain)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("Custom 4-Axis Machining"), design));
    // The library cutter it carves with has a 6 mm shank: its collet is
    // ticked on the set-up panel, or the carving is refused.
    QWidget* collet = byhand::find(design.page, QStringLiteral("ck_6mm"));
    ASSERT_TRUE(collet && byhand::scrollTo(collet) && byhand::clickMark(collet));
    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {30, 20, 20})});
    Mesh* box = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, box));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("rotary-model")).isEmpty());

    // "Next", "Add Toolpath", then the kind chooser scrolled down to its
    // four-axis card.
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("Next")));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtAddPath")));
    QWidget* kind = byhand::findAll(nullptr, QStringLiteral("Rotary Carving")).value(0);
    ASSERT_TRUE(byhand::scrollTo(kind));
    ASSERT_TRUE(byhand::click(kind->parentWidget(), QStringLiteral("pushButton")));
    BasePathWgt* panel = nullptr;
    ASSERT_TRUE(pumpUntil("the rotary panel", [&] {
        panel = shownPanel(design.page);
        return panel && system->getPath().size() == 1;
    }));
    auto* relief = dynamic_cast<RotationReliefPath*>(system->getPath().last());
    ASSERT_NE(relief, nullptr);
    ASSERT_TRUE(chooseCutter(*panel));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("rotary-panel")).isEmpty());
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the toolpath", [&] { return relief->getPathState() != PathState(0); }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("rotary-calculated")).isEmpty());
    ASSERT_TRUE(relief->getPathState() == PathState(1)) << script.boxes.size() << " boxes";
    ASSERT_EQ(relief->getListFinishing(), QList<bool>{false});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_cancel")));
    ASSERT_TRUE(pumpUntil("the card", [&] { return !byhand::onScreen(panel); }));
    // The card: "Multiple Depths" as the panel set it, and its details
    // button opens the panel again on the same operation.
    KnifePathDragWdg* card = nullptr;
    for (KnifePathDragWdg* each : design.page->findChildren<KnifePathDragWdg*>())
        if (byhand::onScreen(each))
            card = each;
    ASSERT_NE(card, nullptr);
    auto* depths =
        qobject_cast<QCheckBox*>(roadsteps::shownNamed(card, "chkSwitch_rotationReliefStepdown"));
    ASSERT_NE(depths, nullptr);
    EXPECT_TRUE(depths->isChecked());
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("rotary-card")).isEmpty());
    QWidget* details = roadsteps::shownNamed(card, QStringLiteral("btnImgShowDetail"));
    ASSERT_TRUE(
        pumpUntil("the details button in reach", [&] { return details && details->isEnabled(); }));
    ASSERT_TRUE(byhand::click(details));
    ASSERT_TRUE(pumpUntil("the panel again", [&] { return shownPanel(design.page) == panel; }));
    EXPECT_EQ(panel->getPathInfo(), relief);
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("rotary-reopened")).isEmpty());
}

} // namespace
