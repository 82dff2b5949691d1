// The operation list panel: new operations of every kind with their names,
// defaults and rotary placement, the one active card and its labels,
// deleting, show-all and fold-all, row heights, the machining faces with
// the work-origin dialog, Recalculate, and the refusal of a face without a
// work coordinate system.
#include "tests/ui/operations/list/ListPanelFixture.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/RotationReliefPath.h"
#include "model/RotationV4DPath.h"
#include "tests/support/WaitFor.h"
#include "ui/objects/SetCoordinateDlg.h"
#include "ui/operations/list/AllExpandCheckBox.h"
#include "ui/operations/list/NewOperation.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>

#include <cmath>

// Drives the operation list panel through mouse clicks, direct slot calls and emitted signals,
// then compares three views of the result: the operations held by the project, the cards on show
// and the signals sent. Each test starts from what the fixture provides: the panel, the current
// coordinate system, the project record, a folder for defaults files and a queue of scripted
// dialog answers. Anything that changes creation, such as a defaults file or a stock setting, has
// to be in place before the operation is added. Likewise a dialog answer has to be queued before
// the click that opens the dialog. The tests often clear the project's changed flag or a list of
// recorded signals midway, so that a later check covers just the step after it.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

using listpanel::ListPanelTest;
using ToolpathListPanel = ListPanelTest;

// Builds an unparented tool on the heap, which each caller here passes straight to appendTool. The
// diameter is 3.0 whatever the name says, so the tools differ in id, name and number alone.
Tool* cutter(const QString& id, const QString& name, int number)
{
    auto* tool = new Tool;
    tool->setId(id);
    tool->setToolName(name);
    tool->setToolNumber(number);
    tool->setToolType(1);
    tool->setDiameter(3.0);
    return tool;
}

TEST_F(ToolpathListPanel, NewOperationsAreNamedByTheirToolNumbersAndKind)
{
    // Two cutters the project already numbers 3 and 5; the defaults carry
    // them with other numbers.
    auto* existing = new Pocket2DPath;
    existing->appendTool(cutter("{a}", "Flat 3", 3));
    existing->appendTool(cutter("{b}", "Flat 5", 5));
    // This operation goes straight into the coordinate system without passing through the panel,
    // so it never gets a card. The card count at the end of the test is one lower than the
    // operation count for that reason.
    system->setPath({existing});
    Pocket2DPath defaults;
    defaults.setType(PathType::Pocket2D);
    // Id and name match the project's cutters but the numbers are 0 and 1. A name built from the
    // file's numbers would start with T0,1, so the expected T3,5 shows that the project's numbers
    // win.
    defaults.appendTool(cutter("{a}", "Flat 3", 0));
    defaults.appendTool(cutter("{b}", "Flat 5", 1));
    // A marker that has to be gone afterwards: the new operation's name is composed afresh, not
    // loaded.
    defaults.setPathName("from the file");
    writeDefaults("Pocket2DPath.json", defaults.toJson());

    Paths* pocket = add(PathType::Pocket2D);
    ASSERT_NE(pocket, nullptr);
    EXPECT_EQ(pocket->getPathName(), "[T3,5]2D Pocket");
    EXPECT_NE(dynamic_cast<Pocket2DPath*>(pocket), nullptr);
    // A fresh braced identity, not the file's.
    EXPECT_NE(pocket->getId(), defaults.getId());
    const QString id = QString::fromStdString(pocket->getId());
    // Parsing the id and printing it back gives the same text only if it was already in canonical
    // braced form. Malformed text would come back as the null UUID and fail the comparison.
    EXPECT_EQ(QUuid(id).toString(QUuid::WithBraces), id);
    EXPECT_EQ(panel->cardOf(pocket->getId())->getTitle(), "[T3,5]2D Pocket");

    // Without defaults and so without cutters: the kind text alone, for
    // every kind; the kind is the one asked for.
    for (int type = 0; type <= 17; ++type) {
        if (type == 0)
            continue;
        SCOPED_TRACE(type);
        Paths* made = add(PathType(type));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getType(), PathType(type));
        // Only the four-axis kind makes cutters: its three stages.
        EXPECT_EQ(made->getTools().size(), type == 15 ? 3 : 0);
        // This check uses the same kind-text function as its expected value, so it proves how the
        // name is put together but not the wording. The three literal texts after the loop pin the
        // wording itself.
        EXPECT_EQ(made->getPathName(), made->getToolNumberStr() + operationKindText(type));
        EXPECT_EQ(made->getPathState(), PathState::None);
    }
    EXPECT_EQ(operationKindText(3), "Laser Image");
    EXPECT_EQ(operationKindText(15), "4Axis");
    EXPECT_EQ(operationKindText(17), "Tangential Cut");
    // An unknown kind makes nothing.
    const int count = system->getPath().size();
    // 18 is one past the last kind of the loop above. The slot is called directly, and both the
    // operations and the cards must stay as they were.
    panel->sltAddCutterPath(PathType(18), {});
    EXPECT_EQ(system->getPath().size(), count);
    EXPECT_EQ(panel->cards().size(), count - 1);
}

