// The chamfer cards: the 2D card's defaults, depth range and restored
// tool over a scripted recommender; the 3D card's V-bits from the cutter
// library, its operation's flags and its face choice over a scene of STEP
// face records.

#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/schemes/cards/StepRecordScene.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "model/Chamfer3DPath.h"
#include "project/ProjectManager.h"
#include "recommend/strategies/Chamfer2DRecommendParams.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/Chamfer2DSchemeItemWgt.h"
#include "ui/schemes/cards/Chamfer3DSchemeItemWgt.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace strategytest;

namespace {

Tool named(const QString& id, const QString& name)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    return tool;
}

// The tool is also its own single alternative, so the slot has exactly one cutter to list.
ToolRecommendationResponse answer(const Tool& tool)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {RecommendedToolResult{tool, {tool}, QString(), QString()}};
    return response;
}

// The cards under test are locals of each test, so they are gone before the fixture's destructor
// runs.
class ChamferItemCards : public testing::Test
{
protected:
    ChamferItemCards()
    {
        // The recommender belongs to the class, not to one card, and this lambda captures the
        // fixture. It must be in place before a card is built, since construction may already ask.
        Chamfer2DSchemeItemWgt::setRecommender([this](const Chamfer2DRecommendParams& params) {
            requests.push_back(params);
            return answer(recommended);
        });
    }
    ~ChamferItemCards() override
    {
        // Both settings outlive the test: the lambda would refer to a destroyed fixture, and the
        // project manager could still point at an operation of a card that is gone.
        Chamfer2DSchemeItemWgt::setRecommender(nullptr);
        ProjectManager::getInstance().setCurPath(nullptr);
    }

    // Returns null when the card has no such field, so a misspelt name shows up as a crash in the
    // caller, not as a failed expectation.
    static UnitDoubleSpinBox* field(QWidget& card, const char* name)
    {
        return card.findChild<UnitDoubleSpinBox*>(QLatin1String(name));
    }

    // V-bits out of name order, and a flat end mill that is never offered.
    void vBits()
    {
        // The V-bits carry 2 as their second argument and the flat mill 1. They are spread over
        // two groups, so the card has to collect across groups before it sorts.
        library.official(
            {group("g1", "V-bits", "", {cutter("v20", 2, 20, 6), cutter("flat", 1, 6, 6)}),
             group("g2", "More", "", {cutter("v100", 2, 10, 6), cutter("v30", 2, 30, 6)})});
    }

    // One entry per call of the recommender; the tests compare its size before and after a step to
    // count the requests.
    std::vector<Chamfer2DRecommendParams> requests;
    Tool recommended = named("c1", "Chamfer 90");
    ArrangedLibrary library;
    ModalScript boxes;
};

} // namespace

// The defaults are read twice, from the widgets and from the record, so that the two cannot drift
// apart.
TEST_F(ChamferItemCards, ANewTwoDCardStartsOutsideFromZeroToThree)
{
    Chamfer2DSchemeItemWgt card("2D Chamfer-1", 1, {"a"}, {}, nullptr, nullptr);
    EXPECT_EQ(field(card, "lineEdit_start_depth")->getValue(), 0.0);
    EXPECT_EQ(field(card, "lineEdit_end_depth")->getValue(), 3.0);
    EXPECT_TRUE(card.findChild<QRadioButton*>("radioButton_out")->isChecked());
    EXPECT_FALSE(card.findChild<QRadioButton*>("radioButton_in")->isChecked());
    const Chamfer2DSchemeItemInfo info = card.getSchemeItemInfo();
    EXPECT_EQ(info.contourPosition, 0);
    EXPECT_EQ(info.startDepth, 0.0);
    EXPECT_EQ(info.endDepth, 3.0);
    ASSERT_EQ(requests.size(), 1u) << "the construction's silent recommendation";
    // The depth sent is the distance between the two fields, here 3 - 0.
    EXPECT_EQ(requests.back().machiningDepth, 3.0);
    EXPECT_TRUE(boxes.boxes.empty());

    // The side is no input of the recommendation; a record's 1 is inside.
    Chamfer2DSchemeItemInfo inside = info;
    inside.contourPosition = 1;
    card.setSchemeItemInfo(inside);
    EXPECT_TRUE(card.findChild<QRadioButton*>("radioButton_in")->isChecked());
    EXPECT_EQ(card.getSchemeItemInfo().contourPosition, 1);
}

// The depth sent is the absolute difference: 1 to 4 and 4 to 1 both ask for 3. Equal depths give 0
// and still ask.
TEST_F(ChamferItemCards, SwappedDepthsAskForTheSameDepth)
{
    Chamfer2DSchemeItemWgt card("2D Chamfer-1", 1, {"a"}, {}, nullptr, nullptr);
    struct Case
    {
        double start;
        double end;
        double depth;
    };
    for (const Case& c : {Case{1.0, 4.0, 3.0}, Case{4.0, 1.0, 3.0}, Case{2.5, 2.5, 0.0}}) {
        // Loose apply: one request per apply, with both depths in place.
        const std::size_t before = requests.size();
        card.setSchemeItemInfo(1, {"a"}, {}, c.start, c.end, 0, Tool());
        // Going from 1, 4 to 4, 1 passes through a state with only one field changed. A request
        // from there would carry a wrong depth and raise the count by two.
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_DOUBLE_EQ(requests.back().machiningDepth, c.depth) << c.start << " " << c.end;
    }
    // Typing a depth recommends afresh at once.
    const std::size_t before = requests.size();
    // The last case left the start at 2.5, so an end of 0.5 gives a depth of 2.0.
    field(card, "lineEdit_end_depth")->setValue(0.5);
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_DOUBLE_EQ(requests.back().machiningDepth, 2.0);
}

