// The 3D pocket card over a headless workspace with stand-ins for the
// pocket analyses, the clearing-diameter probe and the recommendations:
// the small-hole slot by stage, record and analysis, the diameters every
// object admits, the roughing run (progress without a modal loop, a second
// request dropped), clearing, validation and a failing analysis.

#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/toolpath/engine/MeshFixtures.h"

#include "model/Contour3DPath.h"
#include "project/ProjectManager.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHoleMetrics.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/Pocket3DCardServices.h"
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"
#include "workspace/Interaction.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace strategytest;

namespace {

using Ids = std::vector<std::string>;

// The list must not be empty, because its first tool becomes the recommended one. Role and
// operation stay blank.
ToolRecommendationResponse offer(const QList<Tool>& tools)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {RecommendedToolResult{tools.first(), tools, QString(), QString()}};
    return response;
}

class Pocket3DItemCard : public testing::Test
{
protected:
    Pocket3DItemCard()
    {
        library.official({group("g", "Mills", "",
                                {cutter("e6", 1, 6, 6), cutter("e4", 1, 4, 6),
                                 cutter("e3", 1, 3, 6), cutter("s1", 1, 1, 3)})});
        Pocket3DCardServices fakes;
        fakes.metrics = [this](const Ids& ids) {
            // Counted before the throw, so a failing analysis is counted as well.
            ++metricsCalls;
            if (throwing)
                throw std::runtime_error("The contour pass found no closed loop.");
            PocketRoughToolRecommendationBuildResult r;
            r.analyzed = !ids.empty();
            r.hasSmallHoles = smallHoles;
            return r;
        };
        // The key tells the card whether a kept analysis still fits its objects. This one is built
        // from the first id only, so lists that begin with the same object share a key.
        fakes.requirementKey = [this](const Ids& ids) {
            ++keyCalls;
            return ids.empty() ? std::string() : "key:" + ids.front();
        };
        // This is the separate question whether the unselected holes need a cutter. It has its own
        // counter, so a test can tell it from the analysis made during a recommendation run.
        fakes.unselectedSmallHoles = [this](const Ids&) {
            ++analysisCalls;
            return smallHoles;
        };
        // An object without an entry in the map gets an empty list, so a test names only the faces
        // that admit some diameter.
        fakes.suitableDiameters = [this](Interaction&, Mesh* face) {
            ++measured[face->uuid];
            return fits[face->uuid];
        };
        // The corner radius is written into the request, from where the card takes it over.
        // Roughing writes 1.5 and finishing 0.5, so a test can see which of the two was asked.
        fakes.mainTool = [this](Feature3DRecommendParams& request,
                                const PocketRoughToolRecommendationBuildResult&) {
            ++mainCalls;
            request.minCornerRadius = 1.5f;
            return offer({tool("e6"), tool("e4"), tool("e3")});
        };
        fakes.smallHoleTool = [this](const Feature3DRecommendParams&,
                                     const PocketRoughToolRecommendationBuildResult&) {
            ++smallCalls;
            // The failure carries its own text, which the card is expected to repeat when the user
            // validates later.
            if (!smallHoleCutterInLibrary) {
                ToolRecommendationResponse none;
                none.status = ToolRecommendationStatus::NoMatchingTool;
                none.failure.status = none.status;
                none.failure.toolpathName = "Pocket / Small Hole Tool";
                none.failure.message = "Add a cutter at most 2.999 mm across.";
                return none;
            }
            return offer({tool("s1")});
        };
        fakes.finishing = [this](Feature3DRecommendParams& request) {
            ++finishingCalls;
            request.minCornerRadius = 0.5f;
            return offer({tool("e3")});
        };
        // The value is stored first and the hook runs second, so the step is recorded even if the
        // hook starts something else on the card.
        fakes.progress = [this](int value) {
            steps.push_back(value);
            if (onProgress)
                onProgress(value);
        };
        Pocket3DCardServices::install(fakes);
        first = object({0, 0, 0});
        // The boxes are 10 wide and start at x 0 and x 20, so a gap of 10 keeps them apart.
        second = object({20, 0, 0});
    }
    ~Pocket3DItemCard() override { Pocket3DCardServices::install({}); }