TEST_F(ToolpathListPanel, NewOperationSelectsAndCountsItsMeshes)
{
    const std::string a = sceneMesh("outline-a");
    const std::string b = sceneMesh("outline-b");
    // "gone" belongs to no mesh made in the scene. The list therefore keeps three ids while the
    // count of selected objects comes to two.
    Paths* contour = add(PathType::Contour2D, {a, "gone", b});
    ASSERT_NE(contour, nullptr);
    // All ids are kept; the count is what the scene selected.
    EXPECT_EQ(contour->getSelectedMeshesUuid(), (std::vector<std::string>{a, "gone", b}));
    EXPECT_EQ(contour->getSelectObjCount(), 2);
    EXPECT_TRUE(contour->getMapGcodeMeshesUuid().empty());
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
}

TEST_F(ToolpathListPanel, TheFourAxisKindFallsBackToTheRotaryReliefDefaults)
{
    RotationReliefPath relief;
    relief.setType(PathType::RotationRelief);
    // The end depth of -7.5 is the fingerprint of this file: finding it in the new operation shows
    // that the relief defaults were the ones read.
    relief.setDepth(Depth(0.0, -7.5));
    relief.appendTool(cutter("{r}", "Ball 2", 4));
    writeDefaults("RotationReliefPath.json", relief.toJson());
    // Guards the premise of the test. If the four-axis kind had a defaults file of its own, the
    // fallback would not be what is being exercised.
    ASSERT_FALSE(QFile::exists(DefaultParamFiles::projectFolder() + "Rotation4DPath.json"));

    Paths* made = add(PathType::Rotation4D);
    ASSERT_NE(made, nullptr);
    auto* rotary = dynamic_cast<RotationV4DPath*>(made);
    ASSERT_NE(rotary, nullptr);
    EXPECT_EQ(made->getType(), PathType::Rotation4D);
    EXPECT_DOUBLE_EQ(made->getDepth()->getEndDepth(), -7.5);
    // The relief file carries a single cutter, yet the new operation has three, so the stages do
    // not simply mirror the tool list in the file.
    EXPECT_EQ(made->getTools().size(), 3); // rough, middle and finish
}

