// The operation list on the Design page: one dialog per kind with its title,
// a dialog reused for its kind and replaced for another, its panels bound
// to the operation, the kind chooser, the return to the list, deleting
// operations with their scene meshes (and every reference to them), and the
// depths of a four-axis project after its stock changed, whose made
// toolpaths turn stale.
#include "tests/workspace/DesignBindingFixture.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/LaserImagePath.h"
#include "model/Pocket2DPath.h"
#include "model/SafePosition.h"
#include "model/Tool.h"
#include "model/VCarvePath.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Sigs.h"
#include "tests/model/AppDataSandbox.h"
#include "tests/support/ModalScript.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/PathPanels.h"
#include "ui/operations/dialogs/Chamfer2DPathWgt.h"
#include "ui/operations/dialogs/Chamfer3DPathWgt.h"
#include "ui/operations/dialogs/Drill2DPathWgt.h"
#include "ui/operations/dialogs/Drill3DPathWgt.h"
#include "ui/operations/dialogs/LaserImagePathWgt.h"
#include "ui/operations/dialogs/LaserVectorPathWgt.h"
#include "ui/operations/dialogs/Pocket2DPathWgt.h"
#include "ui/operations/dialogs/Pocket3DPathWgt.h"
#include "ui/operations/dialogs/Relief4AxisPathWgt.h"
#include "ui/operations/dialogs/ReliefPathWgt.h"
#include "ui/operations/dialogs/RotationReliefPathWgt.h"
#include "ui/operations/dialogs/Thread2DPathWgt.h"
#include "ui/operations/dialogs/Thread3DPathWgt.h"
#include "ui/operations/dialogs/VCarvePathWgt.h"
#include "ui/operations/dialogs/VToolPathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

using designbinding::DesignBindingFixture;

class OperationHosting : public DesignBindingFixture
{
protected:
    // Brings up the page in custom 3D mode and keeps the two objects the tests work on: the
    // current coordinate system, whose operations are edited, and the scroll area in which the
    // page puts its dialogs.
    void SetUp() override
    {
        DesignBindingFixture::SetUp();
        // The scheme type is set before the page enters custom mode, and the coordinate system is
        // fetched after that, so the pointer is the one the page works with.
        project().emSchemeType = SchemeType::Custom3D;
        page->initCustomMode(false);
        system = ProjectManager::getInstance().getCurCoordinates();
        ASSERT_NE(system, nullptr);
        host = child<QScrollArea>("scrollArea_3");
        ASSERT_NE(host, nullptr);
    }

    // A new operation of `kind` (its class does not set the kind) appended
    // to the current system, which owns it.
    template <typename T> T* add(PathType kind)
    {
        auto* path = new T;
        path->setType(kind);
        // The change is made on a local list and written back with setPath; appending to the local
        // list alone would leave the system without the operation.
        QList<Paths*> paths = system->getPath();
        paths.append(path);
        system->setPath(paths);
        return path;
    }

    // A mesh in the workspace's scene.
    std::string sceneMesh(const std::string& uuid, int kind = MeshType::Toolpath)
    {
        // The uuid is set before the mesh joins the scene, and it is returned so that a test can
        // create meshes inline while filling an operation's lists.
        auto* mesh = new Mesh(new Geometry(), nullptr, kind);
        mesh->uuid = uuid;
        workspace->mainScene->add(mesh);
        return uuid;
    }

    bool inScene(const std::string& uuid) const
    {
        return workspace->mainScene->getMeshById(uuid) != nullptr;
    }

    // Null when the scroll area is empty or holds something other than an operation dialog, so
    // tests assert on it before using it.
    BasePathWgt* shownDialog() const { return qobject_cast<BasePathWgt*>(host->widget()); }

    Coordinates* system = nullptr;
    QScrollArea* host = nullptr;
};