// A selected tool without a name counts as none, and the record's listed tool takes its place. The
// scripted recommender would answer c1, so finding mine shows that the record won.
TEST_F(ChamferItemCards, AnUnnamedToolSelectedRestoresTheListedTool)
{
    Chamfer2DSchemeItemWgt card("2D Chamfer-1", 1, {"a"}, {}, nullptr, nullptr);
    Chamfer2DSchemeItemInfo record;
    record.nSelectObjCount = 1;
    record.lstSelectMashID = {"a"};
    record.endDepth = 2.0;
    record.toolSelected = Tool(); // saved without a name
    record.lstTools = {named("mine", "My V-bit")};
    card.setSchemeItemInfo(record);
    EXPECT_EQ(card.toolSlot()->getCurrentTool().getId(), "mine");
    const Chamfer2DSchemeItemInfo back = card.getSchemeItemInfo();
    // The record written back names the tool in both places, so the next restore no longer needs
    // the fallback.
    EXPECT_EQ(back.toolSelected.getId(), "mine");
    ASSERT_EQ(back.lstTools.size(), 1);
    EXPECT_EQ(back.lstTools[0].getId(), "mine");
    EXPECT_TRUE(boxes.boxes.empty()) << "a restore is silent";
}

TEST_F(ChamferItemCards, VBitsAreListedByNameAndTheStoredOneIsChosen)
{
    vBits();
    struct Case
    {
        const char* stored;
        const char* shown;
    };
    // Plain text order: name v100 < name v20 < name v30.
    for (const Case& c : {Case{"v30", "v30"}, Case{"", "v100"}, Case{"gone", "v100"}}) {
        // A new card for each case, so that no choice carries over from the one before.
        Chamfer3DSchemeItemWgt card("3D Chamfer-1", 0, {}, QString(), nullptr, nullptr);
        Chamfer3DSchemeItemInfo record;
        record.cutterID = QLatin1String(c.stored);
        card.setSchemeItemInfo(record);
        // The chosen one heads the list; the others follow in name order.
        QStringList order;
        for (const Tool& tool : card.cutterSlot()->listedTools())
            order << tool.getId();
        QStringList expected{"v100", "v20", "v30"};
        // For a stored v30 the expected order is v30, v100, v20. An empty or unknown id falls back
        // to the first by name, giving v100, v20, v30.
        expected.removeOne(QLatin1String(c.shown));
        expected.prepend(QLatin1String(c.shown));
        EXPECT_EQ(order, expected) << c.stored;
        EXPECT_EQ(card.cutterSlot()->getCurrentTool().getId(), QLatin1String(c.shown)) << c.stored;
        // The fallback is also what gets saved: a stored id of gone comes back as v100.
        EXPECT_EQ(card.getSchemeItemInfo().cutterID, QLatin1String(c.shown)) << c.stored;
    }
}

TEST_F(ChamferItemCards, WithoutVBitsTheSlotStaysEmpty)
{
    library.official({group("g1", "Flat", "", {cutter("flat", 1, 6, 6)})});
    // The id given at construction has no match in this library, and it is not kept: the record's
    // id ends up empty.
    Chamfer3DSchemeItemWgt card("3D Chamfer-1", 0, {}, QStringLiteral("v20"), nullptr, nullptr);
    EXPECT_TRUE(card.cutterSlot()->listedTools().isEmpty());
    EXPECT_TRUE(card.getSchemeItemInfo().cutterID.isEmpty());
    // With nothing chosen the button only warns.
    QTest::mouseClick(card.findChild<QPushButton*>("btnTxtGenerateCutter"), Qt::LeftButton);
    // Exactly one box, so building the card without a usable cutter raised none of its own.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please select objects");
}

