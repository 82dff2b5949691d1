// The 2D thread card over a headless workspace with drawn circles and
// scripted recommenders: the new card, the requests its choices and depths
// make, the opening slot that follows the thread mill, the fall-back to a
// milled opening and when it must not happen, the records, and the whole
// diameter list measured again when a saved card is reopened.

#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/workspace/FeatureScene.h"

#include "recommend/Graph2DRecommendParams.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/Thread2DSchemeItemWgt.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace featurescene;

namespace {

// Sets just the fields the tests rely on: the id that assertions compare, the name, which a thread
// mill needs before the card accepts it, and the pilot hole diameter. The card shows that diameter
// and sends it on as pilotDiameter. Opening tools leave it at 0.
Tool threadCutter(const QString& id, const QString& name, double drill = 0.0)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    tool.setDrillDiameter(drill);
    return tool;
}

// The first tool becomes the recommended one and the whole list, first tool included, becomes its
// alternatives, so index 1 in the slot is the second tool passed here. The list must not be empty,
// because first() is read without a check.
ToolRecommendationResponse threadAnswer(const QList<Tool>& tools)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {RecommendedToolResult{tools.first(), tools, QString(), QString()}};
    return response;
}

// Carries no results. The card builds its box text from the two failure fields, so "2D Thread" and
// "No drill fits." appear as "[2D Thread] No drill fits.".
ToolRecommendationResponse threadFailure(ToolRecommendationStatus status, const QString& message)
{
    ToolRecommendationResponse response;
    response.status = status;
    response.failure.toolpathName = QStringLiteral("2D Thread");
    response.failure.message = message;
    return response;
}

// The recommenders are static on the card class, so they are shared by every card a test builds.
// They capture this fixture, which works because the cards are locals of the test body and are
// gone before the fixture is destroyed.
class Thread2DItemCard : public testing::Test
{
protected:
    Thread2DItemCard()
    {
        Thread2DSchemeItemWgt::Recommenders fakes;
        // The answer is read from the member at each call and returned as a copy, so a test can
        // assign a new answer between two user actions without installing the recommenders again.
        fakes.thread = [this](const Thread2DRecommendParams& p) {
            threadRequests.push_back(p);
            return thread;
        };
        fakes.drillOpening = [this](const Thread2DRecommendParams& p) {
            drillRequests.push_back(p);
            return drill;
        };
        // Both parameter sets are stored in the same call, so millingRequests.back() and
        // pocketRequests.back() belong to one request.
        fakes.millingOpening = [this](const Graph2DRecommendParams& pocket,
                                      const Thread2DRecommendParams& p) {
            millingRequests.push_back(p);
            pocketRequests.push_back(pocket);
            return milling;
        };
        Thread2DSchemeItemWgt::setRecommenders(fakes);
        // Radii 2.5 and 4 give the hole diameters 5 and 8 that the requests are checked for. The
        // rectangle is the one shape without a diameter.
        five = scene.outline(circleRing(2.5f, 64));
        eight = scene.outline(circleRing(4.0f, 64, glm::vec3(20.0f, 0.0f, 0.0f)));
        plate = scene.outline(rectangleRing(10.0f, 6.0f, 0.0f, glm::vec3(0.0f, 30.0f, 0.0f)));
        // Runs after the outlines exist, since the groups are made from the shapes in the
        // workspace. A reopened card reads its diameters from these groups; without them it knows
        // just the smallest one saved in its record.
        facade->buildSame2DGroupCache(Choose2DSameGroupMode::SameCircle);
    }
    // Puts empty recommenders back, because the installed ones hold a pointer to this fixture and
    // would outlive it in the static.
    ~Thread2DItemCard() override { Thread2DSchemeItemWgt::setRecommenders({}); }