TEST_F(OperationHosting, EveryKindHasItsDialogAndTitle)
{
    // The index is the numeric value of PathType, so the order has to follow the enumeration; a
    // new kind needs its title here and a larger bound in the loop below.
    const char* titles[] = {
        "2D Pocket", "2D Contour", "2D Drilling", "Laser Image", "Laser Vector", "VCarve",
        "3D Relief", "3D Pocket",  "3D Contour",  "2D Thread",   "3D Drilling",  "Rotary Carving",
        "3D Thread", "2D Chamfer", "3D Chamfer",  "4Axis",       "VTool",        "Tangential Cut"};
    for (int kind = 0; kind <= 17; ++kind) {
        SCOPED_TRACE(kind);
        // The page hands out the dialog without a parent, as checked below, so nothing else would
        // delete it and the test has to own it.
        const std::unique_ptr<BasePathWgt> dialog(page->createPathWgt(PathType(kind)));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(static_cast<int>(dialog->getPathType()), kind);
        EXPECT_EQ(dialog->parent(), nullptr);
        EXPECT_EQ(CutterPathDesignArea::getPathWgtTitle(PathType(kind)),
                  QString::fromLatin1(titles[kind]));
    }
    // The temporary pointer lives until the end of the full expression, so the dialog still exists
    // while dynamic_cast looks at it and is deleted right after.
    const auto made = [this](PathType kind) {
        return std::unique_ptr<BasePathWgt>(page->createPathWgt(kind));
    };
    // The reported kind alone would not show that a kind got its own class, since a general dialog
    // could report it too. These checks look at the actual type.
    EXPECT_TRUE(dynamic_cast<Drill2DPathWgt*>(made(PathType::Drill2D).get()));
    EXPECT_TRUE(dynamic_cast<Drill3DPathWgt*>(made(PathType::Drill3D).get()));
    EXPECT_TRUE(dynamic_cast<Thread2DPathWgt*>(made(PathType::Thread2D).get()));
    EXPECT_TRUE(dynamic_cast<Thread3DPathWgt*>(made(PathType::Thread3D).get()));
    EXPECT_TRUE(dynamic_cast<VCarvePathWgt*>(made(PathType::VCarve).get()));
    EXPECT_TRUE(dynamic_cast<Chamfer3DPathWgt*>(
        std::unique_ptr<BasePathWgt>(page->createPathWgt(PathType::Chamfer3D)).get()));
    EXPECT_TRUE(dynamic_cast<LaserImagePathWgt*>(
        std::unique_ptr<BasePathWgt>(page->createPathWgt(PathType::LaserImage)).get()));
    EXPECT_TRUE(dynamic_cast<LaserVectorPathWgt*>(
        std::unique_ptr<BasePathWgt>(page->createPathWgt(PathType::LaserVector)).get()));
    EXPECT_TRUE(dynamic_cast<Pocket2DPathWgt*>(
        std::unique_ptr<BasePathWgt>(page->createPathWgt(PathType::Pocket2D)).get()));
    EXPECT_TRUE(dynamic_cast<Pocket3DPathWgt*>(
        std::unique_ptr<BasePathWgt>(page->createPathWgt(PathType::Pocket3D)).get()));
    EXPECT_TRUE(dynamic_cast<VToolPathWgt*>(
        std::unique_ptr<BasePathWgt>(page->createPathWgt(PathType::VTool)).get()));
    EXPECT_TRUE(dynamic_cast<ReliefPathWgt*>(made(PathType::Relief3D).get()));
    EXPECT_TRUE(dynamic_cast<RotationReliefPathWgt*>(made(PathType::RotationRelief).get()));
    EXPECT_TRUE(dynamic_cast<Relief4AxisPathWgt*>(made(PathType::Rotation4D).get()));
    // One below and one above the valid range 0 to 17: the page answers with no dialog and no
    // title, so callers must be ready for null.
    for (int outside : {-1, 18}) {
        EXPECT_EQ(page->createPathWgt(PathType(outside)), nullptr);
        EXPECT_TRUE(CutterPathDesignArea::getPathWgtTitle(PathType(outside)).isEmpty());
    }
}

