// Object-choosing sessions on the Design page: what a start switches, where
// the live and final choices go, what an end, clear or close writes and
// restores, and the widening of a click to whole groups of equal 2D shapes.

#include "geometry/MathConstants.h"
#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Contour3DPath.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "scene/Scene.h"
#include "ui/design/SameGroupCompletion.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ObjectDlg.h"
#include "ui/operations/KnifePathControl.h"
#include "workspace/WorkspaceView.h"

#include <QAction>
#include <QStackedWidget>

#include <cmath>
#include <map>
#include <memory>

namespace {

using machiningpage::MachiningPageTest;

// A choose button on a card of `cardType` for the operation.
std::unique_ptr<ChooseObjBtnWgt> buttonFor(Paths* path, int cardType = 0)
{
    // The number is cast straight to CurrentCard, so a caller can name a card by its bare value.
    // Callers declare the operation before the button, which means the button is destroyed first
    // and is never left with a dead operation.
    auto button = std::make_unique<ChooseObjBtnWgt>();
    button->setPathInfo(path);
    button->setChooseType(static_cast<CurrentCard>(cardType));
    return button;
}

// The helpers look widgets and actions up by object name, so these strings have to match the names
// the page gives them.
class ChooseSessionsTest : public MachiningPageTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since operationList() searches the page and needs it
        // to exist.
        MachiningPageTest::SetUp();
        operationList()->setCurrentIndex(2);
    }
    QStackedWidget* operationList()
    {
        return page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    }
    KnifePathControl* list()
    {
        return page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    }
    // The delete action answers for the edit actions as a group; the tests read the menu
    // restrictions through it alone.
    bool editActionsEnabled()
    {
        return page->findChild<QAction*>(QStringLiteral("actionDelete"))->isEnabled();
    }
    std::vector<Mesh*> selection() { return facade->getSelectedMeshes(); }
    // A STEP model with an empty face list and -1 as its picked face, which is the value for no
    // face picked.
    Mesh* stepModel() { return work->stepModel({}, -1); }
};

// A start with -1 as its last argument makes the drill the current operation but opens no session:
// nothing is selected although a uuid is handed in, and the Shift flag stays off.
TEST_F(ChooseSessionsTest, ARedisplayStartForADrillOnlyRestrictsTheMenus)
{
    Mesh* model = stepModel();
    Drill3DPath drill;
    drill.setType(PathType::Drill3D);
    drill.setSelectedMeshesUuid({model->uuid});
    auto button = buttonFor(&drill);
    page->sltEnableMenuList(true);
    page->sltStartChooseObj({model->uuid}, button.get(), -1);
    EXPECT_FALSE(page->isChoosing());
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(work->app.keyShiftSimulation);
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), &drill);
    // The restrictions stand until the session is left.
    page->sltEnableMenuList(false);
    EXPECT_FALSE(editActionsEnabled());
}

// A plain QWidget is no choose button, so the page keeps no current choose widget and reports to
// the operation list instead. Nothing carries the operation in this case, which is why the test
// makes the pocket current by hand before the start.
TEST_F(ChooseSessionsTest, WithoutAButtonTheChoiceGoesToTheOperationList)
{
    Mesh* a = work->rectangle(0, 0, 5, 5);
    Mesh* b = work->rectangle(10, 0, 5, 5);
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    ProjectManager::getInstance().setCurPath(&pocket);
    QWidget plain;
    page->sltStartChooseObj({a->uuid}, &plain, 0);
    EXPECT_EQ(page->currentChooseWidget(), nullptr);
    EXPECT_TRUE(page->isChoosing());
    EXPECT_TRUE(work->app.keyShiftSimulation);
    EXPECT_EQ(list()->lastChosenIds(), (std::vector<std::string>{a->uuid}));
    // Changing the facade's selection plays the part of a click. The list has to follow at once,
    // before the session ends.
    facade->selectedMeshes({a->uuid, b->uuid});
    EXPECT_EQ(list()->lastChosenIds(), (std::vector<std::string>{a->uuid, b->uuid}));
    // Counted after the live change, so that the one extra result below can only come from the
    // end. That final result repeats the last live choice.
    const int results = list()->chooseResults();
    page->sltEndChooseObj(false);
    EXPECT_FALSE(page->isChoosing());
    EXPECT_FALSE(work->app.keyShiftSimulation);
    EXPECT_EQ(list()->chooseResults(), results + 1);
    EXPECT_EQ(list()->lastChosenIds(), (std::vector<std::string>{a->uuid, b->uuid}));
}

