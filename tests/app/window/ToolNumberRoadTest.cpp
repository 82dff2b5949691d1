// Tool numbers on the Design page by hand in the program's window: a
// second cutter the library numbers as the first is renumbered with a word,
// and a declined number question still calculates.
#include "tests/app/window/FirstJobRoad.h"

#include "model/Tool.h"

#include <QLabel>

namespace {

using testwait::pumpUntil;

using DeclinedToolCommit = FirstJobRoad;

// Calculate in the shown panel, until the operation has a state.
testing::AssertionResult calculate(BasePathWgt& panel, Paths& operation)
{
    operation.setPathState(PathState::None);
    if (!byhand::scrollTo(roadsteps::shownNamed(&panel, QStringLiteral("btnMainCalculate"))) ||
        !byhand::click(&panel, QStringLiteral("btnMainCalculate")))
        return testing::AssertionFailure() << "Calculate cannot be clicked";
    return pumpUntil("the toolpath", [&] { return operation.getPathState() != PathState::None; });
}

TEST_F(DeclinedToolCommit, ARenumberingIsShownAndNoStillCalculates)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, drawing, false));

    // The pocket with Flat 6, T1 as the library numbers it.
    BasePathWgt* panel = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Pocket"), panel, pocket));
    ASSERT_TRUE(chooseCutter(*panel));
    // 2 mm deep: a pocket with no depth cuts nothing, and fails.
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("lineEditEndDepth"), QStringLiteral("2")));
    ASSERT_TRUE(calculate(*panel, *pocket));
    ASSERT_EQ(pocket->getPathState(), PathState::Success);
    EXPECT_EQ(pocket->getTools().value(0)->getToolNumber(), 1);
    window->activateWindow();
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnImgReturn")));

    // The contour with Flat 4, also 1 in the library: it becomes T2, and
    // the panel says why.
    ASSERT_TRUE(roadsteps::pickModel(design, drawing));
    Paths* contour = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Contour"), panel, contour));
    ASSERT_TRUE(chooseCutter(*panel, QStringLiteral("Flat 4")));
    auto* note = qobject_cast<QLabel*>(byhand::findAll(panel, "lblToolNumberNote").value(0));
    ASSERT_TRUE(byhand::scrollTo(note)) << "the renumbering is not shown";
    EXPECT_EQ(note->text(),
              "Tool number 1 is taken by another cutter in this project: this cutter is T2.");
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("renumbered")).isEmpty());

    // The user types 1 back and says No to the question: the numbers stay
    // as they are and the contour is calculated.
    QWidget* number = roadsteps::shownNamed(panel, QStringLiteral("wgtToolNumber"));
    ASSERT_TRUE(byhand::scrollTo(number));
    ASSERT_TRUE(byhand::type(number, QStringLiteral("1")));
    EXPECT_FALSE(byhand::onScreen(note));
    QWidget* depth = byhand::findAll(panel, "lineEditEndDepth").value(0);
    ASSERT_TRUE(byhand::scrollTo(depth));
    ASSERT_TRUE(byhand::type(depth, QStringLiteral("2")));
    script.answer(QMessageBox::No);
    ASSERT_TRUE(calculate(*panel, *contour));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              "Different tools are using the same tool number. Do you want to continue?");
    EXPECT_EQ(contour->getPathState(), PathState::Success);
    EXPECT_EQ(contour->getTools().value(0)->getToolNumber(), 1);
    EXPECT_EQ(pocket->getTools().value(0)->getToolNumber(), 1);
    EXPECT_TRUE(contour->getPathName().startsWith(QLatin1String("[T1]")))
        << contour->getPathName().toStdString();
}

} // namespace
