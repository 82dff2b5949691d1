// The machining order behind the list: drops move the stored order, moves
// the order cannot take show the stored order again; copies go last and
// active, with their own clones of the meshes their sources own; the
// operations of every face for export with their path angles; and the
// question before sending an unpreviewed project.
#include "tests/ui/operations/list/ListPanelFixture.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Pocket2DPath.h"
#include "ui/operations/export/ExportPathsWidget.h"
#include "ui/operations/list/OperationOrder.h"
#include "widgets/MyMessageBox.h"

#include <QListWidget>

#include <set>

namespace {

using listpanel::ListPanelTest;
using ToolpathOrder = ListPanelTest;

// A pocket with a chosen cutter: one left at "None" is never generated,
// listed for export or sent.
Pocket2DPath* named(const QString& name)
{
    // The operation and its cutter are raw allocations. The tests hand the path to a coordinate
    // system with setPath and refer to it afterwards through plain pointers, so a path taken out
    // of that list has to be freed by the test that made it.
    auto* path = new Pocket2DPath;
    path->setType(PathType::Pocket2D);
    path->setPathName(name);
    auto* cutter = new Tool;
    cutter->setToolName(QStringLiteral("Flat 3.175"));
    path->appendTool(cutter);
    return path;
}

// Turns an order into names so it can be compared with a literal list. Every entry is
// dereferenced, so the list must hold no null, unlike the one the export map test stores.
QStringList namesOf(const QList<Paths*>& paths)
{
    QStringList names;
    for (const Paths* path : paths)
        names << path->getPathName();
    return names;
}

// Drives the list through its own model, so the connection from the model's move report to the
// stored order is tested along with the reordering itself.
TEST_F(ToolpathOrder, DropsMoveTheStoredOrder)
{
    struct Case
    {
        // These are the arguments of Qt's moveRows: row is the insertion point counted before the
        // block is taken out, so 3 means "after the last of three rows".
        int start, count, row;
        QStringList order;
    };
    const Case cases[] = {
        {0, 1, 3, {"A", "B", "C"}},
        {2, 1, 0, {"C", "A", "B"}},
        {0, 2, 3, {"C", "A", "B"}},
    };
    // With A, B, C stored, moving one row from 0 to 3 gives B, C, A. Moving row 2 to 0 gives C, A,
    // B, and so does moving the two rows from 0 to 3, since A and B go behind C as a block.
    const QStringList expected[] = {{"B", "C", "A"}, {"C", "A", "B"}, {"C", "A", "B"}};
    auto* list = child<QListWidget>(panel.get(), "listWidget");
    ASSERT_NE(list, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // New operations for each case, so a case starts from A, B, C and not from the order the
        // one before it left.
        system->setPath({named("A"), named("B"), named("C")});
        panel->setPathList(system->getPath());
        // Cleared after the list is filled, so the flag found set at the end can only come from
        // the move.
        ProjectManager::getInstance().setIsProjectChanged(false);
        // The rows move as in a drop, and the model reports it.
        ASSERT_TRUE(list->model()->moveRows(QModelIndex(), c.start, c.count, QModelIndex(), c.row));
        EXPECT_EQ(namesOf(system->getPath()), expected[i]);
        // Pointers are compared here, not names: the cards must stand for the very operations that
        // are stored, in the same order.
        EXPECT_EQ(shownOperations(), system->getPath());
        // Labels count positions and do not travel with the operations, so after any drop they
        // read #1 to #3 from the top again.
        EXPECT_EQ(labels(), (QStringList{"#1", "#2", "#3"}));
        EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    }
}

// The slot is called directly because Qt's models refuse a move that leaves a block where it is,
// so moveRows could not produce this report.
TEST_F(ToolpathOrder, AMoveOntoItselfKeepsTheOrderButMarksAndRelabels)
{
    system->setPath({named("A"), named("B"), named("C")});
    panel->setPathList(system->getPath());
    // For the block 1..1 both targets mean "stay": 1 is the gap just before B and 2 the gap just
    // after it.
    for (int row : {1, 2}) {
        ProjectManager::getInstance().setIsProjectChanged(false);
        // A wrong label is planted because the order does not change. Without it, labels that were
        // simply never touched would pass as well.
        panel->cards()[0]->setSeqNumber("stale");
        // The slot takes the first and last row of the block, both inclusive, where moveRows takes
        // a first row and a count. Hence 1, 1 for the single row B.
        panel->sltPathListRowMoved(QModelIndex(), 1, 1, QModelIndex(), row);
        EXPECT_EQ(namesOf(system->getPath()), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(labels(), (QStringList{"#1", "#2", "#3"}));
        EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    }
}

// Covers the two ways a reported move can miss the stored data: a row the stored list no longer
// has, and a face that has no coordinate system at all.
TEST_F(ToolpathOrder, AMoveTheStoredOrderCannotTakeShowsTheStoredOrderAgain)
{
    Paths* a = named("A");
    Paths* b = named("B");
    auto* c = named("C");
    system->setPath({a, b, c});
    panel->setPathList(system->getPath());
    // The stored list lost C behind the rows' back; C's row is dropped on
    // top, which the model reports with an end past the stored list.
    system->setPath({a, b});
    auto* list = child<QListWidget>(panel.get(), "listWidget");
    // The rows still number three, so Qt accepts the move and reports the block 2..2. The stored
    // list has two entries with last index 1, so the move is refused and the cards are rebuilt
    // from A and B.
    ASSERT_TRUE(list->model()->moveRows(QModelIndex(), 2, 1, QModelIndex(), 0));
    EXPECT_EQ(system->getPath(), (QList<Paths*>{a, b}));
    EXPECT_EQ(shownOperations(), (QList<Paths*>{a, b}));
    EXPECT_EQ(labels(), (QStringList{"#1", "#2"}));
    // C is in neither the stored list nor the cards by now, so the test frees it. Doing this
    // before the move would leave a row pointing at a deleted operation.
    delete c;

    // Without a coordinate system nothing is stored and the rows empty.
    project().emCurMachiningAngle = 3;
    // Moving row 0 behind row 1 would be a valid move for two operations, so the emptied panel is
    // due to the missing coordinate system and not to the numbers.
    panel->sltPathListRowMoved(QModelIndex(), 0, 0, QModelIndex(), 2);
    EXPECT_EQ(system->getPath(), (QList<Paths*>{a, b}));
    EXPECT_TRUE(panel->cards().isEmpty());
}

TEST_F(ToolpathOrder, MovedOrderRejectsBlocksOutsideTheList)
{
    // The addresses of three ints serve as distinct pointer values. They are compared and moved
    // but must never be dereferenced, which holds movedOrder to working on positions alone.
    int a = 0, b = 0, c = 0;
    const QList<Paths*> start = {reinterpret_cast<Paths*>(&a), reinterpret_cast<Paths*>(&b),
                                 reinterpret_cast<Paths*>(&c)};
    struct Case
    {
        int start, end, row;
    };
    // With valid indices 0 to 2 the cases are: a negative start, an end before the start, an end
    // of 3 past the last index, a target of 4 past the end gap 3, and a negative target.
    for (const Case& bad :
         {Case{-1, 0, 0}, Case{1, 0, 0}, Case{0, 3, 0}, Case{0, 0, 4}, Case{0, 0, -1}}) {
        QList<Paths*> order = start;
        EXPECT_FALSE(movedOrder(order, bad.start, bad.end, bad.row));
        // A refused move must leave the list exactly as it was, so a caller can go on using it
        // without having kept a copy.
        EXPECT_EQ(order, start);
    }
    QList<Paths*> order = start;
    // The end is inclusive: the block 1..2 holds the second and third entries, and putting it at 0
    // leaves the first one last.
    EXPECT_TRUE(movedOrder(order, 1, 2, 0));
    EXPECT_EQ(order, (QList<Paths*>{start[1], start[2], start[0]}));
}

TEST_F(ToolpathOrder, ACopyGoesLastActiveWithTheSameNameAndANewId)
{
    Paths* source = add(PathType::Pocket2D);
    // A second operation behind the source tells "goes last" apart from "goes right after its
    // source": the copy has to land at index 2, not 1.
    Paths* other = add(PathType::Contour2D);
    ASSERT_NE(other, nullptr);
    source->setPathName("[T1]Edge");
    source->appendTool(new Tool);
    // The source gets a finished state and a generated mesh so the checks below can show that the
    // copy takes over neither. Its toolpath has not been generated yet, and "made" belongs to the
    // source.
    source->setPathState(PathState::Success);
    source->setMapGcodeMeshesUuid({{0, {"made"}}});
    QTest::mouseClick(child(panel->cardOf(source->getId()), "btnImgCopyPath"), Qt::LeftButton);

    ASSERT_EQ(system->getPath().size(), 3);
    Paths* copy = system->getPath().last();
    EXPECT_NE(dynamic_cast<Pocket2DPath*>(copy), nullptr);
    EXPECT_EQ(copy->getPathName(), "[T1]Edge");
    EXPECT_NE(copy->getId(), source->getId());
    EXPECT_EQ(copy->getPathState(), PathState::None);
    EXPECT_TRUE(copy->getMapGcodeMeshesUuid().empty());
    ASSERT_EQ(copy->getTools().size(), 1);
    // The copy needs tool objects of its own. With a shared pointer, editing the cutter of one
    // operation would change the other.
    EXPECT_NE(copy->getTools().first(), source->getTools().first());
    EXPECT_EQ(shownOperations().last(), copy);
    EXPECT_EQ(activeCards(), (QList<KnifePathDragWdg*>{panel->cardOf(copy->getId())}));
    EXPECT_EQ(labels(), (QStringList{"#1", "#2", "#3"}));
}

class ToolpathOrderCopies : public ListPanelTest
{
protected:
    // A 3D contour on model "model" with two outlines and two tabs, the
    // tabs grouped when `grouped`.
    // `suffix` keeps the mesh ids of several contours apart.
    Contour3DPath* contourWithTabs(bool grouped, bool secondTabNamed = true,
                                   const std::string& suffix = std::string())
    {
        auto* contour = new Contour3DPath;
        contour->setType(PathType::Contour3D);
        contour->setPathName("Outline");
        const std::string model = sceneMesh("model" + suffix, MeshType::StepModel);
        const std::string c1 = sceneMesh("contour-1" + suffix);
        const std::string c2 = sceneMesh("contour-2" + suffix);
        const std::string t1 = sceneMesh("tab-1" + suffix);
        const std::string t2 = sceneMesh("tab-2" + suffix);
        contour->setModelMeshList({model});
        contour->setContourMeshList({c1, c2});
        // A support ties a tab to its outline: idmesh names the tab's own mesh, mesh_uuid the
        // outline it sits on. Copying therefore has to translate both ids.
        support first;
        first.idmesh = t1;
        first.mesh_uuid = c1;
        support second;
        // An empty id makes a tab without a mesh of its own, although t2 is still in the scene and
        // in the operation's list of tab meshes.
        second.idmesh = secondTabNamed ? t2 : std::string();
        second.mesh_uuid = c2;
        contour->setSupportList({first, second});
        contour->setSupportMeshesuuid({t1, t2});
        // The group id is -1 when the tabs are not grouped; ids from 0 upwards are real groups.
        contour->setSupportGroupId(grouped ? Interaction::getInstance()->makeMeshGroup({t1, t2})
                                           : -1);
        contour->setSelectedMeshesUuid({model, c1, c2});
        contour->setSelectObjCount(3);
        // The stored list is replaced, not extended, which leaves this contour as the sole
        // operation. copyOf relies on that when it expects two entries after a copy.
        system->setPath({contour});
        panel->setPathList(system->getPath());
        return contour;
    }

    Contour3DPath* copyOf(Paths* source)
    {
        QTest::mouseClick(child(panel->cardOf(source->getId()), "btnImgCopyPath"), Qt::LeftButton);
        // Gives null if the click did not add exactly one operation or the copy is of another
        // class, so callers assert on the result before using it.
        return system->getPath().size() == 2 ? dynamic_cast<Contour3DPath*>(system->getPath()[1])
                                             : nullptr;
    }

    bool inScene(const std::string& id) { return scene()->getMeshById(id) != nullptr; }
};

TEST_F(ToolpathOrderCopies, ACopiedContourOwnsClonesOfItsOutlinesAndTabs)
{
    Contour3DPath* source = contourWithTabs(true);
    // Read before copying, so it can show both that the copy got another group and that the source
    // kept its own.
    const int sourceGroup = source->getSupportGroupId();
    ASSERT_GE(sourceGroup, 0);
    Contour3DPath* copy = copyOf(source);
    ASSERT_NE(copy, nullptr);

    const std::vector<std::string> outlines = copy->getContourMeshList();
    ASSERT_EQ(outlines.size(), 2u);
    const std::set<std::string> originals = {"model", "contour-1", "contour-2", "tab-1", "tab-2"};
    for (const std::string& id : outlines) {
        EXPECT_EQ(originals.count(id), 0u) << id;
        EXPECT_TRUE(inScene(id)) << id;
    }
    const QList<support> tabs = copy->getSupportList();
    ASSERT_EQ(tabs.size(), 2);
    // The cloned tabs must sit on the cloned outlines in the same pairing. A tab still naming
    // "contour-1" would tie the copy to a mesh its source owns.
    EXPECT_EQ(tabs[0].mesh_uuid, outlines[0]);
    EXPECT_EQ(tabs[1].mesh_uuid, outlines[1]);
    const std::vector<std::string> tabMeshes = copy->getSupportMeshesuuid();
    EXPECT_EQ(tabMeshes, (std::vector<std::string>{tabs[0].idmesh, tabs[1].idmesh}));
    for (const std::string& id : tabMeshes) {
        EXPECT_EQ(originals.count(id), 0u) << id;
        ASSERT_TRUE(inScene(id)) << id;
        // The group is also recorded on the meshes, so the number in the operation and the one on
        // each cloned tab have to agree.
        EXPECT_EQ(scene()->getMeshById(id)->groupId, copy->getSupportGroupId());
    }
    EXPECT_GE(copy->getSupportGroupId(), 0);
    // A group number shared with the source would put the tabs of both operations into one group.
    EXPECT_NE(copy->getSupportGroupId(), sourceGroup);
    // The model is shared; the outlines are the clones.
    EXPECT_EQ(copy->getSelectedMeshesUuid(),
              (std::vector<std::string>{"model", outlines[0], outlines[1]}));
    EXPECT_EQ(copy->getSelectObjCount(), 3);
    EXPECT_EQ(copy->getModelMeshList(), (std::vector<std::string>{"model"}));

    // The source is untouched.
    EXPECT_EQ(source->getContourMeshList(), (std::vector<std::string>{"contour-1", "contour-2"}));
    EXPECT_EQ(source->getSupportMeshesuuid(), (std::vector<std::string>{"tab-1", "tab-2"}));
    EXPECT_EQ(source->getSupportList()[0].idmesh, "tab-1");
    EXPECT_EQ(source->getSupportGroupId(), sourceGroup);
    EXPECT_EQ(source->getSelectedMeshesUuid(),
              (std::vector<std::string>{"model", "contour-1", "contour-2"}));
}

TEST_F(ToolpathOrderCopies, TabsWithoutAMeshAndSourcesWithoutAGroup)
{
    struct Case
    {
        bool grouped, secondTabNamed;
        int tabs;
        bool group;
    };
    // The first case drops the tab without a mesh id, leaving one, and the copy still gets a group
    // for it. The second keeps both tabs and stays at -1, because an ungrouped source must not
    // gain a group by being copied.
    for (const Case& c : {Case{true, false, 1, true}, Case{false, true, 2, false}}) {
        SCOPED_TRACE(c.grouped);
        Contour3DPath* source =
            contourWithTabs(c.grouped, c.secondTabNamed, c.grouped ? "-a" : "-b");
        Contour3DPath* copy = copyOf(source);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getSupportList().size(), c.tabs);
        if (c.group) {
            EXPECT_GE(copy->getSupportGroupId(), 0);
        } else {
            EXPECT_EQ(copy->getSupportGroupId(), -1);
        }
        // The stored list and the cards are emptied before the two contours are deleted, so
        // neither is left holding a dangling pointer.
        system->setPath({});
        panel->setPathList({});
        delete source;
        delete copy;
    }
}

TEST_F(ToolpathOrderCopies, ACopiedChamferOwnsClonedOutlinesAndNoHelperMeshes)
{
    auto* chamfer = new Chamfer3DPath;
    chamfer->setType(PathType::Chamfer3D);
    // No mesh in the scene has the id "missing", so it cannot be cloned. The copy ends up with one
    // outline where its source lists two.
    chamfer->setContourMeshList({sceneMesh("edge"), "missing"});
    chamfer->ownedMeshes1 = {"helper"};
    chamfer->setSelectedMeshesUuid({sceneMesh("solid", MeshType::StepModel), "edge", "missing"});
    system->setPath({chamfer});
    panel->setPathList(system->getPath());
    QTest::mouseClick(child(panel->cardOf(chamfer->getId()), "btnImgCopyPath"), Qt::LeftButton);
    ASSERT_EQ(system->getPath().size(), 2);
    auto* copy = dynamic_cast<Chamfer3DPath*>(system->getPath()[1]);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getContourMeshList().size(), 1u);
    const std::string clone = copy->getContourMeshList().front();
    EXPECT_NE(clone, "edge");
    EXPECT_TRUE(inScene(clone));
    // Helper meshes belong to the operation that made them. Carrying the id over would give one
    // mesh two owners.
    EXPECT_TRUE(copy->ownedMeshes1.empty());
    // An owned mesh that was not found leaves the selection too.
    EXPECT_EQ(copy->getSelectedMeshesUuid(), (std::vector<std::string>{"solid", clone}));
    // Three ids were selected: "solid" is shared, "edge" is replaced by its clone and "missing"
    // drops out, so the count has to follow the shortened list and be 2.
    EXPECT_EQ(copy->getSelectObjCount(), 2);
    EXPECT_EQ(chamfer->ownedMeshes1, (std::vector<std::string>{"helper"}));
}

