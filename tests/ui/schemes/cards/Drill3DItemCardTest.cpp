// The 3D drill card over STEP face records and scripted drilling and
// hole-milling recommenders: holes a thread item claims, the measures sent,
// the fall-back to milling, the method as the file keeps it (also under
// another interface language), collapse and the empty start.

#include "tests/support/ModalScript.h"
#include "tests/ui/schemes/cards/StepRecordScene.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "project/ProjectManager.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/strategies/Drill2DRecommendParams.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/Drill3DSchemeItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

Tool named(const QString& id, const QString& name)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    return tool;
}

ToolRecommendationResponse answer(const Tool& tool)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {RecommendedToolResult{tool, {tool}, QString(), QString()}};
    return response;
}

// The method names in a language of the test's own.
class MethodTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (QLatin1String(context) != QLatin1String("Drill3DSchemeItemWgt"))
            return QString();
        if (QLatin1String(source) == QLatin1String("Drilling"))
            return QStringLiteral("Bohren");
        if (QLatin1String(source) == QLatin1String("Milling"))
            return QStringLiteral("Fräsen");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

class Drill3DItemCard : public testing::Test
{
protected:
    Drill3DItemCard()
    {
        Drill3DSchemeItemWgt::setRecommenders(
            [this](const Drill2DRecommendParams& params) {
                drillRequests.push_back(params);
                events.push_back("drill");
                return drilling;
            },
            [this](Feature3DRecommendParams& params) {
                millingRequests.push_back(params);
                events.push_back("milling");
                return milling;
            });
        plate = scene.boredPlate();
    }
    ~Drill3DItemCard() override
    {
        Drill3DSchemeItemWgt::setRecommenders(nullptr, nullptr);
        ProjectManager::getInstance().getProjectInfo().SchemeInfo3DCNC.lstThread3DScheme.clear();
    }

    QComboBox* method(QWidget& card)
    {
        return card.findChild<QComboBox*>(QStringLiteral("comboBox_method"));
    }
    // A thread item of the project that took the plate's first ⌀6 hole.
    void threadClaimsFirstHole()
    {
        Thread3DSchemeItemInfo thread;
        thread.stepmesh_face_selection_map = {{plate->uuid, {1}}};
        ProjectManager::getInstance().getProjectInfo().SchemeInfo3DCNC.lstThread3DScheme = {thread};
    }
    Drill3DSchemeItemInfo record(std::vector<int> faces, const QString& method = "Drilling")
    {
        Drill3DSchemeItemInfo info;
        info.stepmesh_face_selection_map = {{plate->uuid, faces}};
        info.lstSelectMashID = {plate->uuid};
        info.nSelectObjCount = static_cast<int>(faces.size());
        info.drillMethod = method;
        return info;
    }

    steprecords::StepRecordScene scene;
    Mesh* plate = nullptr;
    ModalScript boxes;
    std::vector<Drill2DRecommendParams> drillRequests;
    std::vector<Feature3DRecommendParams> millingRequests;
    std::vector<std::string> events;
    ToolRecommendationResponse drilling = answer(named("d6", "Drill 6"));
    ToolRecommendationResponse milling = answer(named("m3", "Flat 3"));
};

} // namespace

TEST_F(Drill3DItemCard, BuiltEmptyItHasNoToolWhateverIdItWasGiven)
{
    Drill3DSchemeItemWgt card("3D Drill-1", 0, {}, QStringLiteral("d6"), nullptr, nullptr);
    card.show();
    EXPECT_TRUE(card.cutterId().isEmpty());
    EXPECT_FALSE(ToolSlotHelper::isValidTool(card.cutterSlot()->getCurrentTool()));
    EXPECT_TRUE(drillRequests.empty());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(method(card)->currentIndex(), 0);
    EXPECT_EQ(card.getSchemeItemInfo().drillMethod, "Drilling");
}

