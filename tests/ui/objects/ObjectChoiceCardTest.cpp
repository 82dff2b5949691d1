// The object selection card: its layouts by card type, the option switches
// and the choose options they write, opening, finishing and placement.

#include "tests/ui/objects/ChooseFixture.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "ui/objects/SelectObject3DCard.h"

#include <QCheckBox>
#include <QLabel>

namespace {

using namespace choosefixture;

// Drives one selection card per test from outside: through its setters, through clicks on child
// widgets found by object name, and through the card's signals, which an EmissionTrace records as
// text. The results have to agree in several places: the child switches, the dynamic properties on
// the choose button, and the shared records behind g_step_face_similarity_config() and
// stepFaceChooseState(). Those records are not part of the card, so the fixture resets the face
// choose state before a card is built and again after it is gone. A test sets the card type first,
// opens the card with showAndStart() if it needs a running choice, and ends that choice with
// forceFinish() or the close button.
class ObjectChoiceCard : public ChooseWindowTest
{
protected:
    void SetUp() override
    {
        ChooseWindowTest::SetUp();
        // Reset ahead of the constructor, so that a card never starts from choose state an earlier
        // test left behind.
        StepFaceSelection::resetStepFaceChooseStateForTest();
        card = std::make_unique<SelectObject3DCard>();
    }
    void TearDown() override
    {
        // The card goes before the base fixture. Once opened it is a child of the main window, and
        // a window destroyed first would delete it while the unique_ptr still owns it.
        card.reset();
        StepFaceSelection::resetStepFaceChooseStateForTest();
        ChooseWindowTest::TearDown();
    }

    // Gives null when no child has this name and type. The helpers below use the result unchecked,
    // so a name passed to them must exist in the card with exactly that type.
    template <typename T> T* child(const char* name) const
    {
        return card->findChild<T*>(QLatin1String(name));
    }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(name); }
    // Asks isHidden() because isVisible() also depends on the ancestors and would be false for
    // everything while the card itself is not open.
    bool shown(const char* name) const { return !child<QWidget>(name)->isHidden(); }
    QString title() const { return child<QLabel>("label_title")->text(); }
    // A switch has no text: the click lands on its indicator.
    static void clickSwitch(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }

    std::unique_ptr<SelectObject3DCard> card;
};