    // findChild gives null when the name or the widget type does not match, and the tests use the
    // result without a check, so a widget renamed in the form crashes them instead of failing an
    // expectation.
    template <typename T> T* child(QWidget& card, const char* name)
    {
        return card.findChild<T*>(QLatin1String(name));
    }
    // The user's choice of `meshes`, ended as the choose button ends it.
    void choose(Thread2DSchemeItemWgt& card, const std::vector<Mesh*>& meshes)
    {
        std::vector<std::string> ids;
        for (Mesh* mesh : meshes)
            ids.push_back(mesh->uuid);
        // The card's ids and the scene's selected meshes are both in place before the end signal,
        // so the refresh it starts works on the complete choice.
        card.setObjects(ids, int(ids.size()));
        scene.scene().selectedMeshes = meshes;
        // Counted before the signal, so that the wait looks for a new request and is not satisfied
        // by those of an earlier choice. The refresh is queued, so nothing has been asked when the
        // emit returns. A choice that leads to no thread request fails here, and the ASSERT then
        // leaves just this helper while the test goes on.
        const std::size_t before = threadRequests.size();
        emit card.chooser()->sigEndChooseObj(false);
        ASSERT_TRUE(testwait::pumpUntil("the queued refresh",
                                        [&] { return threadRequests.size() > before; }));
    }
    // The click toggles, so it means "on" only for a card whose switch is off, as it is on a new
    // card.
    void switchDrillingOn(QWidget& card)
    {
        QTest::mouseClick(child<QCheckBox>(card, "chkSwitch_SetPath"), Qt::LeftButton);
    }
    // An internal thread over both circles with drilling on and both slots filled. minDiameter is
    // 5, the smaller of the two holes. The depths and openingMethod keep their defaults, which is
    // why the milled opening is later expected to end at depth 3 and the drill bit to be the
    // method restored.
    Thread2DSchemeItemInfo savedInternal() const
    {
        Thread2DSchemeItemInfo record;
        record.nSelectObjCount = 2;
        record.lstSelectMashID = {five->uuid, eight->uuid};
        record.inSide = true;
        record.isSetUpToolPath = true;
        record.toolSelected = threadCutter("m5", "Thread M5", 4.2);
        record.toolSelectedDrill = threadCutter("d4", "Drill 4.2");
        record.minDiameter = 5.0;
        return record;
    }

    // Has to stay ahead of facade: members are initialised in declaration order, and the facade is
    // fetched once the scene has done its reset.
    FeatureScene scene;
    // The workspace the cards choose from and measure in: the one the
    // scene's reset leaves.
    Interaction* facade = Interaction::getInstance();
    Mesh* five = nullptr;
    Mesh* eight = nullptr;
    Mesh* plate = nullptr;
    // One entry for each call, in call order, so back() is the newest request and the size tells
    // whether a step asked at all.
    std::vector<Thread2DRecommendParams> threadRequests, drillRequests, millingRequests;
    std::vector<Graph2DRecommendParams> pocketRequests;
    // Default answers that fit together: the thread mill m5 wants a 4.2 hole and d4 is the drill
    // offered for it. A test that needs another answer assigns it before the action that asks.
    ToolRecommendationResponse thread = threadAnswer({threadCutter("m5", "Thread M5", 4.2)});
    ToolRecommendationResponse drill = threadAnswer({threadCutter("d4", "Drill 4.2")});
    ToolRecommendationResponse milling = threadAnswer({threadCutter("f3", "Flat 3")});
    ModalScript boxes;
};

} // namespace