TEST_F(Drill3DItemCard, HolesAThreadItemClaimsLeaveTheChoice)
{
    Drill3DSchemeItemWgt card("3D Drill-1", 0, {}, QString(), nullptr, nullptr);
    card.setSchemeItemInfo(record({1, 2, 3}));
    EXPECT_EQ(card.chooser()->getObjCount(), 3);
    EXPECT_DOUBLE_EQ(card.minDiameter(), 6.0);

    // Claimed after the drill card chose it: the record never holds it.
    threadClaimsFirstHole();
    const StepFaceSelectionMap withoutClaimed{{plate->uuid, {2, 3}}};
    EXPECT_EQ(card.getSchemeItemInfo().stepmesh_face_selection_map, withoutClaimed);
    EXPECT_EQ(card.getSchemeItemInfo().nSelectObjCount, 2);

    // The next show takes it out of the card's choice and recommends again.
    drillRequests.clear();
    card.show();
    EXPECT_EQ(card.chooser()->getObjCount(), 2);
    ASSERT_EQ(drillRequests.size(), 1u);
    EXPECT_DOUBLE_EQ(drillRequests[0].minHoleDiameter, 6.0);

    // A start excludes it from the picking session; a commit filters too.
    std::vector<int> starts;
    QObject::connect(&card, &SchemeItemCardBase::sigStartChooseObj,
                     [&starts](Ids, QWidget*, int type) { starts.push_back(type); });
    emit card.chooser()->sigStartChooseObj({}, card.chooser(), 4);
    EXPECT_EQ(starts, (std::vector<int>{1}));
    const auto& state = StepFaceSelection::stepFaceChooseState();
    EXPECT_EQ(state.chooseSessionKind, StepFaceSelection::StepFaceChooseSessionKind::ThreadHole);
    ASSERT_EQ(state.threadHoleExcludedLogicalHoleIds.size(), 1u);
    EXPECT_EQ(state.threadHoleExcludedLogicalHoleIds[0].meshUuid, plate->uuid);
    EXPECT_EQ(state.currentChooseFaceSelectionMap, withoutClaimed);

    // The user ends with the claimed face selected as well.
    StepFaceSelection::restoreStepFaceSelectionMapToScene({{plate->uuid, {1, 2}}});
    emit card.chooser()->sigEndChooseObj(false);
    emit card.chooser()->sigChooseResultCommitted({plate->uuid}, 2);
    EXPECT_EQ(card.getSchemeItemInfo().stepmesh_face_selection_map,
              (StepFaceSelectionMap{{plate->uuid, {2}}}));
    EXPECT_EQ(card.chooser()->getObjCount(), 1);
    EXPECT_FALSE(StepFaceSelection::isSimilarityChooseActive());
}

TEST_F(Drill3DItemCard, WithoutAMeasurableHoleNothingIsAsked)
{
    for (const char* methodName : {"Drilling", "Milling"}) {
        Drill3DSchemeItemWgt card("3D Drill-1", 0, {}, QString(), nullptr, nullptr);
        drillRequests.clear();
        millingRequests.clear();
        // Only the top face: no closed hole, no diameter.
        card.setSchemeItemInfo(record({4}, QLatin1String(methodName)));
        EXPECT_DOUBLE_EQ(card.minDiameter(), 0.0) << methodName;
        EXPECT_TRUE(drillRequests.empty()) << methodName;
        EXPECT_TRUE(millingRequests.empty()) << methodName;
        EXPECT_FALSE(ToolSlotHelper::isValidTool(card.cutterSlot()->getCurrentTool()))
            << methodName;
        EXPECT_TRUE(card.cutterId().isEmpty()) << methodName;
    }
}

TEST_F(Drill3DItemCard, MillingAsksWithHalfTheSmallestDiameterAndTheDeepestHole)
{
    Mesh* deep = scene.stepMesh({steprecords::bore(1, 0, 5, -5, 10)});
    Drill3DSchemeItemWgt card("3D Drill-1", 0, {}, QString(), nullptr, nullptr);
    Drill3DSchemeItemInfo info = record({3}, "Milling");
    info.stepmesh_face_selection_map[deep->uuid] = {1};
    info.lstSelectMashID.push_back(deep->uuid);
    card.setSchemeItemInfo(info);
    ASSERT_EQ(millingRequests.size(), 1u);
    const Feature3DRecommendParams& asked = millingRequests[0];
    EXPECT_FLOAT_EQ(asked.minCornerRadius, 4.0f);
    EXPECT_DOUBLE_EQ(asked.machiningDepth, 15.0);
    EXPECT_EQ(asked.toolpathName, "3D Drill");
    EXPECT_EQ(asked.faceSelection, info.stepmesh_face_selection_map);
    EXPECT_TRUE(drillRequests.empty());
    EXPECT_EQ(card.getSchemeItemInfo().cutterID, "m3");
}

