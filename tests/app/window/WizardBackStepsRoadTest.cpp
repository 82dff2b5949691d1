// The guided 3D wizard's own steps by hand in the program's window: the
// hole plate added to "3D Model Machining", Next through every page to
// "Create Contours", a contour card with the plate picked in the view and
// its selection card left open, then Back from there visits every page
// before it in reverse order, down to the set-up page. Only input events reach the
// widgets; the file dialog is answered by the modal seam.
#include "scene/Mesh.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/PlateRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"

#include <QStackedWidget>

#include <utility>
#include <vector>

namespace {

using testwait::pumpUntil;

using WizardBackSteps = plateroad::SeededWindow;

// A page as the user tells it: its kind and whether it finishes; the set-up
// page has none.
using PageKey = std::pair<int, bool>;

PageKey keyOf(QWidget* page)
{
    auto* step = qobject_cast<SchemeStepWidget*>(page);
    return step ? PageKey{int(step->config().pathType), step->config().finishing}
                : PageKey{-1, false};
}

// The button named `button`, until the stack shows another page; the page
// shown then.
testing::AssertionResult stepWith(const roadsteps::DesignPage& design, const QString& button,
                                  std::vector<PageKey>& visited)
{
    QStackedWidget* stack = roadsteps::schemeStack(design);
    const int before = stack->currentIndex();
    if (!byhand::click(design.page, button))
        return testing::AssertionFailure() << button.toStdString() << " cannot be clicked";
    if (auto moved = pumpUntil("another page", [&] { return stack->currentIndex() != before; });
        !moved)
        return moved;
    visited.push_back(keyOf(stack->currentWidget()));
    return testing::AssertionSuccess();
}

TEST_F(WizardBackSteps, BackFromContoursVisitsEveryStepInReverse)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* plate = nullptr;
    ASSERT_TRUE(plateroad::plateProject(*window, script, files.path(),
                                        QStringLiteral("3D Model Machining"), design, plate));
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);

    // Next from the set-up page to the last one, the pages seen in order.
    std::vector<PageKey> forward{keyOf(stack->currentWidget())};
    // The pages stand once the set-up page is left.
    const PageKey contours{int(PathType::Contour3D), false};
    while (forward.back() != contours && forward.size() < 10)
        ASSERT_TRUE(stepWith(design, QStringLiteral("btnTxtMainNext"), forward))
            << roadsteps::saidInBoxes(script);
    ASSERT_EQ(stack->currentIndex(), stack->count() - 1);
    // The plate's holes bring their pages; roughing and finishing stand
    // between them and the contours.
    const std::vector<PageKey> expected{{-1, false},
                                        {int(PathType::Thread3D), false},
                                        {int(PathType::Drill3D), false},
                                        {int(PathType::Pocket3D), false},
                                        {int(PathType::Pocket3D), true},
                                        {int(PathType::Contour3D), false}};
    EXPECT_EQ(forward, expected);

    // A contour card with the plate picked in the view, its selection card
    // left open as a user leaves it.
    auto* card =
        roadsteps::addSchemeCard<Contour3DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(card, nullptr);
    auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    ASSERT_NE(chooser, nullptr);
    if (!chooser->popup() || !chooser->popup()->isOpen())
        ASSERT_TRUE(byhand::click(chooser, QStringLiteral("btnChooseObj")));
    ASSERT_TRUE(
        pumpUntil("the selection card", [&] { return byhand::onScreen(chooser->popup()); }));
    plate->updateBoundingBox();
    const glm::AABB bounds = plate->getWorldBounds();
    ASSERT_TRUE(byhand::framesPainted(*design.view));
    ASSERT_TRUE(byhand::hoverAndClickView(
        *design.view, glm::vec3(bounds.min.x + 25, bounds.min.y + 8, bounds.max.z)));
    auto* selection = qobject_cast<SelectObject3DCard*>(chooser->popup());
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(pumpUntil("the plate taken",
                          [&] { return selection->chooseObjBtn()->getObjCount() == 1; }));

    // Back from the contours, one page at a time.
    std::vector<PageKey> backward{keyOf(stack->currentWidget())};
    while (stack->currentIndex() > 0 && backward.size() <= forward.size())
        ASSERT_TRUE(stepWith(design, QStringLiteral("btnBcak"), backward));
    EXPECT_EQ(backward, std::vector<PageKey>(forward.rbegin(), forward.rend()));
}

} // namespace