// The surface distance is half the diameter for a round bar and half the diagonal for square
// stock. A bar of 40 gives 20; a 30 by 40 section gives sqrt(900 + 1600) / 2 = 25. The start depth
// is minus that distance and the safe height is the distance plus 3, hence 23 and 28.
TEST_F(ToolpathListPanel, OnTheRotaryAxisNewOperationsStartOnTheStockSurface)
{
    Contour2DPath contourDefaults;
    contourDefaults.setType(PathType::Contour2D);
    contourDefaults.setDepth(Depth(0.0, -5.0));
    writeDefaults("Contour2DPath.json", contourDefaults.toJson());
    Paths chamferDefaults;
    chamferDefaults.setType(PathType::Chamfer2D);
    chamferDefaults.setDepth(Depth(0.0, -1.0));
    writeDefaults("Chamfer2DPath.json", chamferDefaults.toJson());

    struct Case
    {
        StockShapeType shape;
        double diameter, width, height;
        PathType kind;
        double start, end, safe;
    };
    // The contour's end depth moves with the surface: -20 - 5 = -25 on the bar and -25 - 5 = -30
    // on the square stock. The chamfer's start moves too, but its end stays at the -1 from its
    // defaults. Dimensions a shape does not use are left at zero.
    const Case cases[] = {
        {RoundBar, 40.0, 0.0, 0.0, PathType::Contour2D, -20.0, -25.0, 23.0},
        {RoundBar, 40.0, 0.0, 0.0, PathType::Chamfer2D, -20.0, -1.0, 23.0},
        {Square, 0.0, 30.0, 40.0, PathType::Contour2D, -25.0, -30.0, 28.0},
    };
    // Placement happens while an operation is being made, so the rotary flag and the stock size
    // have to be set before each add.
    project().b4DType = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        project().stStockInfo.StockShape = c.shape;
        project().stStockInfo.diameter = c.diameter;
        project().stStockInfo.width = c.width;
        project().stStockInfo.height = c.height;
        Paths* made = add(c.kind);
        ASSERT_NE(made, nullptr);
        EXPECT_DOUBLE_EQ(made->getDepth()->getStartDepth(), c.start);
        EXPECT_DOUBLE_EQ(made->getDepth()->getEndDepth(), c.end);
        EXPECT_DOUBLE_EQ(made->getSafePosition().getSafeZ(), c.safe);
        EXPECT_DOUBLE_EQ(made->getSafePosition().getStartZ(), c.safe);
    }
    // Flat stock keeps the defaults.
    project().b4DType = false;
    // The stock is still the 30 by 40 section from the last case. Only the rotary flag has
    // changed, so that flag alone decides whether the depths are shifted.
    Paths* flat = add(PathType::Contour2D);
    ASSERT_NE(flat, nullptr);
    EXPECT_DOUBLE_EQ(flat->getDepth()->getStartDepth(), 0.0);
    EXPECT_DOUBLE_EQ(flat->getDepth()->getEndDepth(), -5.0);
}

TEST_F(ToolpathListPanel, FaceBasedKindsStartWithoutOutlinesOrModels)
{
    Contour3DPath contour;
    contour.setType(PathType::Contour3D);
    contour.setContourMeshList({"old-outline"});
    contour.setModelMeshList({"old-model"});
    // The count of 4 deliberately disagrees with the one-entry model list. It has to be reset in
    // its own right, as emptying the list would not show that the stored number was cleared.
    contour.setModelObjCount(4);
    writeDefaults("Contour3DPath.json", contour.toJson());
    auto* made = dynamic_cast<Contour3DPath*>(add(PathType::Contour3D));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->getContourMeshList().empty());
    EXPECT_TRUE(made->getModelMeshList().empty());
    EXPECT_EQ(made->getModelObjCount(), 0);
    auto* chamfer = dynamic_cast<Chamfer3DPath*>(add(PathType::Chamfer3D));
    ASSERT_NE(chamfer, nullptr);
    EXPECT_TRUE(chamfer->getContourMeshList().empty());
}

TEST_F(ToolpathListPanel, OneActiveCardAndLabelsFromTheTop)
{
    QList<Paths*> announced;
    QObject::connect(panel.get(), &KnifePathControl::sigActivePathChanged,
                     [&](Paths* path) { announced << path; });
    Paths* a = add(PathType::Pocket2D);
    Paths* b = add(PathType::Contour2D);
    Paths* c = add(PathType::Drill2D);
    EXPECT_EQ(shownOperations(), (QList<Paths*>{a, b, c}));
    EXPECT_EQ(labels(), (QStringList{"#1", "#2", "#3"}));
    // Each new card is the only active one, and is announced once.
    EXPECT_EQ(activeCards(), (QList<KnifePathDragWdg*>{panel->cardOf(c->getId())}));
    // The exact comparison also rules out repeats and stray nulls: three adds give three
    // announcements, in the order of adding.
    EXPECT_EQ(announced, (QList<Paths*>{a, b, c}));

    // A click in a card's body activates it and makes its operation current.
    announced.clear();
    KnifePathDragWdg* first = panel->cardOf(a->getId());
    QTest::mouseClick(first->findChild<QWidget*>(QStringLiteral("widget_body")), Qt::LeftButton);
    EXPECT_EQ(activeCards(), (QList<KnifePathDragWdg*>{first}));
    EXPECT_EQ(panel->activeCard(), first);
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), a);
    // Unlike the checks on adding, this one allows several announcements for one click and only
    // fixes the last. The ASSERT keeps last() from being called on an empty list.
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_EQ(announced.last(), a);

    // A rebuild leaves no card active and announces it.
    announced.clear();
    panel->setPathList(system->getPath());
    EXPECT_TRUE(activeCards().isEmpty());
    // One null for the whole rebuild, not one for each card.
    EXPECT_EQ(announced, (QList<Paths*>{nullptr}));
    EXPECT_EQ(labels(), (QStringList{"#1", "#2", "#3"}));
}