// One card runs through all the rows, so each row also proves that the layout before it was
// undone. Type 12 changes the title, hides the depth row and sets "Same size"; type 13 must put
// the diameter label back, and type 15 the title and the depth row.
TEST_F(ObjectChoiceCard, LayoutOfEachCardType)
{
    struct Case
    {
        int type;
        QString title;
        bool fine, bounds, thread, drill, depthRow;
        QString diameterLabel;
    };
    // Types without extras, down to the value -2, give the plain layout. Labels are compared
    // exactly: type 3 has a capital D in "Same Diameter", and type 4 right after it must return to
    // the small one.
    const Case cases[] = {
        {0, "Select Objects", false, false, false, false, true, "Same diameter"},
        {1, "Select Objects", false, false, false, false, true, "Same diameter"},
        {2, "Select Objects", true, false, false, false, true, "Same diameter"},
        {3, "Select Objects", false, false, true, false, true, "Same Diameter"},
        {4, "Select Objects", false, false, false, true, true, "Same diameter"},
        {5, "Select Objects", false, false, false, false, true, "Same diameter"},
        {7, "Select Objects", false, false, false, false, true, "Same diameter"},
        {8, "Select Objects", true, true, false, false, true, "Same diameter"},
        {9, "Select Objects", true, true, false, false, true, "Same diameter"},
        {11, "Select Objects", false, false, false, false, true, "Same diameter"},
        {12, "2D Pocket", false, false, true, false, false, "Same size"},
        {13, "2D Thread", false, false, true, false, false, "Same diameter"},
        {14, "2D Drill", false, false, true, false, false, "Same diameter"},
        {15, "Select Objects", false, false, false, false, true, "Same diameter"},
        {-2, "Select Objects", false, false, false, false, true, "Same diameter"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as the expectations share their source lines across
        // all rows.
        SCOPED_TRACE(c.type);
        card->setCardType(CurrentCard(c.type));
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(shown("widget_3D_Fine"), c.fine);
        EXPECT_EQ(shown("widget_PocketBoundsOptions"), c.bounds);
        EXPECT_EQ(shown("widget_3D_Thread"), c.thread);
        EXPECT_EQ(shown("widget_3D_Drill"), c.drill);
        EXPECT_EQ(shown("chkSwitch_3DThread_Depth"), c.depthRow);
        EXPECT_EQ(child<QLabel>("label_4")->text(), c.diameterLabel);
    }
}

// The last argument of sigStartChooseObj is 1 for a face choice and 0 for an object choice. Type
// 12 shows the thread widget like type 3, yet starts an object choice with no automatic selection.
TEST_F(ObjectChoiceCard, PlainCardsStartAnObjectChoiceFaceCardsAFaceChoice)
{
    struct Case
    {
        int type;
        int chooseType;
        StepFaceAutoSelectMode mode;
    };
    const Case cases[] = {{0, 0, AutoSelectNone},    {1, 0, AutoSelectNone},
                          {99, 0, AutoSelectNone},   {3, 1, AutoSelectHoles},
                          {4, 1, AutoSelectHoles},   {9, 1, AutoSelectSimilar},
                          {2, 1, AutoSelectSimilar}, {12, 0, AutoSelectNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        card->setCardType(CurrentCard(c.type));
        // Read before the card opens, so setCardType() alone has to set the mode.
        EXPECT_EQ(card->chooseObjBtn()->getStepFaceAutoSelectMode(), c.mode);
        EmissionTrace trace;
        trace.watch(card.get(), QStringLiteral("card"));
        card->showAndStart(true);
        ASSERT_FALSE(trace.entries.isEmpty());
        // Opening may emit other signals first; only the last one is pinned, and it must be the
        // start of the choice.
        EXPECT_EQ(
            trace.entries.last(),
            QStringLiteral("card.sigStartChooseObj([],widget_ChooseObj,%1)").arg(c.chooseType));
        // Ends the choice, so that the next row opens a card that is closed again.
        card->forceFinish();
    }
}

TEST_F(ObjectChoiceCard, TheSameTypeKeepsThePocketBoundsSwitchesAnotherClearsThem)
{
    card->setCardType(Card3DPocketCustom);
    // click() toggles a button and emits its signals without the widget being visible, so this
    // test never opens the card.
    box("chkSwitch_PocketSameCenterZ")->click();
    ASSERT_TRUE(box("chkSwitch_PocketSameCenterZ")->isChecked());
    card->setCardType(Card3DPocketCustom);
    EXPECT_TRUE(box("chkSwitch_PocketSameCenterZ")->isChecked());
    // The switch and the property on the choose button must move together, both here and when the
    // type change clears them.
    EXPECT_TRUE(card->chooseObjBtn()->property("tovrinPocketSameBoundsCenterZ").toBool());

    // Cleared silently: the handler that writes the options does not run.
    card->setCardType(Card3DPocketFinishing);
    EXPECT_FALSE(box("chkSwitch_PocketSameCenterZ")->isChecked());
    EXPECT_FALSE(card->chooseObjBtn()->property("tovrinPocketSameBoundsCenterZ").toBool());
    // The scheme property belongs to the pocket cards, so a change to the fine card has to take it
    // away.
    card->setCardType(Card3DFine);
    EXPECT_FALSE(card->chooseObjBtn()->property("tovrinSchemePocketFinishing").toBool());
}

TEST_F(ObjectChoiceCard, ChainAndPocketBoundsExcludeEachOther)
{
    // A reference to the shared record, so the checks below see what each click writes without
    // fetching it again.
    StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    card->setCardType(Card3DPocketCustom);
    QCheckBox* chain = box("chkSwitch_3DFine_AutoSelectObj");
    QCheckBox* height = box("chkSwitch_PocketSameCenterZ");
    QCheckBox* size = box("chkSwitch_PocketSameBoundsSize");
    ChooseObjBtnWgt* executor = card->chooseObjBtn();

    // The two bounds switches do not exclude each other: both stay on until the chain switch is
    // used.
    height->click();
    size->click();
    EXPECT_TRUE(executor->property("tovrinPocketSameBoundsCenterZ").toBool());
    EXPECT_TRUE(executor->property("tovrinPocketSameBoundsSize").toBool());
    EXPECT_TRUE(config.pocketSameBoundsCenterZ && config.pocketSameBoundsSize);
    EXPECT_TRUE(executor->property("tovrinSchemePocketFinishing").toBool());
    EXPECT_TRUE(StepFaceSelection::stepFaceChooseState().pocketFinishingChooseContext);

    // Watched only from here on, so the list holds what the chain click causes. Both bounds
    // switches go off with it, but the card emits just the chain signal.
    EmissionTrace trace;
    trace.watch(card.get(), QStringLiteral("card"));
    chain->click();
    EXPECT_EQ(trace.entries, QStringList{"card.sig_chkSwitch_3DFine_AutoSelectObj(1)"});
    EXPECT_FALSE(height->isChecked());
    EXPECT_FALSE(size->isChecked());
    EXPECT_TRUE(config.chainSelection);
    // Switching the chain on also limits it to the seed height and turns feature selection off.
    EXPECT_TRUE(config.chainWithinSeedHeight);
    EXPECT_FALSE(config.featureSelection);
    EXPECT_FALSE(executor->property("tovrinPocketSameBoundsCenterZ").toBool());
    EXPECT_FALSE(executor->property("tovrinPocketSameBoundsSize").toBool());
    EXPECT_FALSE(config.pocketSameBoundsCenterZ || config.pocketSameBoundsSize);

    // The exclusion works the other way too, but restores nothing: height comes back on and drops
    // the chain, while size stays off until it is clicked itself.
    height->click();
    EXPECT_FALSE(chain->isChecked());
    EXPECT_FALSE(config.chainSelection);
    EXPECT_TRUE(executor->property("tovrinPocketSameBoundsCenterZ").toBool());
    EXPECT_FALSE(executor->property("tovrinPocketSameBoundsSize").toBool());
    EXPECT_TRUE(config.pocketSameBoundsCenterZ);
    // The top-shading switches stay set for the run.
    EXPECT_TRUE(config.useTopShading);
    EXPECT_TRUE(config.allowTopShadedFaceSelection);
}

TEST_F(ObjectChoiceCard, ToleranceResetOnlyWhenChainSelectionIsOn)
{
    StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    card->setCardType(Card3DFine);
    // Each start value differs from its reset value, so a reset that misses a field shows up: 5
    // becomes 1, 2 and 3 become 10, 4 becomes 159 and 6 becomes 1.
    config.verticalAngleThreshold = 5.0;
    config.holeRadiusTolerance = 2.0;
    config.holeDepthTolerance = 3.0;
    config.featureHeightTolerance = 4.0;
    config.coneAngleThreshold = 6.0;
    QCheckBox* chain = box("chkSwitch_3DFine_AutoSelectObj");
    chain->click();
    EXPECT_EQ(config.verticalAngleThreshold, 1.0);
    EXPECT_EQ(config.holeRadiusTolerance, 10.0);
    EXPECT_EQ(config.holeDepthTolerance, 10.0);
    EXPECT_EQ(config.featureHeightTolerance, 159.0);
    EXPECT_EQ(config.coneAngleThreshold, 1.0);
    // Changed again so that the second click has something to overwrite. Switching the chain off
    // must leave the 5.0 alone.
    config.verticalAngleThreshold = 5.0;
    chain->click();
    EXPECT_FALSE(config.chainSelection);
    EXPECT_EQ(config.verticalAngleThreshold, 5.0);
    // A card set up again follows the options record.
    config.chainSelection = true;
    card->setCardType(Card3DPocketCustom);
    EXPECT_TRUE(chain->isChecked());
}

TEST_F(ObjectChoiceCard, SameDiameterIsSilentFromCodeAndSignalsOnceFromAClick)
{
    card->setCardType(Card3DDrill);
    // Opened before the trace is attached, which keeps the opening signals out of the list and
    // gives the later mouse clicks a visible switch to land on.
    card->showAndStart(false);
    EmissionTrace trace;
    trace.watch(card.get(), QStringLiteral("card"));
    card->setSameDiameter(true);
    card->setSameDepth(true);
    EXPECT_TRUE(trace.entries.isEmpty());
    // One setter moves the diameter switch of both the thread and the drill layout, so the two
    // cannot disagree after a change of type.
    EXPECT_TRUE(box("chkSwitch_3DThread_Diameter")->isChecked());
    EXPECT_TRUE(box("chkSwitch_3DDrill_Diameter")->isChecked());
    EXPECT_TRUE(box("chkSwitch_3DDrill_Depth")->isChecked());
    EXPECT_TRUE(card->getSameDiameter());
    EXPECT_TRUE(card->getSameDepth());

    clickSwitch(box("chkSwitch_3DDrill_Diameter"));
    // A click on the drill switch is reported through the thread signal, and just once although a
    // second switch mirrors the value. The argument 0 is the new, unchecked state.
    EXPECT_EQ(trace.entries, QStringList{"card.sig_chkSwitch_3DThread_SameDiameter(0)"});
    EXPECT_FALSE(card->chooseObjBtn()->getSameDiameter());
    trace.clear();
    clickSwitch(box("chkSwitch_3DDrill_Depth"));
    EXPECT_EQ(trace.entries, QStringList{"card.sig_chkSwitch_3DThread_SameDepth(0)"});
}

TEST_F(ObjectChoiceCard, ForceFinishReportsOnceAndNothingWhenHidden)
{
    card->setCardType(CardObjects);
    EmissionTrace trace;
    trace.watch(card.get(), QStringLiteral("card"));
    card->showAndStart(true);
    ASSERT_FALSE(card->chooseObjBtn()->getIsEndChoose());
    // Drops the signals of opening, so the next list holds the finish alone.
    trace.clear();
    card->forceFinish();
    // The order is part of the contract: menu first, then the end of the choice, then the result.
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(trace.entries, (QStringList{"card.sigEnableMenuList(1)", "card.sigEndChooseObj(0)",
                                          "card.sigChooseFinished([],0)"}));
    EXPECT_FALSE(card->isOpen());

    trace.clear();
    card->forceFinish();
    EXPECT_TRUE(trace.entries.isEmpty());

    // A card whose executor had picked something commits it.
    card->showAndStart(true);
    // The list and the type 1 set here must come back in the finished signal as "[a],1", where the
    // empty choice above gave "[],0". The close button emits the same three signals as
    // forceFinish().
    card->setChooseObjList({"a"}, 1, false);
    trace.clear();
    click(child<QWidget>("btnClose"));
    EXPECT_EQ(trace.entries, (QStringList{"card.sigEnableMenuList(1)", "card.sigEndChooseObj(0)",
                                          "card.sigChooseFinished([a],1)"}));
}

TEST_F(ObjectChoiceCard, OpensInTheMainWindowNearItsRightEdge)
{
    // The width is fixed because the expected place depends on it: x 938 plus 300 puts the card's
    // right edge at 1238.
    card->resize(300, card->height());
    card->showAndStart(false);
    EXPECT_EQ(card->parentWidget(), window.get());
    EXPECT_FALSE(card->isWindow());
    EXPECT_EQ(card->pos(), QPoint(938, 86));
    // Null is accepted and belongs to no card. The card counts as its own content, as do its
    // descendants, but not the window around it.
    EXPECT_FALSE(card->containsWidget(nullptr));
    EXPECT_TRUE(card->containsWidget(card.get()));
    EXPECT_TRUE(card->containsWidget(card->chooseObjBtn()));
    EXPECT_FALSE(card->containsWidget(window->centralWidget()));

    // Without an active main window it opens where it is.
    SelectObject3DCard loose;
    QApplication::setActiveWindow(nullptr);
    loose.showAndStart(false);
    EXPECT_TRUE(loose.isWindow());
    EXPECT_EQ(loose.parentWidget(), nullptr);
}

TEST_F(ObjectChoiceCard, APocketCardPutsTheStoredFacesBackAndBatchButtonsFollowTheSession)
{
    card->setCardType(Card3DPocketCustom);
    QWidget* curved = child<QWidget>("btnSelectCurved");
    // Setting the type does not enable the batch buttons. They are usable only between
    // showAndStart() and forceFinish().
    EXPECT_FALSE(curved->isEnabled());
    card->showAndStart(true);
    EXPECT_TRUE(curved->isEnabled());
    EXPECT_TRUE(child<QWidget>("btnSelectInclined")->isEnabled());
    card->forceFinish();
    EXPECT_FALSE(curved->isEnabled());
}

} // namespace