TEST_F(OperationHosting, DialogIsReusedForItsKindAndReplacedForAnother)
{
    auto* first = add<Contour2DPath>(PathType::Contour2D);
    auto* second = add<Contour2DPath>(PathType::Contour2D);
    auto* solid = add<Contour3DPath>(PathType::Contour3D);

    // The first operation creates the dialog. The second, of the same kind, must rebind that
    // dialog, and the third, of another kind, must get a new one.
    page->sltShowPathInfoWgt(first);
    BasePathWgt* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    // In the right panel, index 3 shows the dialog and index 2 the operation list; the tests below
    // rely on the same two numbers.
    EXPECT_EQ(rightPanel->currentIndex(), 3);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("2D Contour"));
    EXPECT_EQ(dialog->width(), 356);

    page->sltShowPathInfoWgt(second);
    // The same address with a different pathInfo is what tells reuse from replacement.
    EXPECT_EQ(shownDialog(), dialog);
    EXPECT_EQ(dialog->pathInfo(), second);

    page->sltShowPathInfoWgt(solid);
    ASSERT_NE(shownDialog(), nullptr);
    // From here the old dialog may be waiting for deletion, so its address is compared but the
    // object is not touched.
    EXPECT_NE(shownDialog(), dialog);
    EXPECT_EQ(shownDialog()->getPathType(), PathType::Contour3D);
    EXPECT_EQ(shownDialog()->windowTitle(), QStringLiteral("3D Contour"));
}

// The page deletes the laser image dialog when another kind replaces it;
// its image-notice subscription goes with it.
TEST_F(OperationHosting, AReplacedLaserImageDialogHearsNoMoreImageNotices)
{
    auto* laser = add<LaserImagePath>(PathType::LaserImage);
    auto* chamfer = add<Chamfer2DPath>(PathType::Chamfer2D);
    // Counted before the dialog exists, because other parts of the program may hold subscriptions
    // too; the test compares against this number rather than zero.
    const std::size_t before = Sigs::get()->sigImageAttr.num_slots();
    page->sltShowPathInfoWgt(laser);
    // A QPointer turns null when the object is destroyed, which makes the deletion itself
    // testable.
    QPointer<BasePathWgt> dialog = shownDialog();
    ASSERT_TRUE(dynamic_cast<LaserImagePathWgt*>(dialog.data()));
    EXPECT_EQ(Sigs::get()->sigImageAttr.num_slots(), before + 1);

    page->sltShowPathInfoWgt(chamfer);
    // Deferred deletion is carried out by the event loop, which does not run here. Sending those
    // events by hand lets the old dialog go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(Sigs::get()->sigImageAttr.num_slots(), before);
    Image_Attr attr;
    attr.brightness = 10.0;
    // Fires the notice once more after the deletion: a subscription left behind would be called on
    // a destroyed dialog.
    Sigs::get()->sigImageAttr(attr);
}

// The dialog base as the page hosts it: one chamfer dialog reused for the
// operations of its kind, replaced (and deleted) for the other chamfer
// kind, its leave reaching the page.
using DialogBaseHosting = OperationHosting;

