// The Design page as a scheme strategy's context: choosing a scheme for a
// new project (stock defaults, coordinate system, right panel), the model
// preselection, pages added with full or partial wiring, the page walk with
// its buttons, Back, the return from the operation list, which pages let
// the object list pick, the setup page's drop filter and file imports.
#include "tests/workspace/DesignBindingFixture.h"

#include "model/Drill3DPath.h"
#include "model/Paths.h"
#include "model/Pocket2DPath.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "tests/support/ModalScript.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "widgets/ImagePulseHighlighter.h"

#include <QAction>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using designbinding::DesignBindingFixture;
using designbinding::stepPage;

class SchemeContext : public DesignBindingFixture
{
protected:
    // A mesh of `kind` in the workspace's scene, selected.
    Mesh* selectedMesh(int kind, const std::string& uuid)
    {
        // The geometry is empty and the material null, since these tests look at kind, uuid and
        // selection and never at a shape.
        auto* mesh = new Mesh(new Geometry(), nullptr, kind);
        mesh->uuid = uuid;
        workspace->mainScene->add(mesh);
        // Passing false keeps what is already selected, so repeated calls build up a selection in
        // call order.
        workspace->mainScene->selectMesh(mesh, false);
        return mesh;
    }

    // Calls go through the interface a scheme strategy sees, not through the page's own type.
    ISchemeContext* context() { return page.get(); }

    // A guided project on its scheme pages, shown from the setup page.
    void guided(SchemeType scheme, std::vector<SchemeStepConfig> pages)
    {
        // The pages must be in place before the scheme is chosen, because choosing it is what puts
        // them behind the setup page.
        usePages(std::move(pages));
        page->sltSelectScheme(scheme, {});
    }
};

TEST_F(SchemeContext, ChoosingASchemeSetsItsStockDefaultsAndFirstPage)
{
    struct Case
    {
        SchemeType scheme;
        bool fourAxis;
        double length, width, height, diameter;
        int rightPage;
        int origin;
    };
    // Four-axis rows expect a diameter of 35, while three-axis rows expect the seeded 77 to
    // survive, as those schemes leave the diameter alone. Guided schemes land on right panel page
    // 0 and custom ones on page 1.
    const Case cases[] = {
        {SchemeType::Relief4D, true, 100, 35, 35, 35, 0, 11},
        {SchemeType::CNC2D, false, 100, 100, 20, 77, 0, 0},
        {SchemeType::Custom4D, true, 100, 35, 35, 35, 1, 11},
        {SchemeType::Custom3D, false, 100, 100, 20, 77, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        page->closeProject();
        ProjectManager::getInstance().resetProjectInfo();
        // Seeds differ from what each scheme should set, so a default that was never written shows
        // up. They go in after the reset, which would otherwise wipe them.
        project().stStockInfo.diameter = 77.0;
        project().stStockInfo.StockShape = RoundBar;
        project().nGraphihcessMaxNum = 9;
        page->sltSelectScheme(c.scheme, {});
        const StockInfo& stock = project().stStockInfo;
        EXPECT_EQ(project().emSchemeType, c.scheme);
        EXPECT_EQ(project().b4DType, c.fourAxis);
        // The seeded round bar is replaced by a square stock for four-axis schemes too.
        EXPECT_EQ(stock.StockShape, Square);
        EXPECT_DOUBLE_EQ(stock.length, c.length);
        EXPECT_DOUBLE_EQ(stock.width, c.width);
        EXPECT_DOUBLE_EQ(stock.height, c.height);
        EXPECT_DOUBLE_EQ(stock.diameter, c.diameter);
        EXPECT_EQ(rightPanel->currentIndex(), c.rightPage);
        EXPECT_TRUE(ProjectManager::getInstance().getIsNewProject());
        // The strategy set up the top side; its first layer took id 0.
        Coordinates* top = ProjectManager::getInstance().getCurCoordinates();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->getOriginPoint(), c.origin);
        // The seeded 9 is discarded: numbering restarts at 0 and the one new layer moves the
        // counter to 1.
        EXPECT_EQ(project().nGraphihcessMaxNum, 1);
    }
}