TEST_F(ToolpathListPanel, DeletingTheActiveCardAnnouncesNull)
{
    // QSignalSpy keeps signal arguments as QVariant values, so std::string has to be known to the
    // meta-object system before the spy records a deletion. The declaration at the top of the file
    // makes value<std::string>() compile.
    qRegisterMetaType<std::string>("std::string");
    Paths* a = add(PathType::Pocket2D);
    Paths* b = add(PathType::Contour2D);
    QSignalSpy deleted(panel.get(), &KnifePathControl::sigDeletePath);
    QList<Paths*> announced;
    QObject::connect(panel.get(), &KnifePathControl::sigActivePathChanged,
                     [&](Paths* path) { announced << path; });
    KnifePathDragWdg* active = panel->cardOf(b->getId());
    ASSERT_TRUE(active->isActive());
    // Adding an operation marks the project as changed, so the flag is cleared here. Otherwise the
    // check after the deletion would prove nothing.
    ProjectManager::getInstance().setIsProjectChanged(false);
    // The confirmation is modal and opens inside the click, so its answer has to be waiting
    // beforehand.
    boxes->answer(QMessageBox::Ok);
    QTest::mouseClick(child(active, "btnImgDelPath"), Qt::LeftButton);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted[0][0].value<std::string>(), b->getId());
    // The remaining card does not take over as active: null is the only announcement, and
    // activeCard() stays null as well.
    EXPECT_EQ(announced, (QList<Paths*>{nullptr}));
    EXPECT_EQ(panel->activeCard(), nullptr);
    EXPECT_EQ(shownOperations(), (QList<Paths*>{a}));
    EXPECT_EQ(labels(), (QStringList{"#1"}));
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // Cancelled on the card: nothing goes.
    boxes->answer(QMessageBox::Cancel);
    QTest::mouseClick(child(panel->cardOf(a->getId()), "btnImgDelPath"), Qt::LeftButton);
    // The spy still holds the one signal from the confirmed deletion, so a count of 1 means the
    // cancelled click added none.
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(panel->cards().size(), 1);
}

// The box means "at least one card is shown". Hiding cards one by one leaves it checked after the
// first and second and unchecks it after the third; showing a single card again checks it.
TEST_F(ToolpathListPanel, ShowAllFollowsTheCardsAndShowsOrHidesThemAll)
{
    auto* showAll = child<QCheckBox>(panel.get(), "chkIsShow");
    ASSERT_NE(showAll, nullptr);
    EXPECT_TRUE(showAll->isChecked());
    // An empty list leaves it checked.
    panel->sltIsShowCutterPath("none", {0}, false);
    EXPECT_TRUE(showAll->isChecked());

    QList<Paths*> paths = {add(PathType::Pocket2D), add(PathType::Pocket2D),
                           add(PathType::Pocket2D)};
    const auto boxOf = [&](int index) {
        return child<QCheckBox>(panel->cardOf(paths[index]->getId()), "chkIsShowKnife");
    };
    for (int index = 0; index < 3; ++index) {
        QTest::mouseClick(boxOf(index), Qt::LeftButton);
        EXPECT_FALSE(paths[index]->getShowState());
        EXPECT_EQ(showAll->isChecked(), index < 2) << index;
    }
    QTest::mouseClick(boxOf(1), Qt::LeftButton);
    EXPECT_TRUE(paths[1]->getShowState());
    EXPECT_TRUE(showAll->isChecked());

    // The box itself hides and shows every card's toolpath.
    QTest::mouseClick(showAll, Qt::LeftButton);
    for (Paths* path : paths)
        EXPECT_FALSE(path->getShowState());
    EXPECT_FALSE(showAll->isChecked());
    QTest::mouseClick(showAll, Qt::LeftButton);
    for (Paths* path : paths)
        EXPECT_TRUE(path->getShowState());
}