    // The diameter is read from the id: e4 becomes a cutter of 4. This is what ties the offered
    // tools to the diameter lists in the tests.
    static Tool tool(const QString& id)
    {
        Tool t = cutter(id, 1, id.mid(1).toDouble(), 6);
        return t;
    }
    Mesh* object(glm::vec3 at)
    {
        Mesh* mesh = meshfixture::boxMesh(at, at + glm::vec3(10, 10, 5));
        workspace.scene()->add("Models", mesh);
        return mesh;
    }
    // Without an argument the record describes a card that has a main cutter but no small-hole
    // cutter.
    Pocket3DSchemeItemInfo record(const QString& small = QString()) const
    {
        Pocket3DSchemeItemInfo info;
        info.nSelectObjCount = 2;
        info.lstSelectMashID = {first->uuid, second->uuid};
        info.cutterID = "e6";
        info.smallHoleCutterID = small;
        return info;
    }

    // Must stay above the facade, which is fetched during member initialisation and needs the
    // workspace to exist.
    HeadlessWorkspace workspace;
    // The facade over that workspace, which the cards choose from and
    // measure in.
    Interaction* facade = Interaction::getInstance();
    ArrangedLibrary library;
    ModalScript boxes;
    Mesh* first = nullptr;
    Mesh* second = nullptr;
    bool smallHoles = false;
    bool smallHoleCutterInLibrary = true;
    bool throwing = false;
    int metricsCalls = 0;
    int keyCalls = 0;
    int analysisCalls = 0;
    int mainCalls = 0;
    int smallCalls = 0;
    int finishingCalls = 0;
    std::map<std::string, int> measured;
    std::map<std::string, std::vector<float>> fits;
    std::vector<int> steps;
    // Empty unless a test sets it. It lets a test act on the card in the middle of a run.
    std::function<void(int)> onProgress;
};

} // namespace

TEST_F(Pocket3DItemCard, AFinishingCardNeverHasASmallHoleTool)
{
    // Small holes are reported and the record even names a cutter for them, so only the finishing
    // stage can be the reason that the slot stays away.
    smallHoles = true;
    Pocket3DSchemeItemWgt card("3D Pocket Finishing-1", 0, {}, QString(), facade, nullptr);
    card.setStage("finishing");
    card.setSchemeItemInfo(record("s1"));
    card.show();
    EXPECT_FALSE(card.smallHoleArea()->isVisible());
    EXPECT_TRUE(card.getSchemeItemInfo().smallHoleCutterID.isEmpty());
    // Filled beforehand to show that a successful validation empties the text and does not merely
    // leave it.
    QString message = "untouched";
    EXPECT_TRUE(card.validateSmallHoleTool(&message));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(analysisCalls, 0);

    QTest::mouseClick(card.findChild<QPushButton*>("btnTxtGenerateCutter"), Qt::LeftButton);
    EXPECT_EQ(finishingCalls, 1);
    // None of these counters ever goes down, so a sum of zero means that none of the three was
    // called.
    EXPECT_EQ(mainCalls + smallCalls + metricsCalls, 0);
    EXPECT_FALSE(card.smallHoleArea()->isVisible());
    EXPECT_FLOAT_EQ(card.minCornerRadius(), 0.5f);
    EXPECT_EQ(card.getSchemeItemInfo().cutterID, "e3");
    EXPECT_TRUE(steps.empty()) << "no progress for finishing";
}

// A finishing card chooses faces for itself and holds no operation: one
// that another card left current (a 3D contour's around whole bodies) is
// not current while the choice runs, so the session neither switches it to
// single faces nor gives it these faces.
TEST_F(Pocket3DItemCard, AFaceChoiceLeavesNoOtherCardsOperationCurrent)
{
    Contour3DPath contour;
    ProjectManager& projects = ProjectManager::getInstance();
    // The current operation is held by a singleton and points to a local object here, so it has to
    // be reset before the test ends.
    projects.setCurPath(&contour);
    Pocket3DSchemeItemWgt card("3D Pocket Finishing-1", 0, {}, QString(), facade, nullptr);
    card.setStage("finishing");
    card.show();
    std::vector<int> starts;
    std::vector<Paths*> current;
    // The current operation is noted inside the handler, because what counts is its state at the
    // moment the choice is announced. A look after startChoose would not show what a listener
    // finds.
    QObject::connect(&card, &SchemeItemCardBase::sigStartChooseObj,
                     [&](std::vector<std::string>, QWidget*, int type) {
                         starts.push_back(type);
                         current.push_back(projects.getCurPath());
                     });
    card.chooser()->startChoose();
    EXPECT_EQ(starts, std::vector<int>{1}) << "a choice of faces";
    EXPECT_EQ(current, std::vector<Paths*>{nullptr});
    projects.setCurPath(nullptr);
}