TEST_F(DialogBaseHosting, AChamferDialogIsReusedForItsKindAndReplacedForTheOther)
{
    auto* first = add<Chamfer2DPath>(PathType::Chamfer2D);
    // The name carries the tool number in brackets. The title panel shows the part after it, so
    // "[T1]Top edge" appears as "Top edge".
    first->setPathName(QStringLiteral("[T1]Top edge"));
    auto* second = add<Chamfer2DPath>(PathType::Chamfer2D);
    second->setPathName(QStringLiteral("[T2]Hole edge"));
    auto* solid = add<Chamfer3DPath>(PathType::Chamfer3D);

    page->sltShowPathInfoWgt(first);
    QPointer<BasePathWgt> flat = shownDialog();
    ASSERT_TRUE(dynamic_cast<Chamfer2DPathWgt*>(flat.data()));
    EXPECT_EQ(flat->windowTitle(), QStringLiteral("2D Chamfer"));
    EXPECT_EQ(flat->width(), 356);
    EXPECT_EQ(flat->titlePanel()->getTitle(), QStringLiteral("Top edge"));
    EXPECT_EQ(rightPanel->currentIndex(), 3);

    page->sltShowPathInfoWgt(second);
    // Reuse has to refresh the title as well as the binding; otherwise the panel would still show
    // the first operation's name.
    EXPECT_EQ(shownDialog(), flat.data());
    EXPECT_EQ(flat->pathInfo(), second);
    EXPECT_EQ(flat->titlePanel()->getTitle(), QStringLiteral("Hole edge"));

    page->sltShowPathInfoWgt(solid);
    ASSERT_TRUE(dynamic_cast<Chamfer3DPathWgt*>(shownDialog()));
    EXPECT_EQ(shownDialog()->pathInfo(), solid);
    EXPECT_EQ(shownDialog()->windowTitle(), QStringLiteral("3D Chamfer"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The dialog for the other chamfer kind is already in place, so the old one goes without
    // leaving the scroll area empty.
    EXPECT_TRUE(flat.isNull());

    // Close leaves for the list through the page.
    solid->isReturnedToList = true;
    shownDialog()->findChild<QPushButton*>(QStringLiteral("pushButton_cancel_2"))->click();
    EXPECT_EQ(rightPanel->currentIndex(), 2);
    // The flag was raised before the click, so finding it lowered shows that leaving through the
    // page resets it.
    EXPECT_FALSE(solid->isReturnedToList);
}

TEST_F(OperationHosting, PanelsBindTheirFoldStateToTheOperation)
{
    auto* named = add<Pocket2DPath>(PathType::Pocket2D);
    page->sltShowPathInfoWgt(named);
    const QList<FoldStatePanel*> panels = shownDialog()->findChildren<FoldStatePanel*>();
    // Without this check, a dialog with no such panels would pass the loops below without testing
    // anything.
    ASSERT_FALSE(panels.isEmpty());
    for (const FoldStatePanel* panel : panels)
        EXPECT_EQ(panel->boundFoldPath(), QString::fromStdString(named->getId()));

    // Without an id the panels keep what they had.
    auto* anonymous = add<Pocket2DPath>(PathType::Pocket2D);
    // An empty id cannot serve as a key for the fold state. The dialog is reused for the same
    // kind, so the panel pointers collected above stay valid and should still name the first
    // operation.
    anonymous->setId(std::string());
    page->sltShowPathInfoWgt(anonymous);
    for (const FoldStatePanel* panel : panels)
        EXPECT_EQ(panel->boundFoldPath(), QString::fromStdString(named->getId()));
}

TEST_F(OperationHosting, DialogSignalsReachTheList)
{
    auto* path = add<Pocket2DPath>(PathType::Pocket2D);
    // Hidden on purpose, so that the return to the list has a visible effect: it switches the
    // operation back on.
    path->setShowState(false);
    page->sltShowPathInfoWgt(path);
    BasePathWgt* dialog = shownDialog();
    // The signals are emitted directly, without working the controls, so this covers the
    // connections the page made between the dialog and the list.
    emit dialog->toolPanel()->sigToolNumberChanged();
    EXPECT_EQ(list->toolNumberChanges(), 1);
    emit dialog->sigChangePathName(path->getId(), QStringLiteral("[T1]Renamed"));
    EXPECT_EQ(list->nameChanges(), 1);

    ProjectManager::getInstance().setIsProjectChanged(false);
    // Called on the dialog, this refreshes the list entry of the operation and shows it again, but
    // does not switch the panel.
    dialog->backToList();
    EXPECT_TRUE(path->getShowState());
    EXPECT_EQ(list->refreshedPaths(), (std::vector<std::string>{path->getId()}));
    // The page stays on the dialog; a null operation returns to the list.
    EXPECT_EQ(rightPanel->currentIndex(), 3);
    page->sltBackToPathList(nullptr);
    EXPECT_EQ(rightPanel->currentIndex(), 2);
}

// The V-carve dialog applies through the page like the others; nothing
// computes its kind yet, which the page says, and Close returns to the list.
TEST_F(OperationHosting, AVCarveCalculatedOnThePageIsAnsweredAndLeavesForTheList)
{
    AppDataSandbox sandbox; // the dialog saves the kind defaults
    // Collects the message boxes raised during the test, so their number and text can be checked
    // afterwards.
    ModalScript boxes;
    auto* carve = add<VCarvePath>(PathType::VCarve);
    carve->setPathName(QStringLiteral("[T1]Logo"));
    SafePosition heights; // the shipped ones, above the stock's top
    heights.setSafeZ(10.0);
    heights.setStartZ(3.0);
    carve->setSafePosition(heights);
    // The operation gets a complete tool with diameter, angle, number, feeds and spindle speed, so
    // that the answer expected below can be about the kind and not about a missing value.
    auto* bit = new Tool;
    bit->setToolType(2);
    bit->setDiameter(6.0);
    bit->setAngle(90.0);
    bit->setToolNumber(1);
    bit->setFeedrate(500);
    bit->setPlungeFeedrate(200);
    bit->setSpindleSpeed(12000);
    carve->appendTool(bit);
    page->sltShowPathInfoWgt(carve);
    auto* dialog = dynamic_cast<VCarvePathWgt*>(shownDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPathInfo(), carve);

    QTest::mouseClick(dialog->findChild<QPushButton*>("btnMainCalculate"), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes.front().text, "This operation kind cannot be computed yet.");
    // The refusal is recorded on the operation itself, while its name stays as it was and the
    // dialog remains open until Close is clicked.
    EXPECT_EQ(carve->getPathState(), PathState::Failed);
    EXPECT_EQ(carve->getPathName(), "[T1]Logo");
    EXPECT_EQ(rightPanel->currentIndex(), 3);

    QTest::mouseClick(dialog->findChild<QPushButton*>("pushButton_cancel"), Qt::LeftButton);
    EXPECT_EQ(rightPanel->currentIndex(), 2);
}

TEST_F(OperationHosting, KindChooserCreatesTheOperationForTheSelection)
{
    auto* mesh = new Mesh(new Geometry(), nullptr, MeshType::Vector2D);
    mesh->uuid = "outline";
    workspace->mainScene->add(mesh);
    // The mesh has to be selected before the chooser opens, because the chooser is expected to
    // list the current selection as it appears.
    workspace->mainScene->selectMesh(mesh, true);
    emit list->sigOpenKnifeTypeDlg();
    auto* chooser = page->findChild<AddKnifeTypeDlg*>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->isHidden());
    EXPECT_EQ(chooser->curSelectMeshes(), (std::vector<std::string>{"outline"}));

    // Choosing a kind does three things at once: it adds the operation to the current system,
    // gives it the selected meshes and opens its dialog, so no further step is needed to start
    // editing.
    chooser->chooseKind(PathType::Contour2D);
    ASSERT_EQ(system->getPath().size(), 1);
    Paths* created = system->getPath().first();
    EXPECT_EQ(created->getType(), PathType::Contour2D);
    EXPECT_EQ(created->getSelectedMeshesUuid(), (std::vector<std::string>{"outline"}));
    ASSERT_NE(shownDialog(), nullptr);
    EXPECT_EQ(shownDialog()->pathInfo(), created);
}

TEST_F(OperationHosting, DeletingAChamferTakesItsContoursToolpathsAndItself)
{
    auto* chamfer = add<Chamfer3DPath>(PathType::Chamfer3D);
    chamfer->setContourMeshList({sceneMesh("contour-1"), sceneMesh("contour-2")});
    // The map keys are not consecutive, 0 and 3, so a deletion that counted up from zero and
    // stopped at the first gap would leave cut-2 in the scene.
    chamfer->setMapGcodeMeshesUuid({{0, {sceneMesh("cut-1")}}, {3, {sceneMesh("cut-2")}}});
    // A second operation with a mesh of its own shows that the deletion is limited to the one
    // asked for.
    auto* kept = add<Pocket2DPath>(PathType::Pocket2D);
    kept->setMapGcodeMeshesUuid({{0, {sceneMesh("pocket")}}});

    // The request goes in through the list's signal, so the connection to the page is covered
    // together with the deletion.
    emit list->sigDeletePath(chamfer->getId());
    for (const char* gone : {"contour-1", "contour-2", "cut-1", "cut-2"})
        EXPECT_FALSE(inScene(gone)) << gone;
    EXPECT_TRUE(inScene("pocket"));
    EXPECT_EQ(system->getPath(), (QList<Paths*>{kept}));
}

TEST_F(OperationHosting, DeletingOnlyToolpathMeshesKeepsTheOperation)
{
    auto* contour = add<Contour2DPath>(PathType::Contour2D);
    contour->setMapGcodeMeshesUuid({{0, {sceneMesh("cut")}}});
    // This signal removes the toolpath's meshes from the scene and leaves the operation, with its
    // settings, in the system.
    emit list->sigDeletePathMesh(contour->getId());
    EXPECT_FALSE(inScene("cut"));
    EXPECT_EQ(system->getPath(), (QList<Paths*>{contour}));
}

TEST_F(OperationHosting, DeletingAnUnknownIdChangesNoList)
{
    auto* a = add<Pocket2DPath>(PathType::Pocket2D);
    auto* b = add<Contour2DPath>(PathType::Contour2D);
    page->sltDeleteToolPath("{no-such-operation}");
    // Both operations are still there and in the same order: an id that matches nothing must not
    // fall back to removing some other entry.
    EXPECT_EQ(system->getPath(), (QList<Paths*>{a, b}));
}

TEST_F(OperationHosting, DeletingTheEditedOperationLeavesNothingPointingAtIt)
{
    auto* edited = add<Contour3DPath>(PathType::Contour3D);
    // Copied while the operation exists, since the pointer must not be used once the deletion has
    // run.
    const std::string id = edited->getId();
    page->sltShowPathInfoWgt(edited);
    // The operation is now referenced from three places besides the system's list: the open
    // dialog, the project's current operation and, below, the button of a running object choice.
    // Each has to let go of it.
    ProjectManager::getInstance().setCurPath(edited);
    // Made a child of the list, so Qt deletes it together with the list.
    auto* button = new ChooseObjBtnWgt(list);
    button->setPathInfo(edited);
    emit list->sigStartChooseObj({}, button, 0);
    ASSERT_EQ(page->currentChooseWidget(), button);
    ASSERT_TRUE(page->isChoosing());

    page->sltDeleteToolPath(id);
    EXPECT_TRUE(system->getPath().isEmpty());
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), nullptr);
    ASSERT_NE(shownDialog(), nullptr);
    // The dialog stays in the scroll area but is bound to nothing, and the panel has gone back to
    // the list. Code working with a hosted dialog must therefore accept a null operation.
    EXPECT_EQ(shownDialog()->pathInfo(), nullptr);
    EXPECT_EQ(rightPanel->currentIndex(), 2);
    EXPECT_EQ(page->currentChooseWidget(), nullptr);
    EXPECT_FALSE(page->isChoosing());
    EXPECT_EQ(button->getPathInfo(), nullptr);
    // The dialog's buttons now act on no operation.
    shownDialog()->backToList();
    EXPECT_EQ(rightPanel->currentIndex(), 2);
}