// The rule is the reverse of show-all: the box is checked only when every card is folded, so two
// of three leave it unchecked. In these checks isExpand() is true for the folded state, since it
// turns true along with the box becoming checked.
TEST_F(ToolpathListPanel, FoldAllFollowsTheCardsAndFoldsOrUnfoldsThemAll)
{
    auto* foldAll = child<AllExpandCheckBox>(panel.get(), "chkAllExpand");
    ASSERT_NE(foldAll, nullptr);
    EXPECT_TRUE(foldAll->isTristate());
    for (int i = 0; i < 3; ++i)
        add(PathType::Pocket2D);
    const QList<KnifePathDragWdg*> cards = panel->cards();
    for (int index = 0; index < 3; ++index) {
        QTest::mouseClick(child<QCheckBox>(cards[index], "checkBox_Arrow"), Qt::LeftButton);
        EXPECT_TRUE(cards[index]->isExpand());
        EXPECT_EQ(foldAll->checkState(), index < 2 ? Qt::Unchecked : Qt::Checked) << index;
    }
    // Checked: a click unfolds all.
    QTest::mouseClick(foldAll, Qt::LeftButton);
    EXPECT_EQ(foldAll->checkState(), Qt::Unchecked);
    for (KnifePathDragWdg* card : cards)
        EXPECT_FALSE(card->isExpand());
    // Unchecked or partly checked: a click folds all.
    for (Qt::CheckState from : {Qt::Unchecked, Qt::PartiallyChecked}) {
        foldAll->setCheckState(from);
        QTest::mouseClick(foldAll, Qt::LeftButton);
        EXPECT_EQ(foldAll->checkState(), Qt::Checked);
        for (KnifePathDragWdg* card : cards)
            EXPECT_TRUE(card->isExpand());
        // Unfolds the cards again, so that the second pass has something to fold and cannot
        // succeed on the state left by the first.
        for (KnifePathDragWdg* card : cards)
            card->sltChangExpandState(false);
    }
}

TEST_F(ToolpathListPanel, ARowStandsFourPixelsTallerThanItsCard)
{
    add(PathType::Pocket2D);
    auto* list = child<QListWidget>(panel.get(), "listWidget");
    ASSERT_NE(list, nullptr);
    KnifePathDragWdg* card = panel->cards().first();
    const int width = list->item(0)->sizeHint().width();
    // The signal is emitted by hand with a width 50 larger than the row's. The row must ignore
    // that width and take only the height: 120 + 4 = 124.
    emit card->sigHeightChanged(QSize(width + 50, 120));
    EXPECT_EQ(list->item(0)->sizeHint(), QSize(width, 124));
}

