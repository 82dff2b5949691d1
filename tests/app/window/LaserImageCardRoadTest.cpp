// A laser job by hand in the program's window whose image page holds a
// card with no picture chosen: a laser project with a drawn rectangle, an
// image card added on the image page, and Generate Path. The road names
// the card, says that it has no picture to engrave and what to do, and
// makes nothing.
#include "tests/app/window/FirstJobRoad.h"

#include "model/Coordinates.h"
#include "ui/schemes/SchemeStepWidget.h"

namespace {

using testwait::pumpUntil;

using LaserImageCardSays = FirstJobRoad;

TEST_F(LaserImageCardSays, AnImageCardWithoutAPictureIsNamedAndNothingIsMade)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(laserVectorPageWithRectangle(design, drawing));
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::LaserImage));
    SchemeStepWidget* images = roadsteps::shownSchemePage(design);
    QWidget* card = roadsteps::addSchemeCard<QWidget>(images);
    ASSERT_NE(card, nullptr);

    QWidget* generate = roadsteps::shownNamed(design.page, QStringLiteral("btnTxtMainNext"));
    ASSERT_NE(generate, nullptr);
    ASSERT_EQ(byhand::shownText(generate), QStringLiteral("Generate Path"));
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    const std::size_t before = script.boxes.size();
    ASSERT_TRUE(byhand::click(generate));
    ASSERT_TRUE(pumpUntil("the road's word", [&] { return script.boxes.size() > before; }));
    const QString said = script.boxes[before].text;
    EXPECT_TRUE(
        said.contains(QLatin1String("card \"Laser Image-1\" of the Create Laser Image page")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("No image has been selected!"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("Choose the pictures to engrave")))
        << said.toStdString();
    EXPECT_TRUE(system->getPath().isEmpty());
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("laser-image-card-empty")).isEmpty());
}

} // namespace