TEST_F(ToolpathOrder, TheExportMapHoldsEveryRotaryFaceOrTheCurrentOne)
{
    Paths* a = named("A");
    Paths* b = named("B");
    // The null entry must be skipped both when the map is filled and when the path angles are set.
    system->setPath({a, b, nullptr});
    auto* back = new Coordinates();
    Paths* c = named("C");
    back->setPath({c});
    project().lstCoordinate.insert(3, back);
    // Face 5 has a coordinate system but no operations, so the rotary map leaves it out and its
    // keys are just 0 and 3.
    project().lstCoordinate.insert(5, new Coordinates());

    project().b4DType = true;
    QMap<int, QList<Paths*>> faces = exportMapOf(project());
    EXPECT_EQ(faces.keys(), (QList<int>{0, 3}));
    EXPECT_EQ(faces[0], (QList<Paths*>{a, b}));
    EXPECT_EQ(faces[3], (QList<Paths*>{c}));
    EXPECT_DOUBLE_EQ(a->getPathAngle(), 0.0);
    EXPECT_DOUBLE_EQ(b->getPathAngle(), 0.0);
    EXPECT_DOUBLE_EQ(c->getPathAngle(), 90.0);

    project().b4DType = false;
    project().emCurMachiningAngle = 3;
    faces = exportMapOf(project());
    EXPECT_EQ(faces.keys(), (QList<int>{3}));
    EXPECT_EQ(faces[3], (QList<Paths*>{c}));
    // Outside rotary mode the angle is set to -1, replacing the 90 the previous call wrote. The
    // angle belongs to the last map built and is not a lasting property of the operation.
    EXPECT_DOUBLE_EQ(c->getPathAngle(), -1.0);
    // A face without a coordinate system is an empty entry.
    project().emCurMachiningAngle = 1;
    faces = exportMapOf(project());
    EXPECT_EQ(faces.keys(), (QList<int>{1}));
    EXPECT_TRUE(faces[1].isEmpty());
}