TEST_F(OperationHosting, FourAxisStockChangeMovesDepthsAndHeightsOnce)
{
    ModalScript boxes;
    StockInfo& stock = project().stStockInfo;
    stock.StockShape = Square;
    stock.width = 35.0;
    stock.height = 35.0;
    // The bar's radius is half the diagonal of its 35 x 35 section, about 24.75. It is rounded
    // through float because the exact comparisons below would not accept the unrounded double.
    const double r = static_cast<float>(0.5 * std::sqrt(35.0 * 35.0 * 2.0));
    EXPECT_NEAR(r, 24.75, 0.01);

    auto* below = add<Pocket2DPath>(PathType::Pocket2D);
    // Three depths for three outcomes: an end of 5 moves down by the radius to about -19.75, an
    // end of -30 becomes 3 - r, about -21.75, and the chamfer keeps its end of 1.5. Each start
    // moves to -r.
    below->setDepth(Depth(0.0, 5.0));
    auto* deep = add<Contour2DPath>(PathType::Contour2D);
    deep->setDepth(Depth(0.0, -30.0));
    auto* chamfer = add<Chamfer2DPath>(PathType::Chamfer2D);
    chamfer->setDepth(Depth(0.0, 1.5));
    // Marked as successfully made, so that turning stale is a real change of state.
    for (Paths* path : system->getPath())
        path->setPathState(PathState::Success);

    page->sltUpdatePathInfoList();
    EXPECT_DOUBLE_EQ(below->getDepth()->getStartDepth(), -r);
    EXPECT_DOUBLE_EQ(below->getDepth()->getEndDepth(), 5.0 - r);
    EXPECT_DOUBLE_EQ(deep->getDepth()->getEndDepth(), 3.0 - r);
    EXPECT_DOUBLE_EQ(chamfer->getDepth()->getStartDepth(), -r);
    EXPECT_DOUBLE_EQ(chamfer->getDepth()->getEndDepth(), 1.5);
    for (Paths* path : system->getPath()) {
        // Both heights are measured from the axis: the radius plus 3, about 27.75 for this bar.
        EXPECT_DOUBLE_EQ(path->getSafePosition().getSafeZ(), r + 3.0);
        EXPECT_DOUBLE_EQ(path->getSafePosition().getStartZ(), r + 3.0);
        // Made on the old bar: stale, with the stock's reason.
        EXPECT_EQ(path->getPathState(), PathState::Stale);
        EXPECT_TRUE(path->getStaleReason().contains("stock"))
            << path->getStaleReason().toStdString();
    }
    EXPECT_TRUE(list->needPreview());
    // One box speaks for all three operations, although each of them changed and was refreshed in
    // the list.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Toolpath Parameters Updated"));
    EXPECT_EQ(list->refreshedPaths().size(), 3u);

    // Nothing moves a second time: no box.
    page->sltUpdatePathInfoList();
    // The update must settle after one run. Shifting by the radius again would push the depths
    // further down each time the page asked for it.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(OperationHosting, CustomProjectPanelReachesTheStockAndTheFiles)
{
    ModalScript boxes;
    auto* panel = child<ProjectBasicInfoWidget>("wgtCusProjectInfo");
    ASSERT_NE(panel, nullptr);
    // The stock signal below reaches the operations' depths because the project is marked as
    // four-axis before it is sent.
    project().b4DType = true;
    auto* path = add<Pocket2DPath>(PathType::Pocket2D);
    path->setDepth(Depth(0.0, 5.0));

    // A section of 30 x 40 has a diagonal of 50, so the radius comes out as exactly 25 and the new
    // start depth as -25.
    emit panel->sigStockSizeChanged(120.0, 30.0, 40.0, 0.0, Square);
    EXPECT_DOUBLE_EQ(project().stStockInfo.length, 120.0);
    // A four-axis stock change reaches the operations: radius 25.
    EXPECT_DOUBLE_EQ(path->getDepth()->getStartDepth(), -25.0);
    EXPECT_EQ(boxes.boxes.size(), 1u);

    scriptModelFiles();
    // The panel passes on file paths, and the page turns the one given here into a model layer of
    // the project.
    emit panel->sigFilterStrings({QStringLiteral("/models/good.stl")});
    ASSERT_EQ(project().lst3DModels.size(), 1);
}

} // namespace
