// A laser job's preview by hand in the program's window: a laser project
// with a drawn rectangle, a vector card made from the selection, the
// toolpath generated and previewed. The beam is drawn as the point it is,
// so switching "Display Tool" off changes only a few pixels of the view;
// a cutter with its holder (28 mm across) stood over the work before.
#include "tests/app/window/FirstJobRoad.h"

#include "model/Coordinates.h"
#include "ui/schemes/SchemeStepWidget.h"

#include <QCheckBox>
#include <QImage>
#include <QStackedWidget>

namespace {

using testwait::pumpUntil;

using LaserHeadHidden = FirstJobRoad;

TEST_F(LaserHeadHidden, DisplayToolHidesTheLaserHead)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(laserVectorPageWithRectangle(design, drawing));
    QWidget* card = roadsteps::addSchemeCard<QWidget>(roadsteps::shownSchemePage(design));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(cardHolds(card, {drawing}));
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    QStackedWidget* pages = roadsteps::schemeStack(design);
    ASSERT_NE(pages, nullptr);
    // Next shows the next page, and on the last generates. (A wait for the
    // toolpath after every Next sat out its whole limit on the page before
    // the last, and pressed on before the card held the rectangle.)
    for (int step = 0; step < 8 && system->getPath().isEmpty(); ++step) {
        const int before = pages->currentIndex();
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
        ASSERT_TRUE(pumpUntil("the next page or the toolpath", [&] {
            return pages->currentIndex() != before || !system->getPath().isEmpty();
        }));
    }
    ASSERT_FALSE(system->getPath().isEmpty());
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("laser-generated")).isEmpty());
    ASSERT_TRUE(pumpUntil("the preview button", [&] {
        QWidget* b = roadsteps::shownNamed(design.page, QStringLiteral("btnTxtMainPrevierPath"));
        return b && b->isEnabled();
    }));
    // The preview dialog with the laser toolpath ticked: its Preview.
    script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainPrevierPath")));
    QCheckBox* tool = nullptr;
    ASSERT_TRUE(pumpUntil("the preview's playback bar", [&] {
        tool = qobject_cast<QCheckBox*>(roadsteps::shownNamed(design.page, "checkBox__show_tool"));
        return tool && byhand::onScreen(roadsteps::shownNamed(design.page, "previewPlaybackWgt"));
    }));
    ASSERT_TRUE(tool->isChecked());
    ASSERT_TRUE(byhand::framesPainted(*design.view, 4));
    const QImage shown = design.view->grabFramebuffer();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("laser-preview")).isEmpty());

    // "Display Tool" off: what goes is only the beam, a point seen from
    // above, not a head the size of a coin.
    ASSERT_TRUE(byhand::clickMark(tool));
    ASSERT_FALSE(tool->isChecked());
    ASSERT_TRUE(byhand::framesPainted(*design.view, 4));
    const QImage hidden = design.view->grabFramebuffer();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("laser-preview-no-tool")).isEmpty());
    ASSERT_EQ(shown.size(), hidden.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != hidden.pixel(x, y);
    EXPECT_LT(differing, 40) << "pixels the tool covered";
}

} // namespace
