// The 2D drill card over a headless workspace with drawn holes and a
// scripted drilling recommender: the fall-back to milling and when it must
// not happen, the message the user reads, the diameter measured from what
// was chosen, and the records.

#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/workspace/FeatureScene.h"

#include "recommend/strategies/Drill2DRecommendParams.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/Drill2DSchemeItemWgt.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace featurescene;

namespace {

Tool drillTool(const QString& id, const QString& name)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    return tool;
}

ToolRecommendationResponse drillAnswer(const Tool& tool)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {RecommendedToolResult{tool, {tool}, QString(), QString()}};
    return response;
}

ToolRecommendationResponse drillFailure(ToolRecommendationStatus status, const QString& message,
                                        const QStringList& reasons = {})
{
    ToolRecommendationResponse response;
    response.status = status;
    response.failure.toolpathName = QStringLiteral("2D Drill");
    response.failure.message = message;
    response.failure.reasons = reasons;
    return response;
}

class Drill2DItemCard : public testing::Test
{
protected:
    Drill2DItemCard()
    {
        Drill2DSchemeItemWgt::setRecommender([this](const Drill2DRecommendParams& params) {
            requests.push_back(params);
            return params.machiningModel == 0 ? drilling : milling;
        });
        five = scene.outline(circleRing(2.5f, 64));
        eight = scene.outline(circleRing(4.0f, 64, glm::vec3(20.0f, 0.0f, 0.0f)));
        facade->buildSame2DGroupCache(Choose2DSameGroupMode::SameCircle);
        ids = {five->uuid, eight->uuid};
    }
    ~Drill2DItemCard() override { Drill2DSchemeItemWgt::setRecommender(nullptr); }

    QComboBox* method(QWidget& card)
    {
        return card.findChild<QComboBox*>(QStringLiteral("comboBox_machining_model"));
    }
    Drill2DSchemeItemInfo restoredRecord() const
    {
        Drill2DSchemeItemInfo record;
        record.nSelectObjCount = 2;
        record.lstSelectMashID = ids;
        record.minDiameter = 5.0;
        return record;
    }

    FeatureScene scene;
    // The workspace the cards choose from and measure in: the one the
    // scene's reset leaves.
    Interaction* facade = Interaction::getInstance();
    Mesh* five = nullptr;
    Mesh* eight = nullptr;
    std::vector<std::string> ids;
    std::vector<Drill2DRecommendParams> requests;
    ToolRecommendationResponse drilling = drillAnswer(drillTool("d5", "Drill 5"));
    ToolRecommendationResponse milling = drillAnswer(drillTool("m3", "Flat 3"));
    ModalScript boxes;
};

} // namespace

TEST_F(Drill2DItemCard, ASilentFailureNeverSwitchesButTheRecommendButtonDoes)
{
    drilling = drillFailure(ToolRecommendationStatus::NoMatchingTool, "No drill fits.");
    Drill2DSchemeItemWgt card("2D Drilling-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(restoredRecord());
    card.show();
    EXPECT_EQ(method(card)->currentIndex(), 0);
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(card.toolSlot()->getCurrentTool()));
    EXPECT_TRUE(boxes.boxes.empty());

    const std::size_t before = requests.size();
    QTest::mouseClick(card.recommendButton(), Qt::LeftButton);
    ASSERT_EQ(requests.size(), before + 2) << "the drill request, then milling";
    const Drill2DRecommendParams& again = requests.back();
    EXPECT_EQ(again.machiningModel, 1);
    EXPECT_EQ(again.minHoleDiameter, 5.0);
    EXPECT_EQ(again.machiningDepth, requests[before].machiningDepth);
    EXPECT_EQ(method(card)->currentText(), "Milling ");
    EXPECT_EQ(card.getSchemeItemInfo().machiningModel, 1);
    EXPECT_EQ(card.getSchemeItemInfo().toolSelected.getId(), "m3");
    ASSERT_EQ(boxes.boxes.size(), 1u) << "milling found a cutter";
    EXPECT_EQ(boxes.boxes[0].text, "[2D Drill] No drill fits.\nSwitched to milling.");
}