// The contour knows its model but has no contours yet. Start type 2 is stored on the operation,
// only the curve is selected, and the model stays pickable even though the scene's ignore type is
// now StepModel.
TEST_F(ChooseSessionsTest, AContourCurveStartWithoutContoursGhostsNothing)
{
    Mesh* model = stepModel();
    Mesh* curve = work->rectangle(0, 0, 5, 5);
    Contour3DPath contour;
    contour.setType(PathType::Contour3D);
    contour.setModelMeshList({model->uuid});
    auto button = buttonFor(&contour);
    page->sltStartChooseObj({curve->uuid}, button.get(), 2);
    EXPECT_EQ(selection(), (std::vector<Mesh*>{curve}));
    EXPECT_EQ(contour.getChooseType(), 2);
    EXPECT_FALSE(scene()->stepSelectAll);
    EXPECT_EQ(scene()->selectIgnoreType, MeshType::StepModel);
    EXPECT_TRUE(Interaction::getInstance()->view().mousePickPending());
    EXPECT_TRUE(model->pickable);
}

TEST_F(ChooseSessionsTest, AnEndWritesThePocketsFaceMapFromTheSelectedModels)
{
    Pocket3DPath pocket;
    pocket.setType(PathType::Pocket3D);
    // A stale entry for a model that is not in the scene. It has to be gone after the end, which
    // shows that the map is replaced and not merged.
    pocket.setStepMeshFaceSelectionMap({{"old", {1}}});
    auto button = buttonFor(&pocket);

    // A picked face without a face list.
    Mesh* picked = work->stepModel({}, 7);
    page->sltStartChooseObj({picked->uuid}, button.get(), 1);
    EXPECT_FALSE(scene()->stepSelectAll);
    // Set again after the start, because a start may reset the marks of a model that the
    // operation's map does not list, as the restore test below shows for a drill.
    picked->pickedFace = 7;
    page->sltEndChooseObj(false);
    // With no face list on the model, the single picked face 7 becomes the list {7}. The end also
    // saves the pick on the mesh and puts the scene's two selection switches back.
    EXPECT_EQ(pocket.getStepMeshFaceSelectionMap(), (Paths::FaceSelectionMap{{picked->uuid, {7}}}));
    EXPECT_EQ(picked->savedPickedFace, 7);
    EXPECT_TRUE(scene()->stepSelectAll);
    EXPECT_EQ(scene()->selectIgnoreType, 0);

    // No STEP model selected: the map is emptied.
    Mesh* drawing = work->rectangle(0, 0, 5, 5);
    // The drawing is selected but is not a STEP model, so the end has no faces to write and must
    // still overwrite the {7} left by the first session.
    page->sltStartChooseObj({drawing->uuid}, button.get(), 1);
    page->sltEndChooseObj(false);
    EXPECT_TRUE(pocket.getStepMeshFaceSelectionMap().empty());
}