TEST_F(SchemeContext, CustomModeGoesToTheOperationListWithoutItsBackButton)
{
    // Shown first, so that finding it hidden afterwards is the work of initCustomMode.
    list->setBackBtnVisible(true);
    context()->initCustomMode(false);
    EXPECT_FALSE(list->isBackBtnVisible());
    EXPECT_FALSE(project().bCurSchemeWidget);
    EXPECT_FALSE(project().b4DType);
    // Page 2 of the right panel is the operation list, as opposed to the scheme pages on 0 and the
    // custom start on 1.
    EXPECT_EQ(rightPanel->currentIndex(), 2);
    ASSERT_NE(ProjectManager::getInstance().getCurCoordinates(), nullptr);
    EXPECT_EQ(objects->getItemCounts(), 1); // the new system's first layer
}

TEST_F(SchemeContext, AutoSelectKeepsModelsOnceAndSkipsStepEdges)
{
    selectedMesh(MeshType::Model, "model");
    selectedMesh(MeshType::StepModel, "face-a");
    selectedMesh(MeshType::StepModel, "face-b");
    selectedMesh(MeshType::StepEdges, "edges");
    std::vector<std::string> ids;
    int count = 0;
    // The ids are appended in selection order, and the edges mesh is left out although it is
    // selected.
    context()->autoSelectModels(ids, count);
    EXPECT_EQ(ids, (std::vector<std::string>{"model", "face-a", "face-b"}));
    // A second call on the same list shows the difference between the kinds: "model" is already
    // there and is not repeated, while both step faces are appended again. Callers that need
    // unique ids must start from an empty list.
    context()->autoSelectModels(ids, count);
    EXPECT_EQ(ids, (std::vector<std::string>{"model", "face-a", "face-b", "face-a", "face-b"}));
}

TEST_F(SchemeContext, PagesAddedAsWidgetsMissTheClearAndMenuWiring)
{
    // One page is built by the context from its configuration, the other is made here and handed
    // over. Both end up behind the setup page, which makes three.
    SchemeStepWidget* wired = context()->addSchemePage(stepPage(PathType::Pocket2D));
    auto* lent = new SchemeStepWidget(stepPage(PathType::Contour2D), nullptr);
    context()->addSchemeWidget(lent, true);
    ASSERT_EQ(schemePages->count(), 3);
    EXPECT_EQ(schemePages->widget(1), wired);
    EXPECT_EQ(schemePages->widget(2), lent);
    // Only the lent page is bound to the board wizard.
    EXPECT_EQ(pcb->pagesBound(), (QList<QWidget*>{lent}));

    // Enabled beforehand, so that a signal getting through with false would be noticed.
    menu->setEnabled(true);
    // A face session runs; only the wired page's clear ends it.
    StepFaceSelection::beginSimilarityChoose(true);
    emit lent->sigClearChooseObj();
    emit lent->sigEnableMenuList(false);
    EXPECT_TRUE(StepFaceSelection::isSimilarityChooseActive());
    EXPECT_TRUE(menu->isEnabled());

    // The same two signals from the wired page do take effect, which shows that the silence above
    // is a matter of wiring and not of the signals.
    emit wired->sigClearChooseObj();
    emit wired->sigEnableMenuList(false);
    EXPECT_FALSE(StepFaceSelection::isSimilarityChooseActive());
    EXPECT_FALSE(menu->isEnabled());

    // Both begin a scheme-page face session before the page's own start:
    // for a 3D drill only a start from a scheme page begins a hole choice.
    Drill3DPath drill;
    drill.setType(PathType::Drill3D);
    // The manager keeps a pointer to this local drill, so it is cleared again before the drill
    // goes out of scope.
    ProjectManager::getInstance().setCurPath(&drill);
    // Sent by the lent page on purpose: it lacks the clear and menu wiring but does have the start
    // wiring.
    emit lent->sigStartChooseObj({}, lent, 1);
    EXPECT_EQ(StepFaceSelection::stepFaceChooseState().chooseSessionKind,
              StepFaceSelection::StepFaceChooseSessionKind::ThreadHole);
    ProjectManager::getInstance().setCurPath(nullptr);
}