TEST_F(Drill3DItemCard, TheCurrentToolIsTheOneTheSlotShows)
{
    Mesh* deep = scene.stepMesh({steprecords::bore(1, 0, 5, -5, 10)});
    Drill3DSchemeItemWgt card("3D Drill-1", 0, {}, QString(), nullptr, nullptr);
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(card.currentTool()));
    Drill3DSchemeItemInfo info = record({3}, "Milling");
    info.stepmesh_face_selection_map[deep->uuid] = {1};
    info.lstSelectMashID.push_back(deep->uuid);
    card.setSchemeItemInfo(info);
    EXPECT_EQ(card.cutterSlot()->getCurrentTool().getId(), "m3");
    EXPECT_EQ(card.currentTool().getId(), "m3");
}

TEST_F(Drill3DItemCard, NoFittingDrillTurnsToMillingOnceAndSaysSo)
{
    drilling = ToolRecommendationResponse();
    drilling.status = ToolRecommendationStatus::NoMatchingTool;
    drilling.failure.toolpathName = QStringLiteral("3D Drill");
    drilling.failure.reasons =
        QStringList{QStringLiteral("No tool matches the minimum hole diameter.")};
    Drill3DSchemeItemWgt card("3D Drill-1", 0, {}, QString(), nullptr, nullptr);
    card.setSchemeItemInfo(record({3}));
    EXPECT_EQ(method(card)->currentIndex(), 0) << "a silent restore never switches";

    QObject::connect(&card, &Drill3DSchemeItemWgt::sigUpdateSupport,
                     [this] { events.push_back("support"); });
    events.clear();
    QTest::mouseClick(card.findChild<QPushButton*>("btnTxtGenerateCutter"), Qt::LeftButton);
    EXPECT_EQ(events, (std::vector<std::string>{"drill", "support", "milling"}));
    EXPECT_EQ(method(card)->currentText(), "Milling");
    EXPECT_EQ(card.getSchemeItemInfo().drillMethod, "Milling");
    EXPECT_EQ(card.getSchemeItemInfo().cutterID, "m3");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "[3D Drill] No tool matches the minimum hole diameter.\nSwitched to milling.");
}

TEST_F(Drill3DItemCard, TheMethodIsSavedByItsNameAndReadInAnyLanguage)
{
    struct Case
    {
        const char* saved;
        int index;
    };
    const std::vector<Case> cases{{"milling", 1},  {"MILLING", 1}, {"Milling", 1},
                                  {"Drilling", 0}, {"Fräsen", 1},  {"unknown", 0}};
    for (bool translated : {false, true}) {
        MethodTranslator german;
        if (translated)
            QCoreApplication::installTranslator(&german);
        for (const Case& c : cases) {
            Drill3DSchemeItemWgt card("3D Drill-1", 0, {}, QString(), nullptr, nullptr);
            card.setSchemeItemInfo(record({3}, QString::fromUtf8(c.saved)));
            // The German name reads only while that language runs.
            const int expected =
                (!translated && QString::fromUtf8(c.saved) == "Fräsen") ? 0 : c.index;
            EXPECT_EQ(method(card)->currentIndex(), expected) << c.saved << translated;
            EXPECT_EQ(card.getSchemeItemInfo().drillMethod, expected == 1 ? "Milling" : "Drilling")
                << c.saved << translated;
            if (translated) {
                EXPECT_EQ(method(card)->itemText(1), "Fräsen");
            }
        }
        if (translated)
            QCoreApplication::removeTranslator(&german);
    }
}

TEST_F(Drill3DItemCard, CollapseRestoresTheEarlierHeight)
{
    Drill3DSchemeItemWgt card("3D Drill-1", 0, {}, QString(), nullptr, nullptr);
    card.setSchemeItemInfo(record({3}));
    card.show();
    const int expanded = card.height();
    ASSERT_GT(expanded, 38);
    QSignalSpy heights(&card, &SchemeItemCardBase::sigHeightChanged);
    auto* arrow = card.header()->findChild<QCheckBox*>(QStringLiteral("checkBox_Arrow"));
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(card.height(), 38);
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(card.height(), expanded);
    ASSERT_EQ(heights.count(), 2);
    EXPECT_EQ(heights.last().at(0).toSize().height(), expanded);
}