// The operation's map decides, not what the meshes remember. The chosen model has no marks and
// gets {2, 5}, with the last face, 5, as the picked one; the other model arrives with face 4 both
// marked and saved and loses both, as the map does not list it.
TEST_F(ChooseSessionsTest, AStartRestoresTheChosenFacesOfTheCurrentOperation)
{
    Mesh* chosen = work->stepModel({}, -1);
    Mesh* other = work->stepModel({4}, 4);
    other->savedSelectedFaces = {4};
    Drill3DPath drill;
    drill.setType(PathType::Drill3D);
    drill.setStepMeshFaceSelectionMap({{chosen->uuid, {2, 5}}});
    auto button = buttonFor(&drill);
    page->sltStartChooseObj({chosen->uuid, other->uuid}, button.get(), 1);
    EXPECT_EQ(chosen->selectedFaces, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(chosen->pickedFace, 5);
    EXPECT_EQ(*chosen->savedSelectedFaces, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(chosen->savedPickedFace, 5);
    EXPECT_TRUE(other->selectedFaces.empty());
    EXPECT_EQ(other->pickedFace, -1);
    // The saved list is read through the arrow, so it has to hold a value here: an empty list.
    EXPECT_TRUE(other->savedSelectedFaces->empty());
}

TEST_F(ChooseSessionsTest, AClearWithThePopupOpenKeepsTheRestrictions)
{
    Mesh* a = work->rectangle(0, 0, 5, 5);
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    auto button = buttonFor(&pocket);
    page->sltEnableMenuList(true);
    // A visible context of the button's: its dialog counts as open.
    auto context = std::make_unique<QWidget>();
    context->show();
    button->setExternalChooseContextWidget(context.get());
    page->sltStartChooseObj({a->uuid}, button.get(), 0);
    EXPECT_FALSE(editActionsEnabled());

    // Clearing stops the choosing and empties both the selection and the button's own list.
    // Because the context widget is still visible, the page keeps the button as its current widget
    // and leaves the edit actions disabled.
    page->sltClearChooseObj();
    EXPECT_FALSE(page->isChoosing());
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(button->getObjectIDList().empty());
    EXPECT_EQ(page->currentChooseWidget(), button.get());
    EXPECT_FALSE(editActionsEnabled());

    // Hidden before the close, so that the dialog no longer counts as open; the close can then let
    // go of the button and enable the edit actions again.
    context->hide();
    page->sltCloseChooseDlg(&pocket);
    EXPECT_EQ(page->currentChooseWidget(), nullptr);
    EXPECT_TRUE(editActionsEnabled());
}

// The session runs for one pocket and the close names another. The selection is dropped, but the
// choosing state, the current button and the Shift flag all stay with the running session.
TEST_F(ChooseSessionsTest, ClosingAnotherOperationsPopupKeepsTheSession)
{
    Mesh* a = work->rectangle(0, 0, 5, 5);
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    Pocket2DPath other;
    other.setType(PathType::Pocket2D);
    auto button = buttonFor(&pocket);
    page->sltStartChooseObj({a->uuid}, button.get(), 0);
    page->sltCloseChooseDlg(&other);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(page->isChoosing());
    EXPECT_EQ(page->currentChooseWidget(), button.get());
    EXPECT_TRUE(work->app.keyShiftSimulation);
}

// The forced finish is tried twice: before any session has run, and after one has ended normally.
// The assertion between them makes sure the second call really finds no current button.
TEST_F(ChooseSessionsTest, ForcedFinishWithoutARunningSessionDoesNothing)
{
    Pocket2DPath pocket;
    auto button = buttonFor(&pocket);
    page->closeCurrentChooseDlg();
    page->sltStartChooseObj({}, button.get(), 0);
    page->sltEndChooseObj(false);
    ASSERT_EQ(page->currentChooseWidget(), nullptr);
    page->closeCurrentChooseDlg();
    EXPECT_FALSE(page->isChoosing());
    EXPECT_FALSE(button->isDialogOpen());
}

TEST_F(ChooseSessionsTest, TheObjectPanelPicksForKindsThatChooseWholeObjects)
{
    auto* panel = page->findChild<ObjectDlg*>();
    ASSERT_NE(panel, nullptr);
    struct Case
    {
        PathType kind;
        SchemeType scheme;
        bool picks;
        int tab; // -1: not switched
    };
    // The kind alone does not decide: Pocket2D picks on tab 1 under Custom3D but does not pick
    // under CNC3D. Rows with -1 expect the panel to stay on the tab it had.
    const Case cases[] = {
        {PathType::Relief3D, SchemeType::Custom3D, true, 0},
        {PathType::RotationRelief, SchemeType::Custom4D, true, 0},
        {PathType::Pocket2D, SchemeType::Custom3D, true, 1},
        {PathType::Pocket3D, SchemeType::Custom3D, false, -1},
        {PathType::Drill3D, SchemeType::Custom3D, false, -1},
        {PathType::Pocket2D, SchemeType::CNC3D, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        project().emSchemeType = c.scheme;
        // Puts the panel on a tab other than the expected one, so that a switch can be seen: a row
        // expecting 0 starts on 1, and a row expecting 1 starts on 0.
        panel->currentButtonClicked(c.tab == 0 ? 1 : 0);
        const int before = panel->currentTab();
        // One class serves for each kind; only the type value set on it differs between the rows.
        Pocket2DPath path;
        path.setType(c.kind);
        auto button = buttonFor(&path);
        page->sltStartChooseObj({}, button.get(), 0);
        EXPECT_EQ(panel->isPickMode(), c.picks);
        EXPECT_EQ(panel->currentTab(), c.tab < 0 ? before : c.tab);
        // Ending inside the loop also makes sure no row inherits pick mode from the one before it.
        page->sltEndChooseObj(false);
        EXPECT_FALSE(panel->isPickMode());
    }
}

// The marks sit on a child of the chosen root, and only the root's uuid is handed in, so the start
// has to walk down the tree to clear them.
TEST_F(ChooseSessionsTest, AWholeObjectStartClearsTheFaceMarksOfTheChosenModels)
{
    Mesh* root = work->stepModel({}, -1);
    auto* faces = new Mesh("Faces", nullptr, MeshType::StepModel);
    root->add(faces);
    faces->selectedFaces = {2, 3};
    faces->pickedFace = 3;
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    auto button = buttonFor(&pocket);
    page->sltStartChooseObj({root->uuid}, button.get(), 0);
    EXPECT_EQ(faces->pickedFace, -1);
    EXPECT_TRUE(faces->selectedFaces.empty());
}

// --- Same-group completion over a fake group table ---

struct Groups
{
    // Six shapes: group A (0-2), group B (3-4) and a lone shape (5).
    std::vector<std::unique_ptr<Mesh>> shapes;
    // Maps each shape to its full group, itself included. The lookups use at(), so a shape without
    // an entry would throw; that is why the lone shape has a group of one.
    std::map<Mesh*, std::vector<Mesh*>> group;

    Groups()
    {
        for (int i = 0; i < 6; ++i)
            shapes.push_back(std::make_unique<Mesh>("shape", nullptr, MeshType::Vector2D));
        const std::vector<Mesh*> a{at(0), at(1), at(2)};
        const std::vector<Mesh*> b{at(3), at(4)};
        for (Mesh* m : a)
            group[m] = a;
        for (Mesh* m : b)
            group[m] = b;
        group[at(5)] = {at(5)};
    }
    // The table owns the shapes, and the raw pointers are good only as long as it lives.
    Mesh* at(int i) const { return shapes[static_cast<size_t>(i)].get(); }
    std::vector<Mesh*> list(const std::vector<int>& indices) const
    {
        std::vector<Mesh*> meshes;
        for (int i : indices)
            meshes.push_back(at(i));
        return meshes;
    }
    // An empty optional means the reported selection stands as it is; a value is the selection to
    // use in its place.
    std::optional<std::vector<Mesh*>> complete(const std::vector<int>& reported,
                                               const std::vector<int>& previous, bool additive)
    {
        auto groupOf = [this](Mesh* m) { return group.at(m); };
        // Adds the picked mesh's group when none of it is chosen, else
        // takes it out.
        auto toggle = [this](const std::vector<Mesh*>& picked, const std::vector<Mesh*>& current) {
            // Only the first picked mesh is looked at, since it stands for its whole group. With
            // 0, 1, 2 chosen, picking 3 finds no member of B and appends 3 and 4, while picking 1
            // finds A and leaves nothing.
            const std::vector<Mesh*>& members = group.at(picked.front());
            std::vector<Mesh*> result;
            bool any = false;
            for (Mesh* m : current) {
                const bool member = std::find(members.begin(), members.end(), m) != members.end();
                any = any || member;
                if (!member)
                    result.push_back(m);
            }
            if (!any) {
                result = current;
                result.insert(result.end(), members.begin(), members.end());
            }
            return result;
        };
        return SameGroupCompletion::complete(list(reported), list(previous), additive, groupOf,
                                             toggle);
    }
};

TEST(SameGroupCompletion, ClicksToggleWholeGroups)
{
    Groups g;
    struct Case
    {
        const char* name;
        std::vector<int> previous;
        std::vector<int> reported;
        bool additive;
        // When false, no replacement may come back and the result column is not read.
        bool replaced;
        std::vector<int> result;
    };
    // An additive report is compared with the previous choice. In the third row 4 is new and 1 is
    // missing, so B comes in whole, A goes out whole, and 3 and 4 remain. The order of a report
    // does not count as a change: 2, 1, 0 after 0, 1, 2 stands.
    const Case cases[] = {
        {"Shift-click B1 adds B2", {0, 1, 2}, {0, 1, 2, 3}, true, true, {0, 1, 2, 3, 4}},
        {"Shift-click A2 removes A1 to A3", {0, 1, 2}, {0, 2}, true, true, {}},
        {"adding B and removing A in one report", {0, 1, 2}, {0, 2, 4}, true, true, {3, 4}},
        {"a lone shape comes alone", {0, 1, 2}, {0, 1, 2, 5}, true, false, {}},
        {"nothing changed", {0, 1, 2}, {2, 1, 0}, true, false, {}},
        {"a plain click widens every group", {}, {1, 4}, false, true, {0, 1, 2, 3, 4}},
        {"a plain click on whole groups stands", {}, {2, 1, 0, 5}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = g.complete(c.reported, c.previous, c.additive);
        // Has to be an assertion that stops the test, because the optional is dereferenced below.
        ASSERT_EQ(result.has_value(), c.replaced);
        if (c.replaced) {
            // Vectors compare in order, so this also fixes that added members follow the kept
            // ones.
            EXPECT_EQ(*result, g.list(c.result));
        }
    }
}

// --- Same-group completion in a session, over the facade's group cache ---

// A closed polyline circle of radius r about (x, y), drawn in the scene.
Mesh* circle(bridgetest::BridgeWorkspace& work, double x, double y, double r)
{
    std::vector<glm::dvec2> points;
    // The first point is not repeated at the end: the last angle is 63/64 of a turn. At i = 16 the
    // angle is a quarter turn, giving the point (x, y + r).
    for (int i = 0; i < 64; ++i) {
        const double a = 2.0 * Math::kPi * i / 64.0;
        points.emplace_back(x + r * std::cos(a), y + r * std::sin(a));
    }
    return work.outline(points);
}

TEST_F(ChooseSessionsTest, SameGroupCompletionPicksEqualCirclesTogether)
{
    Mesh* a1 = circle(*work, 0, 0, 3);
    Mesh* a2 = circle(*work, 20, 0, 3);
    Mesh* a3 = circle(*work, 40, 0, 3);
    Mesh* b1 = circle(*work, 0, 30, 5);
    Mesh* b2 = circle(*work, 20, 30, 5);
    Drill2DPath drill;
    drill.setType(PathType::Drill2D);
    auto button = buttonFor(&drill, 14);
    button->setSameDiameter(true);
    page->sltStartChooseObj({a1->uuid, a2->uuid, a3->uuid}, button.get(), 0);
    // The start hands in a whole group, and it has to be selected unchanged before the clicks
    // below mean anything.
    ASSERT_EQ(selection(), (std::vector<Mesh*>{a1, a2, a3}));

    // The report lists the full new selection, as a Shift-click would: b1 is new, so b2 joins it.
    // The button's id list has to follow the widened selection, not the reported one.
    facade->selectedMeshes({a1->uuid, a2->uuid, a3->uuid, b1->uuid});
    EXPECT_EQ(selection(), (std::vector<Mesh*>{a1, a2, a3, b1, b2}));
    EXPECT_EQ(button->getObjectIDList(),
              (std::vector<std::string>{a1->uuid, a2->uuid, a3->uuid, b1->uuid, b2->uuid}));

    // Here a2 is the one missing from the five chosen, so a1 and a3 leave with it although the
    // report still names them.
    facade->selectedMeshes({a1->uuid, a3->uuid, b1->uuid, b2->uuid});
    EXPECT_EQ(selection(), (std::vector<Mesh*>{b1, b2}));

    // With the option off a click stays as it is.
    button->setSameDiameter(false);
    // With the option on, b1 alone could not stand: its group would be either completed or taken
    // out.
    facade->selectedMeshes({b1->uuid});
    EXPECT_EQ(selection(), (std::vector<Mesh*>{b1}));
}

} // namespace