TEST_F(Pocket3DItemCard, ARestoredSmallHoleToolShowsAtOnceAndOutlivesAChoiceWithoutHoles)
{
    Pocket3DSchemeItemWgt card("3D Pocket Rough-1", 0, {}, QString(), facade, nullptr);
    card.setStage("roughing");
    card.setSchemeItemInfo(record("s1"));
    card.show();
    // The saved id alone is enough to show the slot. No analysis has confirmed yet that the holes
    // are there.
    EXPECT_TRUE(card.smallHoleArea()->isVisible());
    EXPECT_EQ(card.smallHoleSlot()->getCurrentTool().getId(), "s1");
    EXPECT_EQ(card.mainSlot()->getCurrentTool().getId(), "e6");
    EXPECT_EQ(analysisCalls + metricsCalls + mainCalls, 0) << "a restore analyses nothing";

    // A committed choice whose objects need none: the slot hides, the id stays.
    smallHoles = false;
    emit card.chooser()->sigChooseResultCommitted({first->uuid}, 1);
    // The commit only schedules the check, so the slot still shows until events are processed.
    ASSERT_TRUE(testwait::pumpUntil("the deferred analysis", [this] { return analysisCalls > 0; }));
    EXPECT_FALSE(card.smallHoleArea()->isVisible());
    // Hiding the slot does not erase the cutter, so the saved choice is still there if later
    // objects need it.
    EXPECT_EQ(card.getSchemeItemInfo().smallHoleCutterID, "s1");

    // The same inputs answer from the kept result.
    EXPECT_TRUE(card.validateSmallHoleTool(nullptr, nullptr));
    // The validation has the same key as the deferred check before it and so reuses that answer. A
    // second call would make this 2.
    EXPECT_EQ(analysisCalls, 1);
}

TEST_F(Pocket3DItemCard, AMissingSmallHoleToolFailsValidationWithOrWithoutText)
{
    smallHoles = true;
    Pocket3DSchemeItemWgt card("3D Pocket Rough-1", 0, {}, QString(), facade, nullptr);
    card.setStage("roughing");
    card.setSchemeItemInfo(record());
    // Both output pointers may be null, and the verdict must be the same as with them.
    EXPECT_FALSE(card.validateSmallHoleTool(nullptr, nullptr));
    QString message;
    // Starts as true so that the false below must have been written by the card. A missing cutter
    // fails the validation but is reported as not blocking.
    bool blocking = true;
    EXPECT_FALSE(card.validateSmallHoleTool(&message, &blocking));
    EXPECT_FALSE(blocking);
    EXPECT_EQ(message, "Unselected holes smaller than 3.2 mm require a Small Hole Tool. Click "
                       "Recommended tools and select the small-hole cutter.");
    EXPECT_EQ(analysisCalls, 1) << "the key did not change";
}