// A step for the export dialog: it checks the mode, then clicks the button.
ModalScript::Step clickInExportDialog(const char* button, bool preview, bool* ran)
{
    // Captures by value, so the step can run after this function has returned. The pointer to ran
    // is copied as well, so the flag itself must outlive the dialog.
    return [=](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto* exporting = qobject_cast<ExportPathsWidget*>(&dialog);
        // EXPECT is used with a plain check because the lambda returns a value, and gtest's ASSERT
        // macros need a function returning void.
        EXPECT_NE(exporting, nullptr);
        if (exporting) {
            EXPECT_EQ(exporting->isPreviewToolPath(), preview);
        }
        *ran = true;
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        return dialog.result();
    };
}

TEST_F(ToolpathOrder, SendingAnUnpreviewedProjectAsksFirst)
{
    Paths* done = named("Done");
    // The dialog lets generated operations be chosen, so without this state there would be nothing
    // to send, export or preview.
    done->setPathState(PathState::Success);
    system->setPath({done});
    panel->setPathList(system->getPath());
    // Whole emissions are collected, so the comparisons below check how often a signal came as
    // well as which operations it carried.
    QList<QList<Paths*>> previewed, exported, sent;
    QObject::connect(panel.get(), &KnifePathControl::sigPreviewPath,
                     [&](QList<Paths*> paths) { previewed << paths; });
    QObject::connect(panel.get(), &KnifePathControl::sigExportToolPaths,
                     [&](QList<Paths*> paths) { exported << paths; });
    QObject::connect(panel.get(), &KnifePathControl::sigSendToMachine,
                     [&](QList<Paths*> paths) { sent << paths; });
    ASSERT_TRUE(panel->needPreview());

    // Closing the question is neither answer: no dialog.
    bool ran = false;
    // No answer has been queued, so the question counts as closed. The single box on record
    // afterwards shows that the export dialog did not open.
    QTest::mouseClick(button("btnTxtMainExportPath"), Qt::LeftButton);
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].title, "Tips");
    EXPECT_EQ(boxes->boxes[0].text, "This project has not been previewed. Preview it?");
    EXPECT_EQ(boxes->boxes[0].buttons, (QStringList{"Preview", "Send Anyway"}));
    EXPECT_EQ(boxes->boxes[0].icon, 1);
    EXPECT_EQ(boxes->boxes.size(), 1u);

    // "Send Anyway": the dialog in export mode; its Send goes on to the page.
    boxes->answer(MyMessageBox::ActionRole);
    boxes->act(clickInExportDialog("btnMainSendToMachine", false, &ran));
    QTest::mouseClick(button("btnTxtMainExportPath"), Qt::LeftButton);
    EXPECT_TRUE(ran);
    EXPECT_EQ(sent, (QList<QList<Paths*>>{{done}}));
    // Sending anyway does not count as a preview, so the question would come again the next time.
    EXPECT_TRUE(panel->needPreview());

    // "Preview": an accepted preview clears the flag...
    ran = false;
    boxes->answer(MyMessageBox::AcceptRole);
    boxes->act(clickInExportDialog("btnTxtExport", true, &ran));
    QTest::mouseClick(button("btnTxtMainExportPath"), Qt::LeftButton);
    EXPECT_TRUE(ran);
    EXPECT_EQ(previewed, (QList<QList<Paths*>>{{done}}));
    EXPECT_FALSE(panel->needPreview());

    // ... so the next Send opens the dialog at once.
    ran = false;
    const size_t asked = boxes->boxes.size();
    boxes->act(clickInExportDialog("btnTxtExport", false, &ran));
    QTest::mouseClick(button("btnTxtMainExportPath"), Qt::LeftButton);
    EXPECT_TRUE(ran);
    // One more record is the export dialog itself. Had the question been asked again, the count
    // would have grown by two.
    EXPECT_EQ(boxes->boxes.size(), asked + 1);
    EXPECT_EQ(exported, (QList<QList<Paths*>>{{done}}));
    // Cancel does nothing.
    boxes->act(clickInExportDialog("pushButton_cancel", true, &ran));
    QTest::mouseClick(button("btnTxtMainPrevierPath"), Qt::LeftButton);
    EXPECT_EQ(previewed.size(), 1);
}