// When the edit drops the current face, the panel falls back to the top; when it keeps the face,
// the panel stays there. With face 1 current and bottom false the result is face 0, while faces 2
// and 3 are kept and remain current.
TEST_F(ToolpathListPanel, FinishedFaceEditClicksTheCurrentFaceWhenKept)
{
    // The map key is the face number: 1 bottom, 2 front and 3 back, with 0 for the top. The faces
    // have to be inserted before openProject(), which brings the panel in line with the project.
    for (int face = 1; face < 4; ++face)
        project().lstCoordinate.insert(face, new Coordinates());
    panel->openProject();
    struct Case
    {
        int current;
        bool bottom, front, back;
        const char* clicked;
        int after;
    };
    const Case cases[] = {
        {1, false, true, false, "btnTop", 0},
        {2, false, true, false, "btnFront", 2},
        {3, false, false, true, "btnBack", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // Sets the face in the project record without touching the buttons, so the checked button
        // afterwards is the work of the slot.
        project().emCurMachiningAngle = c.current;
        panel->sltEditCoordinateFinshed(true, c.bottom, c.front, c.back);
        EXPECT_TRUE(button(c.clicked)->isChecked());
        EXPECT_EQ(project().emCurMachiningAngle, c.after);
    }
}

TEST_F(ToolpathListPanel, FaceButtonsSwitchTheListAndTheCurrentFaceChangesNothing)
{
    auto* bottom = new Coordinates();
    project().lstCoordinate.insert(1, bottom);
    auto* under = new Pocket2DPath;
    bottom->setPath({under});
    Paths* top = add(PathType::Contour2D);
    panel->openProject();
    // isHidden() reports whether the button itself was hidden, and does not depend on the panel
    // being on screen as isVisible() would.
    EXPECT_FALSE(button("btnBottom")->isHidden());
    EXPECT_TRUE(button("btnFront")->isHidden());
    QSignalSpy changed(panel.get(), &KnifePathControl::sigCurMachiningAngleChanged);
    // Taken after openProject(), because opening rebuilds the cards and an earlier pointer would
    // be stale.
    KnifePathDragWdg* card = panel->cardOf(top->getId());

    QTest::mouseClick(button("btnTop"), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0);
    // Compares widget pointers, not operations: a rebuild showing the same operation on a new card
    // would fail here.
    EXPECT_EQ(panel->cards(), (QList<KnifePathDragWdg*>{card}));

    QTest::mouseClick(button("btnBottom"), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(project().emCurMachiningAngle, 1);
    EXPECT_EQ(shownOperations(), (QList<Paths*>{under}));
}

TEST_F(ToolpathListPanel, TheOriginDialogNeedsAFaceAndShowsTheChosenOnes)
{
    QSignalSpy edited(panel.get(), &KnifePathControl::sigEditCoordinate);
    QStringList warnings;
    // Two handlers are queued before the click that opens the dialog. The first plays the user
    // inside the origin dialog; its first OK raises the warning while that handler is still
    // running, and the second handler answers it.
    boxes->act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto* origin = qobject_cast<SetCoordinateDlg*>(&dialog);
        EXPECT_NE(origin, nullptr);
        // Top is greyed for the user: the faces come cleared as from a
        // project that has none.
        origin->setCheckState(false, false, false, false);
        dialog.show();
        QTest::mouseClick(child(&dialog, "btnOKChange"), Qt::LeftButton);
        // No face: warned, still open.
        EXPECT_TRUE(dialog.isVisible());
        // On the box's mark: the box is as wide as the dialog.
        QCheckBox* bottom = child<QCheckBox>(&dialog, "chkBottom");
        // QTest clicks the centre of a widget by default, but a check box reacts only over its
        // mark and label. On a box this wide the centre can miss both, so the click goes 8 pixels
        // from the left at mid height.
        QTest::mouseClick(bottom, Qt::LeftButton, Qt::NoModifier, QPoint(8, bottom->height() / 2));
        QTest::mouseClick(child(&dialog, "btnOKChange"), Qt::LeftButton);
        return dialog.result();
    });
    boxes->act([&](QDialog&, const ModalSeam::BoxRecord& record) {
        warnings << record.text;
        return 0;
    });
    QTest::mouseClick(button("btnImgCoordinateEdit"), Qt::LeftButton);
    EXPECT_EQ(warnings, (QStringList{"At least one perspective is required!"}));
    // An ASSERT, since the lines below index into the first recorded signal. Arguments 0 and 1 are
    // the top and bottom choices.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toBool(), false);
    EXPECT_EQ(edited[0][1].toBool(), true);
    EXPECT_EQ(edited[0][5].toBool(), false);
    EXPECT_TRUE(button("btnTop")->isHidden());
    EXPECT_FALSE(button("btnBottom")->isHidden());
}

TEST_F(ToolpathListPanel, OpeningRebuildsFromTheProjectWithoutReadingOldCards)
{
    qRegisterMetaType<std::string>("std::string");
    QSignalSpy meshesDropped(panel.get(), &KnifePathControl::sigDeletePathMesh);
    auto* old = new Pocket2DPath;
    system->setPath({old});
    panel->setPathList(system->getPath());
    // A generation replaced the operation behind the cards' back.
    auto* fresh = new Pocket2DPath;
    // The new list goes in before the old operation is deleted, so the system never holds a dead
    // pointer. The card still refers to the deleted one, and opening must therefore discard it
    // without reading through it.
    system->setPath({fresh});
    delete old;
    panel->openProject();
    EXPECT_EQ(shownOperations(), (QList<Paths*>{fresh}));
    // Dropping meshes would need the operation's id, which the old card could only get from the
    // deleted object. A count of zero shows that opening skips that step.
    EXPECT_EQ(meshesDropped.count(), 0);
    EXPECT_TRUE(button("btnTop")->isChecked());
    EXPECT_TRUE(button("btnBottom")->isHidden());

    // Rebuilding the list on purpose drops each card's toolpath meshes.
    ProjectManager::getInstance().setIsProjectChanged(false);
    // Unlike opening, this slot announces each card's operation id before rebuilding, so the
    // operations behind the cards must still be alive when it is called.
    panel->sltUpdatePathList();
    ASSERT_EQ(meshesDropped.count(), 1);
    EXPECT_EQ(meshesDropped[0][0].value<std::string>(), fresh->getId());
    EXPECT_EQ(shownOperations(), (QList<Paths*>{fresh}));
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // Closing the project empties the list and asks for a preview again.
    panel->setNeedPreview(false);
    panel->clearProject();
    EXPECT_TRUE(panel->cards().isEmpty());
    EXPECT_TRUE(panel->needPreview());
}