TEST_F(Thread2DItemCard, ANewCardShowsItsDefaultsAndEmptySlots)
{
    Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
    EXPECT_EQ(child<UnitDoubleSpinBox>(card, "lineEdit_start_depth")->getValue(), 0.0);
    EXPECT_EQ(child<UnitDoubleSpinBox>(card, "lineEdit_end_depth")->getValue(), 3.0);
    EXPECT_EQ(child<QComboBox>(card, "comboBox_threadType")->currentText(), "Internal");
    EXPECT_FALSE(child<QCheckBox>(card, "chkSwitch_SetPath")->isChecked());
    EXPECT_FALSE(child<QWidget>(card, "widget_setDrill")->isVisibleTo(&card));
    EXPECT_TRUE(child<QRadioButton>(card, "radioButton_DrillBit")->isChecked());
    EXPECT_TRUE(child<QLabel>(card, "label_diameter")->text().isEmpty())
        << "the form's \"0 mm\" is cleared";
    const Thread2DSchemeItemInfo info = card.getSchemeItemInfo();
    // An empty slot still yields a Tool in the record; isPersistedSelection is what tells it from
    // a chosen one.
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(info.toolSelected));
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(info.toolSelectedDrill));
    // inSide is the record's form of "Internal", and a false openingMethod stands for the drill
    // bit.
    EXPECT_TRUE(info.inSide);
    EXPECT_FALSE(info.isSetUpToolPath);
    EXPECT_FALSE(info.openingMethod);
    EXPECT_TRUE(threadRequests.empty()) << "nothing chosen, nothing asked";
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Thread2DItemCard, AChoiceSendsEveryDiameterAndTheOpeningFollowsTheThreadMill)
{
    Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
    card.show();
    // The larger circle goes first to show that the request does not follow the order of choice:
    // the diameters arrive ascending, 5 then 8.
    choose(card, {eight, five});
    const Thread2DRecommendParams& request = threadRequests.back();
    EXPECT_NEAR(request.minHoleDiameter, 5.0, 1e-3);
    ASSERT_EQ(request.holeDiameters.size(), 2);
    EXPECT_NEAR(request.holeDiameters[0], 5.0, 1e-3);
    EXPECT_NEAR(request.holeDiameters[1], 8.0, 1e-3);
    EXPECT_FALSE(request.hasNonCircularSelection);
    EXPECT_TRUE(request.isInternalThread);
    EXPECT_EQ(card.threadToolSlot()->getCurrentTool().getId(), "m5");
    // The label shows the thread mill's pilot hole, 4.2, and not the smallest chosen hole, 5.
    EXPECT_EQ(child<QLabel>(card, "label_diameter")->text(), "4.2 mm");

    // Drilling on: the opening is asked with the thread mill's pilot hole.
    switchDrillingOn(card);
    // Exactly one request also shows that no drill was asked for while the switch was off.
    ASSERT_EQ(drillRequests.size(), 1u);
    EXPECT_EQ(drillRequests.back().pilotDiameter, 4.2);
    EXPECT_TRUE(drillRequests.back().openingPathEnabled);
    EXPECT_EQ(card.openingToolSlot()->getCurrentTool().getId(), "d4");

    // The user picks the other thread mill: a new opening tool for its hole.
    thread =
        threadAnswer({threadCutter("m5", "Thread M5", 4.2), threadCutter("m6", "Thread M6", 5.0)});
    QTest::mouseClick(child<QPushButton>(card, "btn_RecommendThreadTool"), Qt::LeftButton);
    // Index 1 is m6, the second alternative of the new answer.
    emit card.threadToolSlot()->activated(1);
    EXPECT_EQ(child<QLabel>(card, "label_diameter")->text(), "5 mm");
    // Two in total, so the recommend click, which leaves m5 current with its 4.2 hole, asked for
    // no drill; the second request comes from the change to m6 and its 5.0 hole.
    ASSERT_EQ(drillRequests.size(), 2u);
    EXPECT_EQ(drillRequests.back().pilotDiameter, 5.0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Thread2DItemCard, ANonCircularChoiceStillAsksForAThreadMillButClearsTheOpening)
{
    Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
    card.show();
    // The circle alone fills the opening slot first, so that the later check sees a tool being
    // removed and not a slot that was empty from the start.
    choose(card, {five});
    switchDrillingOn(card);
    ASSERT_EQ(card.openingToolSlot()->getCurrentTool().getId(), "d4");
    const std::size_t drills = drillRequests.size();

    choose(card, {five, plate});
    EXPECT_TRUE(threadRequests.back().hasNonCircularSelection);
    EXPECT_EQ(drillRequests.size(), drills) << "no pilot hole for a non-circular shape";
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(card.openingToolSlot()->getCurrentTool()));
}

TEST_F(Thread2DItemCard, DepthsRecommendBothSlotsAfreshAndEqualDepthsGiveNoDepth)
{
    Thread2DSchemeItemInfo record = savedInternal();
    Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(record);
    card.show();
    struct Case
    {
        const char* field;
        double value;
        double depth;
    };
    // The rows build on each other and their order matters. With the start at 0, an end of 7.5
    // gives 7.5; moving the start to 2 gives 7.5 - 2 = 5.5; moving the end to 2 as well gives 0.
    for (const Case& c :
         {Case{"lineEdit_end_depth", 7.5, 7.5}, Case{"lineEdit_start_depth", 2.0, 5.5},
          Case{"lineEdit_end_depth", 2.0, 0.0}}) {
        const std::size_t threads = threadRequests.size();
        const std::size_t drills = drillRequests.size();
        child<UnitDoubleSpinBox>(card, c.field)->setValue(c.value);
        // Depth changes ask at once, without the queue a choice goes through, so no events are
        // pumped here. The exact count also catches a change that asks twice.
        ASSERT_EQ(threadRequests.size(), threads + 1) << c.field << " " << c.value;
        ASSERT_EQ(drillRequests.size(), drills + 1) << c.field << " " << c.value;
        EXPECT_DOUBLE_EQ(threadRequests.back().machiningDepth, c.depth);
    }
}