TEST_F(SchemeContext, WalkingThePagesSetsButtonsIndexAndPageId)
{
    // Three step pages plus the setup page make four. The false on the pocket page is what turns
    // its page id into the rough variant.
    guided(SchemeType::CNC3D, {stepPage(PathType::Drill3D), stepPage(PathType::Pocket3D, false),
                               stepPage(PathType::Contour3D)});
    ASSERT_EQ(schemePages->count(), 4);
    struct Step
    {
        int index;
        bool backShown;
        const char* nextText;
        const char* pageId;
    };
    // The last step page swaps "Next" for "Generate Path". The walk ends by returning to the setup
    // page, so the button text and the hidden Back button are checked as changes and not as
    // initial states.
    const Step steps[] = {
        {1, true, "Next", "drill3d"},
        {2, true, "Next", "pocket3d_rough"},
        {3, true, "Generate Path", "contour3d"},
        {0, false, "Next", "setup"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        schemePages->setCurrentIndex(s.index);
        // In Qt isVisible is false as long as a parent window is not shown, so the test asks for
        // the button's own hidden flag instead.
        EXPECT_EQ(!back->isHidden(), s.backShown);
        EXPECT_EQ(next->text(), QString::fromLatin1(s.nextText));
        EXPECT_EQ(project().nSchemePageIndex, s.index);
        EXPECT_EQ(project().strCNC3DSchemePageId, QString::fromLatin1(s.pageId));
    }
    EXPECT_NE(stepAt(3)->findChild<ImagePulseHighlighter*>(), nullptr) << "the picture pulsed";
}

TEST_F(SchemeContext, ObjectListMayPickOnlyForPagesOfWholeObjects)
{
    struct Case
    {
        const char* name;
        SchemeType scheme;
        PathType pageType;
        bool picks;
    };
    // Page kind and scheme decide together: a 3D contour picks under the relief scheme but not
    // under the 2D one.
    const Case cases[] = {
        {"3D pocket of a CNC 3D scheme", SchemeType::CNC3D, PathType::Pocket3D, false},
        {"3D contour of a relief scheme", SchemeType::Relief3D, PathType::Contour3D, true},
        {"3D contour of a 2D scheme", SchemeType::CNC2D, PathType::Contour3D, false},
        {"2D pocket", SchemeType::CNC2D, PathType::Pocket2D, true},
        {"3D chamfer", SchemeType::Relief3D, PathType::Chamfer3D, false},
        {"laser image", SchemeType::Laser, PathType::LaserImage, true},
        // Even a kind that picks objects does not on a CNC 3D scheme.
        {"2D pocket of a CNC 3D scheme", SchemeType::CNC3D, PathType::Pocket2D, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row closes the project of the row before, so index 1 is always this row's single
        // step page.
        page->closeProject();
        guided(c.scheme, {stepPage(c.pageType)});
        // Starts from the opposite of the expected answer, so a page change that leaves the mode
        // untouched fails the row.
        objects->setPickMode(!c.picks);
        schemePages->setCurrentIndex(1);
        EXPECT_EQ(objects->isPickMode(), c.picks);
        // The menu follows pick mode, whereas the delete action is off on a step page in either
        // case.
        EXPECT_EQ(menu->isEnabled(), c.picks);
        EXPECT_FALSE(child<QAction>("actionDelete")->isEnabled());
        // Back on the setup page the list leaves pick mode.
        schemePages->setCurrentIndex(0);
        EXPECT_FALSE(objects->isPickMode());
        EXPECT_TRUE(menu->isEnabled());
    }
}

TEST_F(SchemeContext, FourAxisReliefPageLetsTheObjectListPick)
{
    page->sltSelectScheme(SchemeType::Relief4D, {});
    // The four-axis relief page is a widget class of its own and not made by stepPage, so the
    // table of the previous test cannot hold it.
    context()->addSchemeWidget(new Relief4DSchemeWgt, true);
    schemePages->setCurrentIndex(1);
    EXPECT_TRUE(objects->isPickMode());
}

TEST_F(SchemeContext, BackOnTheFourAxisReliefSchemeZeroesTheSupportSizes)
{
    // The three-axis relief scheme is the counterpart: the same walk must leave the sizes as they
    // are.
    for (SchemeType scheme : {SchemeType::Relief4D, SchemeType::Relief3D}) {
        SCOPED_TRACE(static_cast<int>(scheme));
        page->closeProject();
        // Two step pages are needed, so that Back from index 2 lands on another step page and not
        // on the setup page.
        guided(scheme, {stepPage(PathType::Relief3D), stepPage(PathType::Contour3D)});
        // Set after the scheme is chosen, so that just the page change and the click on Back lie
        // between these values and the checks.
        project().SchemeInfo4DRelief.dDiameter1 = 20.0;
        project().SchemeInfo4DRelief.dDiameter2 = 12.0;
        project().SchemeInfo4DRelief.dLength = 8.0;
        schemePages->setCurrentIndex(2);
        back->click();
        EXPECT_EQ(schemePages->currentIndex(), 1);
        const bool zeroed = scheme == SchemeType::Relief4D;
        EXPECT_EQ(project().SchemeInfo4DRelief.dDiameter1, zeroed ? 0.0 : 20.0);
        EXPECT_EQ(project().SchemeInfo4DRelief.dDiameter2, zeroed ? 0.0 : 12.0);
        EXPECT_EQ(project().SchemeInfo4DRelief.dLength, zeroed ? 0.0 : 8.0);
    }
}

TEST_F(SchemeContext, ReturnFromTheOperationListDropsOperationsAndSystems)
{
    page->sltSelectScheme(SchemeType::CNC2D, {});
    context()->editCoordinate(true, false, OriginPoint(0));
    Coordinates* top = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(top, nullptr);
    auto* first = new Pocket2DPath;
    auto* second = new Pocket2DPath;
    // The null entry in the middle checks that dropping the operations copes with gaps in the
    // list.
    top->setPath({first, nullptr, second});
    // The current operation is one of those about to go; a manager that kept it would be left with
    // a pointer to a dropped operation.
    ProjectManager::getInstance().setCurPath(second);
    // Flag and panel page together put the project in the operation list, the state from which its
    // Back button returns.
    project().bCurSchemeWidget = false;
    rightPanel->setCurrentIndex(2);

    list->backButton()->click();
    EXPECT_TRUE(project().lstCoordinate.isEmpty());
    // The machining angle goes back to 0 along with the systems, since an index into an empty list
    // would be meaningless.
    EXPECT_EQ(project().emCurMachiningAngle, 0);
    EXPECT_TRUE(project().bCurSchemeWidget);
    EXPECT_EQ(rightPanel->currentIndex(), 0);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    // The current operation went with the others.
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), nullptr);
}

