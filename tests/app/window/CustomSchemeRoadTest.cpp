// Projects by hand in the program's window with the seeded library: a
// guided 2D project turned custom by its Generate Path keeps the pocket
// card's record in its file, a laser project's set-up has no collets, and
// a relief's finishing card says when no cutter fits.
#include "app/window/ApplicationStyle.h"
#include "library/CutterLibraryStore.h"
#include "library/LibraryProvisioning.h"
#include "project/ZipUtil.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/base/ToolListWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using testwait::pumpUntil;

class CustomSchemeRecords : public FreshLibraryWindow
{
};

// The pockets the saved project's 2D scheme record lists.
QJsonArray savedPockets(const QString& saved)
{
    QByteArray json;
    for (const QString& entry : ZipUtil::getFileList(saved)) {
        if (entry.endsWith(QLatin1String("tovrin.prj"))) {
            EXPECT_TRUE(ZipUtil::extractFile(saved, entry, json));
        }
    }
    const QJsonObject schemes = QJsonDocument::fromJson(json)
                                    .object()
                                    .value("project")
                                    .toObject()
                                    .value("SchemeInfo")
                                    .toObject();
    return schemes.value("SchemeInfo2DCNC").toObject().value("lstPocket2DScheme").toArray();
}

TEST_F(CustomSchemeRecords, AProjectTurnedCustomSavesItsCardsRecords)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("2D Vector Machining"), design));
    script.answerFile({roadsteps::writeRectangleDxf(files.filePath("plate.dxf"), 60, 40)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    QWidget* stock = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial"), "Metal"));
    ASSERT_TRUE(
        roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial_2"), "Aluminium 6061"));

    // A pocket card on the rectangle with a flat end.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Pocket2D));
    auto* pocket =
        roadsteps::addSchemeCard<Pocket2DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(pocket, nullptr);
    ASSERT_TRUE(roadsteps::chooseInView(design, pocket, {drawing}));
    ASSERT_TRUE(pumpUntil("the pocket's cutter",
                          [&] { return !pocket->getSchemeItemInfo().lstTools.isEmpty(); }));

    // On to the last page, then Generate Path: the project turns custom.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour2D));
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the pocket generated", [&] {
        return ProjectManager::getInstance().getProjectInfo().emSchemeType ==
                   SchemeType::Custom3D ||
               script.boxes.size() > boxes;
    }));
    ASSERT_EQ(script.boxes.size(), boxes) << script.boxes.back().text.toStdString();

    // Ctrl+S: the card's record is in the file.
    const QString saved = files.filePath("plate.bwk");
    script.answerFile({saved});
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the project saved", [&] { return QFile::exists(saved); }));
    const QJsonArray pockets = savedPockets(saved);
    ASSERT_EQ(pockets.size(), 1);
    EXPECT_EQ(pockets.first().toObject().value("lstSelectMashID").toArray().first().toString(),
              QString::fromStdString(drawing->uuid));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("turned-custom")).isEmpty());
}

using LaserProjectDefaults = CustomSchemeRecords;

// A new laser project's set-up page offers no spindle collets to tick.
TEST_F(LaserProjectDefaults, ALaserProjectOffersNoSpindleCollets)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("Laser Engraving & Cutting"), design));
    QWidget* stock = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(byhand::onScreen(byhand::findAll(stock, "Spindle Collet Diameter").value(0)));
    EXPECT_FALSE(byhand::onScreen(byhand::findAll(stock, "ck_3mm").value(0)));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("laser-setup")).isEmpty());
}

} // namespace

namespace {

using FinishRecommendSays = CustomSchemeRecords;

// A relief on metal whose library holds no finishing cutter for the
// project's collet (one stored before the small ball noses were shipped):
// "Recommended tools" on a finishing card says so instead of leaving the
// tool slot silently empty.
TEST_F(FinishRecommendSays, AFinishingCardSaysWhenNoCutterFits)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(roadsteps::removeLibraryCutters(*library, roadsteps::shippedFinishingBalls()));
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("3-Axis Relief Carving"), design));
    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {30, 20, 5})});
    Mesh* box = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, box));
    QWidget* stock = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial"), "Metal"));
    SchemeStepWidget* page = nullptr;
    for (int step = 0; step < 6; ++step) {
        page = roadsteps::shownSchemePage(design);
        if (page && page->matchesSchemePage(PathType::Relief3D, true))
            break;
        const int before = roadsteps::schemeStack(design)->currentIndex();
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
        ASSERT_TRUE(pumpUntil("the next page", [&] {
            return roadsteps::schemeStack(design)->currentIndex() != before;
        }));
    }
    page = roadsteps::shownSchemePage(design);
    ASSERT_TRUE(page && page->matchesSchemePage(PathType::Relief3D, true));
    ASSERT_FALSE(page->schemeItems().isEmpty());
    QWidget* card = page->schemeItems().first();
    script.boxes.clear();
    QWidget* recommend = byhand::findAll(card, QStringLiteral("btn_RecommendTool")).value(0);
    ASSERT_TRUE(byhand::scrollTo(recommend));
    ASSERT_TRUE(byhand::click(recommend));
    ASSERT_TRUE(pumpUntil("the card's answer", [&] { return !script.boxes.empty(); }))
        << "the recommendation said nothing";
    // It says so, then what would serve.
    EXPECT_TRUE(
        script.boxes.back().text.contains(QLatin1String("No suitable finishing tool found. ")))
        << script.boxes.back().text.toStdString();
    EXPECT_TRUE(script.boxes.back().text.contains(QLatin1String("would serve")))
        << script.boxes.back().text.toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("finishing-card")).isEmpty());
}

} // namespace