TEST_F(Thread2DItemCard, AnExternalThreadHidesTheDrillingRowAndKeepsTheOpeningTool)
{
    Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(savedInternal());
    card.show();
    ASSERT_EQ(card.openingToolSlot()->getCurrentTool().getId(), "d4");

    auto* type = child<QComboBox>(card, "comboBox_threadType");
    type->setCurrentIndex(1);
    // isVisibleTo asks whether the widget would show if the card did, so the check does not depend
    // on the state of the window.
    EXPECT_FALSE(child<QCheckBox>(card, "chkSwitch_SetPath")->isVisibleTo(&card));
    EXPECT_FALSE(child<QLabel>(card, "label_SetPath")->isVisibleTo(&card));
    EXPECT_FALSE(child<QWidget>(card, "widget_setDrill")->isVisibleTo(&card));
    EXPECT_FALSE(threadRequests.back().isInternalThread);
    const Thread2DSchemeItemInfo info = card.getSchemeItemInfo();
    EXPECT_FALSE(info.inSide);
    // The record was restored with drilling on. An external thread writes it back as off, while
    // the opening tool is kept beside it.
    EXPECT_FALSE(info.isSetUpToolPath);
    EXPECT_EQ(info.toolSelectedDrill.getId(), "d4") << "the opening tool is still written";
}

TEST_F(Thread2DItemCard, DrillingOnWithAnUnnamedThreadMillClearsTheOpening)
{
    // Has an id and a pilot hole but no name. The missing name alone makes the card treat the slot
    // as having no thread mill, so the 4.2 is neither shown nor sent.
    Tool unnamed;
    unnamed.setId(QStringLiteral("m5"));
    unnamed.setDrillDiameter(4.2);
    thread = threadAnswer({unnamed});
    Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
    card.show();
    choose(card, {five});
    switchDrillingOn(card);
    EXPECT_TRUE(drillRequests.empty());
    EXPECT_TRUE(millingRequests.empty());
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(card.openingToolSlot()->getCurrentTool()));
    EXPECT_TRUE(child<QLabel>(card, "label_diameter")->text().isEmpty());
}

TEST_F(Thread2DItemCard, ANoMatchingDrillSwitchesToAMilledOpeningOnlyAfterAUserAction)
{
    drill = threadFailure(ToolRecommendationStatus::NoMatchingTool, "No drill fits.");

    // Restoring a saved card stays quiet and keeps the drill bit.
    Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(savedInternal());
    card.show();
    // Proves that the restore did ask for a drill and got the failure, so the quiet checked below
    // is not due to a missing request.
    ASSERT_FALSE(drillRequests.empty());
    EXPECT_TRUE(child<QRadioButton>(card, "radioButton_DrillBit")->isChecked());
    EXPECT_TRUE(millingRequests.empty());
    EXPECT_TRUE(boxes.boxes.empty());

    // The opening's recommend button falls back and says so.
    QTest::mouseClick(child<QPushButton>(card, "btn_RecommendTool"), Qt::LeftButton);
    EXPECT_TRUE(child<QRadioButton>(card, "radioButton_MillingCuts")->isChecked());
    ASSERT_EQ(millingRequests.size(), 1u);
    EXPECT_TRUE(millingRequests.back().millingOpening);
    EXPECT_EQ(pocketRequests.back().toolpathName, "2D Pocket");
    EXPECT_EQ(pocketRequests.back().machiningEndDepth, 3.0);
    EXPECT_EQ(card.openingToolSlot()->getCurrentTool().getId(), "f3");
    EXPECT_TRUE(card.getSchemeItemInfo().openingMethod);
    ASSERT_EQ(boxes.boxes.size(), 1u) << "the milling answer found a cutter";
    EXPECT_EQ(boxes.boxes[0].text,
              "[2D Thread] No drill fits.\nSwitched to milling pocket opening.");
}