TEST_F(ToolpathListPanel, RecalculateWithNoCardsSendsAnEmptyListThenShowsAll)
{
    // Both handlers append to one list, so the check covers the order of the two signals as well
    // as their contents. The display signal must come after the request to recalculate, even with
    // nothing to calculate.
    QStringList order;
    QObject::connect(panel.get(), &KnifePathControl::sigRecalculatePaths, [&](QList<Paths*> paths) {
        order << QString("recalculate %1").arg(paths.size());
    });
    QObject::connect(panel.get(), &KnifePathControl::sigChangDisplayState,
                     [&](bool shown) { order << QString("show %1").arg(shown); });
    QTest::mouseClick(button("btnTxtReCalcPath"), Qt::LeftButton);
    EXPECT_EQ(order, (QStringList{"recalculate 0", "show 1"}));
}

TEST_F(ToolpathListPanel, WithoutACoordinateSystemNothingIsMade)
{
    Paths* kept = add(PathType::Pocket2D);
    ASSERT_NE(kept, nullptr);
    // The face switches to one without a coordinate system.
    project().emCurMachiningAngle = 2;
    ProjectManager::getInstance().setIsProjectChanged(false);
    panel->sltAddCutterPath(PathType::Contour2D, {});
    panel->sltCopyPathInfoWgt(kept);
    // One box from each slot: adding and copying both refuse, with the same text.
    ASSERT_EQ(boxes->boxes.size(), 2u);
    for (const ModalSeam::BoxRecord& box : boxes->boxes)
        EXPECT_EQ(box.text, "This machining face has no work coordinate system. Set the origin "
                            "and machining faces first.");
    EXPECT_EQ(system->getPath(), (QList<Paths*>{kept}));
    EXPECT_EQ(shownOperations(), (QList<Paths*>{kept}));
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
}

} // namespace

namespace {

// The cards take the list's width: at the panel's widths, down to its
// narrowest, they end inside the list and no sideways bar shows.
TEST_F(ToolpathListPanel, CardsFitTheListWithoutASidewaysBar)
{
    ASSERT_NE(add(PathType::Pocket2D), nullptr);
    ASSERT_NE(add(PathType::Pocket2D), nullptr);
    auto* list = panel->findChild<QListWidget*>("listWidget");
    ASSERT_NE(list, nullptr);
    const QList<KnifePathDragWdg*> shown = panel->cards();
    for (int width : {360, 320, panel->minimumSizeHint().width()}) {
        panel->resize(width, 900);
        const std::string what = "layout at " + std::to_string(width);
        // A resize reaches the cards through later layout events, so the check pumps the event
        // loop until the geometry settles instead of measuring at once.
        ASSERT_TRUE(testwait::pumpUntil(what,
                                        [&] {
                                            const int viewport = list->viewport()->width();
                                            // QRect::right() is x + width - 1, so a card that
                                            // exactly fills a 300 pixel viewport ends at 299 and
                                            // passes, while 300 is already one pixel too far.
                                            for (KnifePathDragWdg* card : shown)
                                                if (card->geometry().right() >= viewport)
                                                    return false;
                                            // A maximum of 0 means there is nothing to scroll to.
                                            // It is checked besides the bar's visibility, because
                                            // a bar can be switched off while the contents are
                                            // still too wide.
                                            return list->horizontalScrollBar()->maximum() == 0;
                                        }))
            << "viewport " << list->viewport()->width() << " card " << shown.first()->geometry().x()
            << "+" << shown.first()->width();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << what;
    }
}

} // namespace
