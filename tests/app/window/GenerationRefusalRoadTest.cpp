// Generate Path refused with its reason, by hand in the program's window
// with the seeded library database: a 2D vector project on a drawn
// 80 x 60 plate. A contour card cut through a 3 mm stock takes the
// recommended cutter; the stock then grows past that cutter's flute on the
// set-up page, and Generate Path says the flute no longer reaches the cut
// depth and what to do, keeping the card with its cutter and making no
// toolpath. A contour cut through the stock is not recommended a ball
// nose, and one chosen by hand is refused for the lip its rounded tip would
// leave along the part's bottom edge. With no card on any page, Generate
// Path says there is nothing to generate and what to press. Only input events reach the widgets;
// boxes and file dialogs are answered by the modal seam.
#include "model/Coordinates.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

using testwait::pumpUntil;

class GenerationRefusalRoad : public FreshLibraryWindow
{
protected:
    // A 2D vector project with the 80 x 60 plate drawn and added, aluminium
    // stock of `height` mm typed on the set-up page.
    void plateProject(const QTemporaryDir& files, double height)
    {
        ASSERT_TRUE(newProjectShown(QStringLiteral("2D Vector Machining")));
        script.answerFile({roadsteps::writeRectangleDxf(files.filePath("plate.dxf"), 80, 60)});
        ASSERT_TRUE(roadsteps::addAndPickDrawing(design, plate));
        stock = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
        ASSERT_NE(stock, nullptr);
        ASSERT_TRUE(roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial"), "Metal"));
        ASSERT_TRUE(roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial_2"),
                                           "Aluminium 6061"));
        ASSERT_TRUE(typeStockHeight(height));
    }
    testing::AssertionResult typeStockHeight(double height)
    {
        if (!byhand::type(stock, QStringLiteral("dspbHeight"), QString::number(height)))
            return testing::AssertionFailure() << "the height cannot be typed";
        return pumpUntil("the stock's height", [&] {
            return ProjectManager::getInstance().getProjectInfo().stStockInfo.height == height;
        });
    }
    // Back, until the set-up page shows again.
    testing::AssertionResult backToSetUp()
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        while (stack && stack->currentIndex() > 0) {
            const int before = stack->currentIndex();
            if (!byhand::click(design.page, QStringLiteral("btnBcak")))
                return testing::AssertionFailure() << "Back cannot be clicked";
            if (auto back =
                    pumpUntil("the page before", [&] { return stack->currentIndex() < before; });
                !back)
                return back;
        }
        return testing::AssertionSuccess();
    }
    // Generate Path on the page shown, until a box answers it; its text.
    QString generateRefused()
    {
        QWidget* generate = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
        EXPECT_EQ(byhand::shownText(generate), "Generate Path");
        const std::size_t before = script.boxes.size();
        if (!generate || !byhand::click(generate) ||
            !pumpUntil("the refusal", [&] { return script.boxes.size() > before; }))
            return QString();
        return script.boxes.back().text;
    }
    static bool nothingGenerated()
    {
        Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
        return system && system->getPath().isEmpty();
    }

    Mesh* plate = nullptr;
    QWidget* stock = nullptr;
};

using CutterReachRoad = GenerationRefusalRoad;
using NothingToGenerateRoad = GenerationRefusalRoad;
using ThroughCutFlatTipRoad = GenerationRefusalRoad;

} // namespace

