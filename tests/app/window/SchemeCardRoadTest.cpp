// Guided scheme cards by hand in the program's window: a laser card takes
// the shapes selected before its "Add".
#include "tests/app/window/FirstJobRoad.h"

#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/schemes/SchemeStepWidget.h"

#include <QAbstractButton>

namespace {

using testwait::pumpUntil;

using LaserCardPreselection = FirstJobRoad;

// A rectangle added and picked in a laser project, then the vector page's
// "Add Laser Vector Path": the new card holds the rectangle and says so.
TEST_F(LaserCardPreselection, ANewLaserCardTakesTheSelectedShapes)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(laserVectorPageWithRectangle(design, drawing));
    QWidget* card = roadsteps::addSchemeCard<QWidget>(roadsteps::shownSchemePage(design));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(cardHolds(card, {drawing}));
    auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    auto* button = chooser->findChild<QAbstractButton*>(QStringLiteral("btnChooseObj"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "1 Object");
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("laser-card")).isEmpty());
}

} // namespace