TEST_F(Thread2DItemCard, ClearingTheChoiceEmptiesBothSlotsQuietly)
{
    Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
    card.setSchemeItemInfo(savedInternal());
    card.show();
    // The spies start after the restore, so their counts cover the clearing alone.
    QSignalSpy threadChanged(card.threadToolSlot(), &CutterCmbWgt::sigCutterChanged);
    QSignalSpy openingChanged(card.openingToolSlot(), &CutterCmbWgt::sigCutterChanged);
    QSignalSpy cleared(&card, &Thread2DSchemeItemWgt::sigClearChooseObj);
    const std::size_t asked = threadRequests.size() + drillRequests.size();

    emit card.chooser()->sigClearChooseObjs();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(threadChanged.count(), 0);
    EXPECT_EQ(openingChanged.count(), 0);
    EXPECT_EQ(threadRequests.size() + drillRequests.size(), asked);
    const Thread2DSchemeItemInfo info = card.getSchemeItemInfo();
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(info.toolSelected));
    EXPECT_FALSE(ToolSlotHelper::isPersistedSelection(info.toolSelectedDrill));
    EXPECT_EQ(info.minDiameter, 0.0);
    EXPECT_TRUE(child<QLabel>(card, "label_diameter")->text().isEmpty());
}

TEST_F(Thread2DItemCard, ARecordRoundTripsAndReopeningMeasuresEveryDiameterAgain)
{
    Thread2DSchemeItemInfo record = savedInternal();
    record.startDepth = 0.5;
    record.endDepth = 6.0;
    record.sameDiameter = true;
    record.minCornerRadius = 1.5f;
    record.lstTools = {threadCutter("m5", "Thread M5", 4.2)};

    struct Case
    {
        const char* name;
        bool groupsKnown;
        bool withPlate;
        QList<double> diameters;
    };
    // The plate adds no diameter and shows only in the non-circular flag. The case without groups
    // comes last because the cleared cache is not built again; there the record's minDiameter, 5,
    // is the one value left to send.
    for (const Case& c : {Case{"the circle groups know the holes", true, false, {5.0, 8.0}},
                          Case{"and the plate among them", true, true, {5.0, 8.0}},
                          Case{"no circle groups: the saved smallest", false, false, {5.0}}}) {
        if (!c.groupsKnown)
            facade->clearSame2DGroupCache();
        // Set anew in each round, since the plate may have been appended in the one before.
        record.lstSelectMashID = {five->uuid, eight->uuid};
        if (c.withPlate)
            record.lstSelectMashID.push_back(plate->uuid);
        record.nSelectObjCount = int(record.lstSelectMashID.size());
        // Emptied so that front() is the first request made by this round's card.
        threadRequests.clear();
        Thread2DSchemeItemWgt card("2D Thread-1", 0, {}, {}, facade, nullptr);
        card.setSchemeItemInfo(record);
        ASSERT_FALSE(threadRequests.empty()) << c.name;
        // A reference into threadRequests: a further request could move the vector's storage, so
        // it is read before the card is used again.
        const QList<double>& sent = threadRequests.front().holeDiameters;
        ASSERT_EQ(sent.size(), c.diameters.size()) << c.name;
        for (int i = 0; i < sent.size(); ++i)
            EXPECT_NEAR(sent[i], c.diameters[i], 1e-3) << c.name;
        EXPECT_EQ(threadRequests.front().hasNonCircularSelection, c.withPlate) << c.name;

        const Thread2DSchemeItemInfo back = card.getSchemeItemInfo();
        EXPECT_EQ(back.startDepth, 0.5);
        EXPECT_EQ(back.endDepth, 6.0);
        EXPECT_TRUE(back.inSide);
        EXPECT_TRUE(back.isSetUpToolPath);
        EXPECT_FALSE(back.openingMethod);
        EXPECT_TRUE(back.sameDiameter);
        EXPECT_EQ(back.minDiameter, 5.0);
        EXPECT_EQ(back.minCornerRadius, 1.5f);
        EXPECT_EQ(back.toolSelected.getId(), "m5");
        // A non-circular object has no pilot hole to open.
        EXPECT_EQ(ToolSlotHelper::isPersistedSelection(back.toolSelectedDrill), !c.withPlate)
            << c.name;
        EXPECT_EQ(back.lstTools.size(), 1);
        EXPECT_EQ(back.nSelectObjCount, record.nSelectObjCount);
    }
    EXPECT_TRUE(boxes.boxes.empty()) << "a restore is silent";
}