TEST_F(ToolpathOrder, AnEmptyChoiceIsRefusedAndHandsNothingOn)
{
    // Not generated: nothing can be checked.
    system->setPath({named("Fresh")});
    panel->setPathList(system->getPath());
    int handed = 0;
    QObject::connect(panel.get(), &KnifePathControl::sigPreviewPath, [&] { ++handed; });
    QObject::connect(panel.get(), &KnifePathControl::sigExportToolPaths, [&] { ++handed; });
    // Turns the question off so the dialog is the first box for both buttons. It also allows
    // checking at the end that a refused preview leaves the flag alone.
    panel->setNeedPreview(false);
    struct Case
    {
        const char* button;
        bool preview;
        const char* warning;
    };
    for (const Case& c : {Case{"btnTxtMainPrevierPath", true, "No path selected!"},
                          Case{"btnTxtMainExportPath", false, "No selected paths."}}) {
        SCOPED_TRACE(c.button);
        boxes->boxes.clear();
        bool ran = false;
        boxes->act(clickInExportDialog("btnTxtExport", c.preview, &ran));
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_TRUE(ran);
        // Record 0 is the dialog and record 1 the warning it raised when confirmed with nothing
        // chosen.
        ASSERT_EQ(boxes->boxes.size(), 2u);
        EXPECT_EQ(boxes->boxes[1].title, "Warning");
        EXPECT_EQ(boxes->boxes[1].text, c.warning);
    }
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(panel->needPreview());
}

} // namespace
