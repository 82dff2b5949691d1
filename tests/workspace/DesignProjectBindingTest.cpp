// The Design page rebuilt from an opened project: the scheme page a CNC 3D
// project was saved on found again by its id, the stored page index
// clamped, the Back and Next buttons, a project saved on its operation list
// reopened in its custom mode, the stock grid of a round bar, the project
// summary texts, saving the scheme pages and closing the project; and the
// scene's answers the page installs on every workspace that binds.
#include "tests/workspace/DesignBindingFixture.h"

#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "workspace/ChamferDownLines.h"

#include <QStackedWidget>

#include <cmath>

namespace {

using designbinding::DesignBindingFixture;
using designbinding::stepPage;

class DesignProjectBinding : public DesignBindingFixture
{
protected:
    // A CNC 3D project saved on a scheme page, its pages built in another
    // order than the strategy's usual one.
    void savedCnc3D(const QString& pageId, int storedIndex)
    {
        usePages({stepPage(PathType::Contour3D), stepPage(PathType::Pocket3D, true),
                  stepPage(PathType::Pocket3D, false)});
        project().emSchemeType = SchemeType::CNC3D;
        project().bCurSchemeWidget = true;
        project().strCNC3DSchemePageId = pageId;
        project().nSchemePageIndex = storedIndex;
    }
};

TEST_F(DesignProjectBinding, CncThreeDProjectReopensOnThePageItsIdNames)
{
    struct Case
    {
        const char* savedId;
        int storedIndex;
        int shownIndex;
        const char* storedId;
    };
    const Case cases[] = {
        {"pocket3d_fine", 1, 2, "pocket3d_fine"}, // found although stored at 1
        {"contour3d", 0, 1, "contour3d"},
        {"thread3d", 3, 0, "setup"}, // no such page
        {"", 2, 0, "setup"},         // saved without an id
        {"setup", 3, 0, "setup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedId);
        page->closeProject();
        savedCnc3D(QString::fromLatin1(c.savedId), c.storedIndex);
        page->updateProject();
        EXPECT_EQ(schemePages->count(), 4);
        EXPECT_EQ(schemePages->currentIndex(), c.shownIndex);
        EXPECT_EQ(project().nSchemePageIndex, c.shownIndex);
        EXPECT_EQ(project().strCNC3DSchemePageId, QString::fromLatin1(c.storedId));
        EXPECT_EQ(rightPanel->currentIndex(), 0);
    }
}

TEST_F(DesignProjectBinding, StoredPageIndexIsClampedAndButtonsFollowThePage)
{
    struct Case
    {
        int storedIndex;
        int shownIndex;
        bool backShown;
        const char* nextText;
    };
    const Case cases[] = {
        {7, 2, true, "Generate Path"}, // past the end: the last page
        {2, 2, true, "Generate Path"},
        {1, 1, true, "Next"},
        {0, 0, false, "Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedIndex);
        page->closeProject();
        usePages({stepPage(PathType::Relief3D), stepPage(PathType::Contour3D)});
        project().emSchemeType = SchemeType::Relief3D;
        project().bCurSchemeWidget = true;
        project().nSchemePageIndex = c.storedIndex;
        page->updateProject();
        EXPECT_EQ(schemePages->currentIndex(), c.shownIndex);
        EXPECT_EQ(project().nSchemePageIndex, c.shownIndex);
        EXPECT_EQ(!back->isHidden(), c.backShown);
        EXPECT_EQ(next->text(), QString::fromLatin1(c.nextText));
        EXPECT_TRUE(next->isEnabled());
    }
}

TEST_F(DesignProjectBinding, SchemePagesAreRestoredFromTheProjectAndStoredOnSave)
{
    usePages({stepPage(PathType::Pocket2D), stepPage(PathType::Contour2D)});
    project().emSchemeType = SchemeType::CNC2D;
    project().bCurSchemeWidget = true;
    project().nSchemePageIndex = 1;
    project().SchemeInfo2DCNC.lstPocket2DScheme = {Pocket2DSchemeItemInfo(),
                                                   Pocket2DSchemeItemInfo()};
    project().SchemeInfo2DCNC.lstContour2DScheme = {Contour2DSchemeItemInfo()};
    page->updateProject();
    ASSERT_EQ(schemePages->count(), 3);
    EXPECT_EQ(stepAt(1)->schemeItems().size(), 2);
    EXPECT_EQ(stepAt(2)->schemeItems().size(), 1);

    project().SchemeInfo2DCNC = SchemeInfo2DCNC();
    page->saveProject();
    EXPECT_EQ(project().SchemeInfo2DCNC.lstPocket2DScheme.size(), 2);
    EXPECT_EQ(project().SchemeInfo2DCNC.lstContour2DScheme.size(), 1);

    // On the operation list the scheme pages are not the project's state.
    project().bCurSchemeWidget = false;
    project().SchemeInfo2DCNC = SchemeInfo2DCNC();
    page->saveProject();
    EXPECT_TRUE(project().SchemeInfo2DCNC.lstPocket2DScheme.isEmpty());
}

TEST_F(DesignProjectBinding, ProjectSavedOnItsOperationListReopensInItsCustomMode)
{
    struct Case
    {
        SchemeType saved;
        bool fourAxis;
        SchemeType reopened;
        StockShapeType shape;
        bool backHidden;
    };
    const Case cases[] = {
        {SchemeType::CNC2D, false, SchemeType::Custom3D, Square, false},
        {SchemeType::PCB, false, SchemeType::Custom3D, Square, false},
        {SchemeType::Relief4D, true, SchemeType::Custom4D, RoundBar, false},
        {SchemeType::Custom3D, false, SchemeType::Custom3D, Square, true},
        {SchemeType::Custom4D, true, SchemeType::Custom4D, RoundBar, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.saved));
        page->closeProject();
        list->setBackBtnVisible(true);
        const int opened = list->openCount();
        project().emSchemeType = c.saved;
        project().b4DType = c.fourAxis;
        project().bCurSchemeWidget = false;
        project().stStockInfo.StockShape = RoundBar;
        page->updateProject();
        EXPECT_EQ(project().emSchemeType, c.reopened);
        EXPECT_EQ(project().stStockInfo.StockShape, c.shape);
        EXPECT_EQ(rightPanel->currentIndex(), 2);
        EXPECT_EQ(list->openCount(), opened + 1);
        EXPECT_EQ(!list->isBackBtnVisible(), c.backHidden);
    }
}

TEST_F(DesignProjectBinding, RoundBarGridIsTheSquareInscribedInItsSection)
{
    project().emSchemeType = SchemeType::Custom4D;
    project().b4DType = true;
    project().bCurSchemeWidget = false;
    project().stStockInfo.StockShape = RoundBar;
    project().stStockInfo.length = 120.0;
    project().stStockInfo.diameter = 50.0;
    page->updateProject();
    const glm::AABB box = workspace->gridBox();
    const float side = 50.0f / std::sqrt(2.0f);
    EXPECT_NEAR(box.max.x - box.min.x, 120.0f, 1e-3f);
    EXPECT_NEAR(box.max.y - box.min.y, side, 1e-3f);
    EXPECT_NEAR(box.max.z - box.min.z, side, 1e-3f);
    EXPECT_NEAR(side, 35.355f, 1e-3f);
}

TEST_F(DesignProjectBinding, ProjectSummaryTexts)
{
    struct Case
    {
        const char* name;
        int machine;
        // The collets by code; the stock panel rebuilds the diameters.
        QVector<int> collets;
        SchemeType scheme;
        StockShapeType shape;
        const char* machineText;
        const char* clampText;
        const char* sizes;
        const char* shapeText;
    };
    const Case cases[] = {
        {"three axis",
         3,
         {},
         SchemeType::Custom3D,
         Square,
         "Orvik Pro",
         "",
         "(X)100mm;(Y)60mm;(Z)20.5mm",
         ""},
        {"bar",
         0,
         {3, 1},
         SchemeType::Custom4D,
         RoundBar,
         "Quenby",
         "6mm, 3.175mm",
         "(X)100mm;(D)35mm",
         "RoundBar"},
        {"square bar",
         9,
         {4},
         SchemeType::Relief4D,
         Square,
         "Other",
         "6.35mm",
         "(X)100mm;(Y)60mm;(Z)20.5mm",
         "Square"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project().emMachineType = c.machine;
        project().vecClamDiameter = c.collets;
        project().emSchemeType = c.scheme;
        project().bCurSchemeWidget = false;
        StockInfo& stock = project().stStockInfo;
        stock.StockShape = c.shape;
        stock.length = 100.0;
        stock.width = 60.0;
        stock.height = 20.5;
        stock.diameter = 35.0;
        stock.material.name = QStringLiteral("Oak");
        page->__updateUIProjectInfo();
        const ProjectBasicInfoLabelsWgt::Texts& texts =
            list->getProjectBasicInfoLabelsWgt()->texts();
        EXPECT_EQ(texts.machine, QString::fromLatin1(c.machineText));
        EXPECT_EQ(texts.clamps, QString::fromLatin1(c.clampText));
        EXPECT_EQ(texts.sizes, QString::fromLatin1(c.sizes));
        EXPECT_EQ(texts.shape, QString::fromLatin1(c.shapeText));
        EXPECT_EQ(texts.material, QStringLiteral("Oak"));
        EXPECT_EQ(texts.isFourAxis, isFourAxisScheme(c.scheme));
        EXPECT_EQ(rightPanel->currentIndex(), 2);
    }
}

// Whether the generator's down-line callback is the scene's own function.
bool hasSceneDownLines(const PathGenerator& generator)
{
    using Collect = std::vector<Mesh*> (*)(std::vector<glm::AABB>&, std::vector<float>&);
    const Collect* installed = generator.chamferDownLines.target<Collect>();
    return installed && *installed == &boundChamferDownLines;
}

TEST_F(DesignProjectBinding, EveryWorkspaceTheFacadeIsHandedGetsTheChamferDownLines)
{
    // Handed before the page was made, and one handed while it stands (as
    // the view's workspace is made after the page), with no dialog ever
    // opened.
    Interaction& facade = *Interaction::getInstance();
    EXPECT_TRUE(hasSceneDownLines(*workspace->generator));
    {
        HeadlessWorkspace later;
        EXPECT_FALSE(later.generator->chamferDownLines) << "not the facade's yet";
        facade.takeView(&later);
        EXPECT_TRUE(hasSceneDownLines(*later.generator));
    }
    EXPECT_EQ(&facade.view(), &WorkspaceView::idle()) << "the workspace left as it went";
    // Once the page is gone it installs nothing more.
    page.reset();
    HeadlessWorkspace after;
    facade.takeView(&after);
    EXPECT_FALSE(after.generator->chamferDownLines);
}

TEST_F(DesignProjectBinding, ClosingLeavesAFreshPage)
{
    usePages({stepPage(PathType::Pocket2D), stepPage(PathType::Contour2D)});
    project().emSchemeType = SchemeType::CNC2D;
    project().bCurSchemeWidget = true;
    project().nSchemePageIndex = 2;
    list->setBackBtnVisible(true);
    page->updateProject();
    ASSERT_EQ(schemePages->count(), 3);
    ASSERT_FALSE(child<QWidget>("widgetRight")->isHidden());

    page->closeProject();
    EXPECT_EQ(schemePages->count(), 1);
    EXPECT_TRUE(child<QWidget>("widgetRight")->isHidden());
    // Removing the shown scheme page is no page change of the closed
    // project: the menu stays closed.
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(list->clearCount(), 1);
    EXPECT_FALSE(list->isBackBtnVisible());
    EXPECT_EQ(objects->modelClearCount(), 1);
    EXPECT_FALSE(page->isChoosing());
    EXPECT_EQ(page->currentChooseWidget(), nullptr);
}

TEST_F(DesignProjectBinding, OpeningRebuildsTheCoordinateSystemsTheProjectNames)
{
    auto* top = new Coordinates;
    top->setId(0);
    auto* bottom = new Coordinates;
    bottom->setId(1);
    project().lstCoordinate.insert(0, top);
    project().lstCoordinate.insert(1, bottom);
    project().emSchemeType = SchemeType::Custom3D;
    project().bCurSchemeWidget = false;
    project().emOriginPoint = 2;
    project().stStockInfo.length = 100.0;
    project().stStockInfo.width = 60.0;
    project().stStockInfo.height = 20.0;
    page->updateProject();
    // Both kept (not recreated) and placed on the stored origin.
    EXPECT_EQ(project().lstCoordinate.value(0), top);
    EXPECT_EQ(project().lstCoordinate.value(1), bottom);
    EXPECT_EQ(top->getOriginPoint(), 2);
    EXPECT_EQ(bottom->getOriginPoint(), 7);
    EXPECT_EQ(list->lastCoordinateEdit(), (QList<bool>{true, true, false, false}));
}

} // namespace
