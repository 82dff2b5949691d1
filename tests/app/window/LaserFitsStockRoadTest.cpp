// A laser job that reaches past its stock asks the fit question the
// three-axis roads ask: by hand in the program's window from a fresh data
// folder, a laser project with a drawing longer than the default stock,
// its vector card, and Next until the road generates. The question says
// how far the drawing reaches beyond the stock's sides; answered No,
// nothing is made.
#include "tests/app/window/FirstJobRoad.h"

#include "model/Coordinates.h"

#include <QStackedWidget>

namespace {

using testwait::pumpUntil;

using LaserFitsStock = FirstJobRoad;

TEST_F(LaserFitsStock, ADrawingPastTheStockIsAskedAbout)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("Laser Engraving & Cutting"), design));
    script.answerFile({roadsteps::writeRectangleDxf(files.filePath("long.dxf"), 130, 40)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::LaserVector));
    Scene& scene = *design.scene;
    if (scene.selectedMeshes != std::vector<Mesh*>{drawing}) {
        ASSERT_TRUE(byhand::clickView(*design.view, roadsteps::lowerEdge(drawing)));
        ASSERT_TRUE(pumpUntil("the drawing picked",
                              [&] { return scene.selectedMeshes == std::vector<Mesh*>{drawing}; }));
    }
    QWidget* card = roadsteps::addSchemeCard<QWidget>(roadsteps::shownSchemePage(design));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(cardHolds(card, {drawing}));

    // The question answered No once it is grabbed for the record.
    bool asked = false;
    QString said;
    script.act([&](QDialog& box, const ModalSeam::BoxRecord& record) {
        asked = true;
        said = record.text;
        box.show();
        byhand::saveGrab(&box, QStringLiteral("laser-fit-question"));
        return static_cast<int>(QMessageBox::No);
    });
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    QStackedWidget* pages = roadsteps::schemeStack(design);
    ASSERT_NE(pages, nullptr);
    for (int step = 0; step < 8 && !asked && system->getPath().isEmpty(); ++step) {
        const int before = pages->currentIndex();
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
        ASSERT_TRUE(pumpUntil("the next page, the question or the toolpath", [&] {
            return pages->currentIndex() != before || asked || !system->getPath().isEmpty();
        }));
    }
    ASSERT_TRUE(asked) << "no fit question: " << roadsteps::saidInBoxes(script);
    EXPECT_TRUE(said.contains(QLatin1String("does not fit its stock"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("beyond its sides"))) << said.toStdString();
    // The job works on a drawing, and the question says so.
    EXPECT_TRUE(said.startsWith(QLatin1String("The drawing does not fit its stock")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("with the drawing as it lies?"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("model"))) << said.toStdString();
    EXPECT_TRUE(system->getPath().isEmpty() ||
                system->getPath().first()->getMapGcodeMeshesUuid().empty());
}

} // namespace