TEST_F(CutterReachRoad, ACutterChosenBeforeTheStockGrewIsRefusedAndItsCardKept)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(plateProject(files, 3.0));

    // The contour card on the plate's outline, cut through the 3 mm stock.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour2D));
    SchemeStepWidget* contours = roadsteps::shownSchemePage(design);
    auto* contour = roadsteps::addSchemeCard<Contour2DSchemeItemWgt>(contours);
    ASSERT_NE(contour, nullptr);
    ASSERT_TRUE(roadsteps::chooseInView(design, contour, {plate}));
    ASSERT_TRUE(pumpUntil("the contour's cutter", [&] {
        return !contour->getSchemeItemInfo().lstTools.isEmpty() &&
               !contour->getSchemeItemInfo().lstTools.first().getToolName().isEmpty();
    })) << boxTexts();
    ASSERT_TRUE(contour->getSchemeItemInfo().cutThrough);
    const Tool chosen = contour->getSchemeItemInfo().lstTools.first();
    ASSERT_GE(chosen.getFluteLength(), 3.0);

    // The stock grows past the flute on the set-up page.
    const double height = chosen.getFluteLength() + 5.0;
    ASSERT_TRUE(backToSetUp());
    ASSERT_TRUE(typeStockHeight(height));
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour2D)) << boxTexts();
    ASSERT_EQ(contour->getSchemeItemInfo().lstTools.value(0).getId(), chosen.getId())
        << "the card keeps its cutter";

    const QString refusal = generateRefused();
    const QString depth = QString::number(height, 'f', 3);
    EXPECT_EQ(
        refusal,
        QStringLiteral("2D Contour-1: Flute is shorter than the cut depth: the cut depth is "
                       "%1 mm; the flute of \"%2\" is %3 mm, so its shank would go into "
                       "the material. Choose a cutter whose flute reaches %1 mm, on the card or "
                       "from the library. Add a cutter that reaches the depth if there is none.")
            .arg(depth, chosen.getToolName(), QString::number(chosen.getFluteLength(), 'g', 6)))
        << boxTexts();
    EXPECT_TRUE(nothingGenerated());
    ASSERT_EQ(contours->schemeItems().size(), 1);
    EXPECT_EQ(contours->schemeItems().first(), contour);
    EXPECT_EQ(contour->getSchemeItemInfo().lstTools.value(0).getId(), chosen.getId());
    EXPECT_EQ(contour->getSchemeItemInfo().lstSelectMashID, std::vector<std::string>{plate->uuid});
}

TEST_F(NothingToGenerateRoad, AnEmptyContourPageSaysWhyAndWhatToPress)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(plateProject(files, 10.0));
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour2D));
    auto* add = roadsteps::shownSchemePage(design)->findChild<QPushButton*>("btnTxtAddPath");
    ASSERT_NE(add, nullptr);

    EXPECT_EQ(generateRefused(),
              QStringLiteral("No toolpath has been set up: no page holds a card with chosen "
                             "objects. Press %1 on this page (or add a card on another), choose "
                             "its objects, then press Generate Path.")
                  .arg(add->text()))
        << boxTexts();
    EXPECT_TRUE(nothingGenerated());
    EXPECT_TRUE(roadsteps::shownSchemePage(design)->matchesSchemePage(PathType::Contour2D, false));
}

TEST_F(ThroughCutFlatTipRoad, ABallThroughTheStockIsNotRecommendedAndRefusedWhenChosen)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(plateProject(files, 10.0));

    // The contour card on the plate's outline, cut through (its default).
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour2D));
    auto* contour =
        roadsteps::addSchemeCard<Contour2DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(contour, nullptr);
    const std::size_t boxesBefore = script.boxes.size();
    ASSERT_TRUE(roadsteps::chooseInView(design, contour, {plate}));
    ASSERT_TRUE(contour->getSchemeItemInfo().cutThrough);
    ASSERT_TRUE(pumpUntil("the recommendation's answer", [&] {
        const QList<Tool> tools = contour->getSchemeItemInfo().lstTools;
        return script.boxes.size() > boxesBefore ||
               (!tools.isEmpty() && !tools.first().getToolName().isEmpty());
    })) << boxTexts();
    // Whatever it offers has a flat tip (the 3.175 mm collet's flat end is
    // too short for 10 mm, so it may offer none and say which collet serves).
    for (const Tool& tool : contour->getSchemeItemInfo().lstTools) {
        if (!tool.getToolName().isEmpty()) {
            EXPECT_EQ(tool.getToolType(), static_cast<int>(ToolType::FlatEnd))
                << tool.getToolName().toStdString();
        }
    }

    // The ball nose whose flute reaches 10 mm, chosen by hand from the
    // library with the card's edit button.
    ASSERT_EQ(
        roadsteps::chooseCutterOnRows(contour, script, QStringLiteral("Ball Nose 2 mm"), false), 1)
        << boxTexts();
    ASSERT_EQ(contour->getSchemeItemInfo().lstTools.value(0).getToolName(), "Ball Nose 2 mm");

    EXPECT_EQ(generateRefused(),
              QStringLiteral("2D Contour-1: \"Ball Nose 2 mm\" ends in a ball: cut through the "
                             "stock, it leaves a lip 1.00 mm high along the part's bottom edge "
                             "that joins the part to the stock. Choose a flat end to cut the "
                             "part free."))
        << boxTexts();
    EXPECT_TRUE(nothingGenerated());
}