TEST_F(Pocket3DItemCard, DiameterListsMeetWithinAThousandth)
{
    struct Case
    {
        std::vector<float> a;
        std::vector<float> b;
        std::vector<float> common;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first case 4.0 and 4.0005 differ by 0.0005 and count as equal, and the value of the
    // first list is kept. Repeats in the first list survive. Zero, negative and NaN entries are
    // dropped even when both lists hold them. A gap of 0.002 is too wide, and an empty list leaves
    // nothing in common.
    for (const Case& c : {Case{{6.0f, 4.0f}, {4.0005f, 3.0f}, {4.0f}},
                          Case{{4.0f, 4.0f, 2.0f}, {4.001f}, {4.0f, 4.0f}},
                          Case{{4.0f, -1.0f, 0.0f, nan}, {4.0f, -1.0f, 0.0f}, {4.0f}},
                          Case{{4.0f}, {4.002f, nan}, {}}, Case{{}, {1.0f}, {}}})
        EXPECT_EQ(intersectDiameterLists(c.a, c.b), c.common);
}

TEST_F(Pocket3DItemCard, OnlyAMainToolEveryObjectAdmitsSurvives)
{
    // Of the offered cutters, e6 fits only the first object and e3 only the second. The 4.0 and
    // 4.0005 meet within the tolerance, so e4 is the one left, although the recommendation put e6
    // first.
    fits[first->uuid] = {6.0f, 4.0f};
    fits[second->uuid] = {4.0005f, 3.0f};
    Pocket3DSchemeItemWgt card("3D Pocket Rough-1", 2, {first->uuid, second->uuid}, QString(),
                               facade, nullptr);
    card.setStage("roughing");
    QTest::mouseClick(card.findChild<QPushButton*>("btnTxtGenerateCutter"), Qt::LeftButton);
    EXPECT_EQ(card.mainSlot()->getCurrentTool().getId(), "e4");
    QStringList offered;
    for (const Tool& t : card.mainSlot()->listedTools())
        offered << t.getId();
    // The list in the slot is narrowed as well as the chosen tool, so the user cannot pick a
    // cutter that one of the objects rules out.
    EXPECT_EQ(offered, QStringList{"e4"});
    EXPECT_EQ(card.getSchemeItemInfo().cutterID, "e4");
    EXPECT_FLOAT_EQ(card.minCornerRadius(), 1.5f);
    // The exact order is checked, and no small-hole step shows up because none was needed.
    EXPECT_EQ(steps, (std::vector<int>{20, 60, 80, 95}));
    EXPECT_EQ(keyCalls, 1) << "one key per analysis";
    EXPECT_EQ(smallCalls, 0);
    EXPECT_TRUE(boxes.boxes.empty());

    // The run's analysis answers the next requirement question.
    EXPECT_TRUE(card.validateSmallHoleTool());
    // The run has already answered whether small holes remain, under the same key, so the
    // validation does not ask again.
    EXPECT_EQ(analysisCalls, 0);
}

TEST_F(Pocket3DItemCard, TheDetectionSkipsEdgesAndGivesUpOnUnknownObjects)
{
    auto* edges = new Mesh("Edges", nullptr, MeshType::StepEdges);
    workspace.scene()->add("Models", edges);
    fits[first->uuid] = {6.0f, 4.0f};
    fits[second->uuid] = {4.0f};
    struct Case
    {
        const char* what;
        Ids ids;
        bool valid;
        std::vector<float> diameters;
    };
    // One unknown id makes the whole result invalid, even though the first object could be
    // measured. Its diameters alone would say nothing about the other one. Edge meshes are passed
    // over, but if nothing else is left the result is invalid too, and not a valid empty list.
    for (const Case& c :
         {Case{"an edge mesh is skipped", {edges->uuid, first->uuid}, true, {6.0f, 4.0f}},
          Case{"edges only", {edges->uuid}, false, {}},
          Case{"an unknown id", {first->uuid, "gone"}, false, {}}, Case{"nothing", {}, false, {}},
          Case{"both objects", {first->uuid, second->uuid}, true, {4.0f}}}) {
        // Called directly, without a card, since the detection needs only the facade and the ids.
        const PocketSuitableDiameters got = detectPocketRoughSuitableDiameters(facade, c.ids);
        EXPECT_EQ(got.valid, c.valid) << c.what;
        EXPECT_EQ(got.diameters, c.diameters) << c.what;
    }

    // One call measures a face once, the next call again.
    measured.clear();
    // The first object is listed twice and measured once, because a call remembers the faces it
    // has done. The count of 2 after the next call shows that this memory ends with the call, so
    // changed geometry is measured anew.
    detectPocketRoughSuitableDiameters(facade, {first->uuid, first->uuid, second->uuid});
    EXPECT_EQ(measured[first->uuid], 1);
    EXPECT_EQ(measured[second->uuid], 1);
    detectPocketRoughSuitableDiameters(facade, {first->uuid});
    EXPECT_EQ(measured[first->uuid], 2);
}

TEST_F(Pocket3DItemCard, SmallHolesBringTheSecondSlotAndItsTool)
{
    // The flag is read by the run's own analysis, and that result decides whether the second
    // recommendation is requested at all.
    smallHoles = true;
    fits[first->uuid] = {6.0f};
    Pocket3DSchemeItemWgt card("3D Pocket Rough-1", 1, {first->uuid}, QString(), facade, nullptr);
    card.setStage("roughing");
    card.show();
    QTest::mouseClick(card.findChild<QPushButton*>("btnTxtGenerateCutter"), Qt::LeftButton);
    EXPECT_EQ(smallCalls, 1);
    EXPECT_TRUE(card.smallHoleArea()->isVisible());
    // The two ids are stored separately, so the small-hole cutter s1 does not displace the main
    // cutter e6.
    EXPECT_EQ(card.getSchemeItemInfo().smallHoleCutterID, "s1");
    EXPECT_EQ(card.getSchemeItemInfo().cutterID, "e6");
    EXPECT_TRUE(card.validateSmallHoleTool());

    // Clearing resets both slots, the corner radius and the face map.
    emit card.chooser()->sigClearChooseObjs();
    // The value -1 stands for no measured radius. The run before had set 1.5, so this is a real
    // reset.
    EXPECT_FLOAT_EQ(card.minCornerRadius(), -1.0f);
    const Pocket3DSchemeItemInfo cleared = card.getSchemeItemInfo();
    EXPECT_TRUE(cleared.cutterID.isEmpty());
    EXPECT_TRUE(cleared.smallHoleCutterID.isEmpty());
    EXPECT_TRUE(cleared.stepmesh_face_selection_map.empty());
    // The slot must go as well, although the flag still reports small holes: without objects there
    // is nothing that could need the cutter.
    EXPECT_FALSE(card.smallHoleArea()->isVisible());
}

// Recommending again would find no small-hole cutter either: the check
// before generation passes on what the recommendation said was missing,
// for the objects it was asked about only.
TEST_F(Pocket3DItemCard, TheCheckNamesTheSmallHoleCutterTheLibraryLacks)
{
    smallHoles = true;
    smallHoleCutterInLibrary = false;
    fits[first->uuid] = {6.0f};
    Pocket3DSchemeItemWgt card("3D Pocket Rough-1", 1, {first->uuid}, QString(), facade, nullptr);
    card.setStage("roughing");
    card.show();
    QTest::mouseClick(card.findChild<QPushButton*>("btnTxtGenerateCutter"), Qt::LeftButton);
    // The later checks only make sense if the small-hole cutter was really asked for and not
    // found.
    ASSERT_EQ(smallCalls, 1);
    // The missing second cutter does not undo the first: the main tool is kept and only the
    // small-hole id stays empty.
    EXPECT_EQ(card.getSchemeItemInfo().cutterID, "e6");
    EXPECT_TRUE(card.getSchemeItemInfo().smallHoleCutterID.isEmpty());
    const QString asked = "Unselected holes smaller than 3.2 mm require a Small Hole Tool. Click "
                          "Recommended tools and select the small-hole cutter.";
    QString message;
    EXPECT_FALSE(card.validateSmallHoleTool(&message));
    // The usual request comes first and the reason from the recommendation follows on a new line,
    // so the user learns that clicking again would not help.
    EXPECT_TRUE(message.startsWith(asked + " The recommendation found none:\n"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Add a cutter at most 2.999 mm across.")) << message.toStdString();

    // Other objects: the notice was not about them.
    emit card.chooser()->sigChooseResultCommitted({second->uuid}, 1);
    ASSERT_TRUE(testwait::pumpUntil("the deferred analysis", [this] { return analysisCalls > 0; }));
    EXPECT_FALSE(card.validateSmallHoleTool(&message));
    EXPECT_EQ(message, asked);
}

TEST_F(Pocket3DItemCard, TheButtonFinishesAnOpenChoiceAndARequestDuringARunIsDropped)
{
    Pocket3DSchemeItemWgt card("3D Pocket Rough-1", 1, {first->uuid}, QString(), facade, nullptr);
    card.setStage("roughing");
    card.show();
    QPushButton* button = card.findChild<QPushButton*>("btnTxtGenerateCutter");
    // At 20, the first step, the hook clicks the button again and confirms a selection, both while
    // the run is still busy. A card that accepted either would start a nested run, which would
    // report 20 and come back here.
    onProgress = [&](int value) {
        if (value == 20) {
            QTest::mouseClick(button, Qt::LeftButton);
            emit card.chooser()->sigSelectionExplicitlyConfirmed({first->uuid}, 1);
        }
    };
    // The choice is left open on purpose. The button has to end it first, so that the run works on
    // a settled set of objects.
    card.chooser()->startChoose();
    ASSERT_FALSE(card.chooser()->getIsEndChoose());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(card.chooser()->getIsEndChoose());
    // One call each, although a run was requested three times: by the click and twice from inside
    // the hook.
    EXPECT_EQ(mainCalls, 1);
    EXPECT_EQ(metricsCalls, 1);
}

TEST_F(Pocket3DItemCard, NoObjectsEmptiesBothSlotsAndWarns)
{
    Pocket3DSchemeItemWgt card("3D Pocket Rough-1", 0, {}, QString(), facade, nullptr);
    card.setStage("roughing");
    card.setSchemeItemInfo(record("s1"));
    // Only the objects are taken away here. The cutters from the record are still in their slots,
    // so the run has something to empty.
    card.chooser()->setChooseObjList({}, 0, true);
    QTest::mouseClick(card.findChild<QPushButton*>("btnTxtGenerateCutter"), Qt::LeftButton);
    // Checked with an assertion because the next line reads the first box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please select objects");
    EXPECT_TRUE(card.getSchemeItemInfo().cutterID.isEmpty());
    EXPECT_TRUE(card.getSchemeItemInfo().smallHoleCutterID.isEmpty());
    // The run ends at the missing objects and never gets as far as asking for a tool.
    EXPECT_EQ(mainCalls, 0);
}

TEST_F(Pocket3DItemCard, AFailingAnalysisIsShownOnceAndChangesNothing)
{
    Pocket3DSchemeItemWgt card("3D Pocket Rough-1", 0, {}, QString(), facade, nullptr);
    card.setStage("roughing");
    card.setSchemeItemInfo(record("s1"));
    // Taken after the restore and before the failure, so the comparison below covers what the user
    // had on the card.
    const Pocket3DSchemeItemInfo before = card.getSchemeItemInfo();
    // Set only now, so the restore above is not affected and the button's run is the first to meet
    // the exception.
    throwing = true;
    QTest::mouseClick(card.findChild<QPushButton*>("btnTxtGenerateCutter"), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The contour pass found no closed loop.");
    // The exception ends the run before the main tool is requested, which is why the slots keep
    // their cutters.
    EXPECT_EQ(mainCalls, 0);
    const Pocket3DSchemeItemInfo after = card.getSchemeItemInfo();
    EXPECT_EQ(after.cutterID, before.cutterID);
    EXPECT_EQ(after.smallHoleCutterID, before.smallHoleCutterID);
    EXPECT_EQ(after.lstSelectMashID, before.lstSelectMashID);
    EXPECT_EQ(after.minCornerRadius, before.minCornerRadius);

    // The deferred requirement check and the validation catch it as well.
    Pocket3DCardServices broken = Pocket3DCardServices::current();
    broken.unselectedSmallHoles = [](const Ids&) -> bool {
        throw std::runtime_error("The hole query failed.");
    };
    broken.requirementKey = [](const Ids&) { return std::string(); };
    Pocket3DCardServices::install(broken);
    emit card.chooser()->sigChooseResultCommitted(before.lstSelectMashID, 2);
    // The check runs from the event loop, where an exception must not escape, so the card has to
    // catch it and show it in a second box.
    ASSERT_TRUE(testwait::pumpUntil("the deferred check's box",
                                    [this] { return boxes.boxes.size() == 2u; }));
    EXPECT_EQ(boxes.boxes[1].text, "The hole query failed.");
    // A check that failed says nothing about the holes, so the saved cutter is kept.
    EXPECT_EQ(card.getSchemeItemInfo().smallHoleCutterID, "s1");
    QString message;
    // Unlike the deferred check, the validation has a caller waiting for an answer. It counts the
    // failure as not valid and hands the text back through the message.
    EXPECT_FALSE(card.validateSmallHoleTool(&message));
    EXPECT_EQ(message, "The hole query failed.");
}