TEST_F(Drill2DItemCard, TheMessageBehindTheSwitchAndFailuresThatNeverSwitch)
{
    struct Case
    {
        const char* name;
        ToolRecommendationResponse drill;
        int method;
        const char* shown;
    };
    using S = ToolRecommendationStatus;
    for (const Case& c : {
             Case{"own message", drillFailure(S::NoMatchingTool, "None fits."), 1,
                  "[2D Drill] None fits.\nSwitched to milling."},
             Case{"first detail", drillFailure(S::NoMatchingTool, "", {"Flute too short", "x"}), 1,
                  "[2D Drill] Flute too short\nSwitched to milling.\nRules not met: x"},
             Case{"nothing said", drillFailure(S::NoMatchingTool, ""), 1,
                  "[2D Drill] No suitable drill tool found.\nSwitched to milling."},
             Case{"status 5", drillFailure(S::InvalidInput, "No hole selected."), 0,
                  "[2D Drill] No hole selected."},
             Case{"status 2", drillFailure(S::EmptyLibrary, "No tools."), 0,
                  "[2D Drill] No tools."},
         }) {
        ModalScript caseBoxes;
        drilling = c.drill;
        Drill2DSchemeItemWgt card("2D Drilling-1", 0, {}, {}, facade, nullptr);
        card.setSchemeItemInfo(restoredRecord());
        card.show();
        QTest::mouseClick(card.recommendButton(), Qt::LeftButton);
        EXPECT_EQ(method(card)->currentIndex(), c.method) << c.name;
        ASSERT_FALSE(caseBoxes.boxes.empty()) << c.name;
        EXPECT_EQ(caseBoxes.boxes[0].title, "Tool Recommendation") << c.name;
        EXPECT_EQ(caseBoxes.boxes[0].text, c.shown) << c.name;
    }
}

TEST_F(Drill2DItemCard, TheDiameterIsMeasuredFromWhatWasChosen)
{
    Drill2DSchemeItemWgt card("2D Drilling-1", 0, {}, {}, facade, nullptr);
    struct Case
    {
        const char* name;
        std::vector<Mesh*> selected;
        std::vector<std::string> button;
        double diameter;
    };
    for (const Case& c : {Case{"the larger hole alone", {eight}, {eight->uuid}, 8.0},
                          Case{"both holes", {eight, five}, {eight->uuid, five->uuid}, 5.0},
                          Case{"empty selection: the button's ids", {}, {eight->uuid}, 8.0}}) {
        card.setObjects(c.button, int(c.button.size()));
        scene.scene().selectedMeshes = c.selected;
        const std::size_t before = requests.size();
        emit card.chooser()->sigEndChooseObj(false);
        EXPECT_NEAR(card.minDiameter(), c.diameter, 1e-3) << c.name;
        ASSERT_TRUE(testwait::pumpUntil("the queued refresh",
                                        [&] { return requests.size() == before + 1; }));
        EXPECT_NEAR(requests.back().minHoleDiameter, c.diameter, 1e-3) << c.name;
    }

    // Clearing the choice forgets the diameter without asking again.
    const std::size_t before = requests.size();
    emit card.chooser()->sigClearChooseObjs();
    EXPECT_EQ(card.minDiameter(), 0.0);
    EXPECT_EQ(requests.size(), before);
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(card.toolSlot()->getCurrentTool()));
}

TEST_F(Drill2DItemCard, RecordsRestoreTheMethodQuietlyAndKeepTheSavedTool)
{
    Drill2DSchemeItemInfo record = restoredRecord();
    record.machiningModel = 1;
    record.tipDepth = 4.5;
    record.sameDiameter = true;
    record.lstTools = {drillTool("m6", "Flat 6")};
    milling = drillAnswer(drillTool("m3", "Flat 3"));
    Drill2DSchemeItemWgt card("2D Drilling-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(record);
    const Drill2DSchemeItemInfo back = card.getSchemeItemInfo();
    EXPECT_EQ(back.machiningModel, 1);
    EXPECT_EQ(back.tipDepth, 4.5);
    EXPECT_TRUE(back.sameDiameter);
    EXPECT_EQ(back.minDiameter, 5.0);
    EXPECT_EQ(back.toolSelected.getId(), "m6") << "the saved tool outlives the recommendation";
    ASSERT_EQ(back.lstTools.size(), 1);
    EXPECT_EQ(requests.size(), 1u) << "one silent refresh, no method handler";
    EXPECT_TRUE(boxes.boxes.empty());

    // A depth change recommends afresh and drops the saved tool.
    card.findChild<UnitDoubleSpinBox*>(QStringLiteral("lineEdit_tip_depth"))->setValue(6.0);
    EXPECT_EQ(requests.back().machiningDepth, 6.0);
    EXPECT_EQ(card.getSchemeItemInfo().toolSelected.getId(), "m3");
}

TEST_F(Drill2DItemCard, AConstructorWithObjectsShowsAFailureAtOnce)
{
    drilling = drillFailure(ToolRecommendationStatus::InvalidInput, "No hole selected.");
    Drill2DSchemeItemWgt card("2D Drilling-1", 2, ids, {}, facade, nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "[2D Drill] No hole selected.");
    EXPECT_EQ(method(card)->currentIndex(), 0);
    EXPECT_EQ(card.chooser()->getChooseType(), Card2DDrill);
}