// The full record restores everything it carries. The loose apply has no argument for the flags,
// the model meshes or the face map, so it must reset them; otherwise the former operation's values
// would stick to the new one.
TEST_F(ChamferItemCards, TheLooseApplyClearsBothFlagsAndTheRecordKeepsThem)
{
    vBits();
    Chamfer3DSchemeItemWgt card("3D Chamfer-1", 0, {}, QString(), nullptr, nullptr);
    Chamfer3DSchemeItemInfo saved;
    saved.selectModel = true;
    saved.alreadyChamfer = true;
    saved.nChooseType = 1;
    saved.lstModelMeshID = {"model"};
    saved.nModelObjCount = 1;
    saved.stepmesh_face_selection_map = {{"model", {3, 4}}};
    // The count is 2 for the two faces 3 and 4, though the id list names a single mesh. The count
    // is therefore not the length of that list.
    saved.nSelectObjCount = 2;
    saved.lstSelectMashID = {"model"};
    saved.bChamferDir = false;
    card.setSchemeItemInfo(saved);
    Chamfer3DSchemeItemInfo back = card.getSchemeItemInfo();
    EXPECT_TRUE(back.selectModel);
    EXPECT_TRUE(back.alreadyChamfer);
    EXPECT_FALSE(back.bChamferDir);
    EXPECT_EQ(back.lstModelMeshID, saved.lstModelMeshID);
    EXPECT_EQ(back.stepmesh_face_selection_map, saved.stepmesh_face_selection_map);
    // The direction reaches the card's operation as well: false reads as contour position 0.
    EXPECT_EQ(card.chamferPath()->getContourPosition(), ContourPosition(0));

    card.setSchemeItemInfo(1, {"model"}, QStringLiteral("v20"), true);
    back = card.getSchemeItemInfo();
    EXPECT_FALSE(back.selectModel);
    EXPECT_FALSE(back.alreadyChamfer);
    EXPECT_TRUE(back.bChamferDir);
    // The choose type is the exception among the former values: it still reads 1.
    EXPECT_EQ(back.nChooseType, 1);
    EXPECT_TRUE(back.lstModelMeshID.empty());
    EXPECT_TRUE(back.stepmesh_face_selection_map.empty());
    EXPECT_EQ(back.lstSelectMashID, (std::vector<std::string>{"model"}));
    EXPECT_EQ(back.nSelectObjCount, 1);
    EXPECT_EQ(back.cutterID, "v20");
}

TEST_F(ChamferItemCards, AFaceChoiceRestoresItsMapAndEndsTheSimilarityChoiceOnce)
{
    vBits();
    // Declared before the card, so the scene and its mesh outlive the card that refers to them.
    steprecords::StepRecordScene scene;
    Mesh* plate = scene.boredPlate();
    Chamfer3DSchemeItemWgt card("3D Chamfer-1", 0, {}, QString(), nullptr, nullptr);
    Chamfer3DSchemeItemInfo saved;
    saved.nChooseType = 1;
    saved.stepmesh_face_selection_map = {{plate->uuid, {4}}};
    saved.nSelectObjCount = 1;
    saved.lstSelectMashID = {plate->uuid};
    card.setSchemeItemInfo(saved);

    std::vector<int> starts;
    // Records the type the card passes on, one entry per start.
    QObject::connect(
        &card, &SchemeItemCardBase::sigStartChooseObj,
        [&starts](std::vector<std::string>, QWidget*, int type) { starts.push_back(type); });
    ChooseObjBtnWgt* button = card.chooser();
    // Qt signals are public, so the test emits the button's own signal in place of a user's click.
    // Type 1 makes the card's operation the current one, begins the similarity choice and loads
    // the saved faces into the shared state.
    emit button->sigStartChooseObj({}, button, 1);
    EXPECT_EQ(starts, (std::vector<int>{1}));
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), card.chamferPath());
    EXPECT_TRUE(StepFaceSelection::isSimilarityChooseActive());
    const auto& state = StepFaceSelection::stepFaceChooseState();
    EXPECT_EQ(state.currentChooseFaceSelectionMap, saved.stepmesh_face_selection_map);
    EXPECT_EQ(plate->selectedFaces, (std::vector<int32_t>{4})) << "restored into the scene";

    emit button->sigEndChooseObj(false);
    EXPECT_FALSE(StepFaceSelection::isSimilarityChooseActive());
    // The popup reports the finished list after the end: that must not end
    // a choice begun since.
    StepFaceSelection::beginSimilarityChoose(true);
    emit button->sigChooseResultCommitted({plate->uuid}, 3);
    EXPECT_TRUE(StepFaceSelection::isSimilarityChooseActive());
    // The count comes from the signal: 3, although only one id was sent with it.
    EXPECT_EQ(card.chamferPath()->getSelectObjCount(), 3);
    EXPECT_EQ(card.getSchemeItemInfo().nSelectObjCount, 3);
    // Ends what the test began, since the shared state would otherwise still be active in the next
    // part.
    StepFaceSelection::endSimilarityChoose();

    // Any other type passes through; -1 without ids takes the chosen ones.
    emit button->sigStartChooseObj({}, button, -1);
    EXPECT_EQ(starts.back(), -1);
    EXPECT_FALSE(StepFaceSelection::isSimilarityChooseActive());
}

TEST_F(ChamferItemCards, TheCardLetsGoOfTheCurrentOperation)
{
    vBits();
    // On the heap, so that the card can be destroyed in the middle of the test.
    auto* card = new Chamfer3DSchemeItemWgt("3D Chamfer-1", 0, {}, QString(), nullptr, nullptr);
    emit card->chooser()->sigStartChooseObj({}, card->chooser(), 0);
    ASSERT_EQ(ProjectManager::getInstance().getCurPath(), card->chamferPath());
    delete card;
    // Checked before the fixture's destructor, which clears the current path itself and would hide
    // a pointer left behind.
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), nullptr);
}