TEST_F(SchemeContext, SetupPageDropFilterFollowsTheMode)
{
    struct Case
    {
        ModeSelectorType mode;
        DragFileType filter;
    };
    const Case cases[] = {
        {ModeSelectorType::Mode2DVector, ImageVector},
        {ModeSelectorType::Mode3DModel, Step},
        {ModeSelectorType::ModePCB, Pcb},
        {ModeSelectorType::ModeLaser, ImageVector},
        {ModeSelectorType::Mode3AxisRelief, Cad},
        {ModeSelectorType::Mode4AxisRotary, Cad},
        {ModeSelectorType::ModeCustom3Axis, AllFiles},
        {ModeSelectorType::ModeCustom4Axis, AllFiles},
    };
    // Looked up by object name and type, hence the null check before the loop uses it.
    auto* setup = child<ProjectBasicInfoWidget>("pageStockWgt");
    ASSERT_NE(setup, nullptr);
    for (const Case& c : cases) {
        // The same setup page serves every row, so each mode has to replace the filter left by the
        // previous one.
        page->sltModeSelectorType(c.mode);
        EXPECT_EQ(setup->dropFilter(), c.filter) << static_cast<int>(c.mode);
    }
}

TEST_F(SchemeContext, EachFileIsImportedWhateverTheOneBeforeGave)
{
    // A scheme that is not a board must be current, because the scheme decides which import
    // receives the files.
    page->sltSelectScheme(SchemeType::Relief3D, {});
    scriptModelFiles();
    // The file that brought nothing in is named, with its reader's reason,
    // in one box after the others came in.
    ModalScript script;
    // The unreadable file comes first, so an import that stopped at the first failure would bring
    // in no model at all. The script is created before the call so that it is there to catch the
    // message box.
    context()->importModelFiles(
        {QStringLiteral("/models/bad.stl"), QStringLiteral("/models/good.stl")});
    ASSERT_EQ(project().lst3DModels.size(), 1);
    EXPECT_EQ(project().lst3DModels[0]->getName(), QStringLiteral("good.stl"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.front().text, QStringLiteral("bad.stl: unreadable"));

    // A board project hands its files to the PCB import, not to the model
    // import: no model comes of them. What the PCB import takes and marks
    // is PcbHosting's and the PCB import's own tests'.
    project().emSchemeType = SchemeType::PCB;
    context()->importModelFiles({QStringLiteral("/boards/good.gtl")});
    // Still the one model from the relief import above.
    EXPECT_EQ(project().lst3DModels.size(), 1);
}

TEST_F(SchemeContext, LeavingTheSetupPagePreselectsTheProjectModelsForReliefSchemes)
{
    struct Case
    {
        SchemeType scheme;
        bool selects;
        bool pagesTold;
    };
    // Both relief schemes select the model in the scene, but the three-axis one also passes its id
    // to the step pages. The 2D scheme does neither.
    const Case cases[] = {
        {SchemeType::Relief3D, true, true},
        {SchemeType::Relief4D, true, false},
        {SchemeType::CNC2D, false, false},
    };
    scriptModelFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        page->closeProject();
        ProjectManager::getInstance().resetProjectInfo();
        guided(c.scheme, {stepPage(PathType::Relief3D), stepPage(PathType::Contour3D)});
        context()->importModelFiles({QStringLiteral("/models/good.stl")});
        ASSERT_EQ(project().lst3DModels.size(), 1);
        // Cleared after the import, so the stray mesh added next is the whole selection when the
        // preselection runs.
        workspace->mainScene->unselectMeshes();
        // The stray's uuid contains the model's uuid without being equal to it, so matching on
        // part of an id would be caught.
        Mesh* stray = selectedMesh(MeshType::Vector2D, "stray-" + lastModel);

        // Called directly, so the result does not depend on the page change that normally leads
        // here.
        page->__autoSelectSchemeModels();
        const std::vector<Mesh*> selected = workspace->mainScene->selectedMeshes;
        const bool modelSelected =
            std::find_if(selected.begin(), selected.end(), [this](const Mesh* mesh) {
                return mesh->uuid == lastModel;
            }) != selected.end();
        EXPECT_EQ(modelSelected, c.selects);
        // The selection starts afresh for the schemes that preselect.
        EXPECT_EQ(std::find(selected.begin(), selected.end(), stray) != selected.end(), !c.selects);
        const std::vector<std::string> told =
            c.pagesTold ? std::vector<std::string>{lastModel} : std::vector<std::string>{};
        // Both step pages are asked, as the ids go to each of them and not just to the one shown
        // next.
        EXPECT_EQ(stepAt(1)->initialSelection(), told);
        EXPECT_EQ(stepAt(2)->initialSelection(), told);
    }
}

TEST_F(SchemeContext, ImageLayersOfTheCurrentSystemAreTheLaserChoice)
{
    // Neither an empty list nor a zero count would reveal a needless reset, so both start with
    // values of their own.
    std::vector<std::string> ids{"kept"};
    int count = 7;
    context()->getAllImageModelMeshes(ids, count);
    // Without a current coordinate system nothing changes.
    EXPECT_EQ(ids, std::vector<std::string>{"kept"});
    EXPECT_EQ(count, 7);

    // Choosing the scheme creates the current coordinate system that was lacking in the first
    // call.
    page->sltSelectScheme(SchemeType::Laser, {});
    selectedMesh(MeshType::Image, "picture");
    context()->getAllImageModelMeshes(ids, count);
    // The list starts afresh and takes the whole selection.
    EXPECT_EQ(ids, std::vector<std::string>{"picture"});
}

} // namespace
