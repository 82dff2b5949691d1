// The choose-objects button's sessions: the order of signals through a
// selection card and through a picking panel, what a final report writes,
// clearing, ending from inside and outside, and the context tests.

#include "tests/ui/objects/ChooseFixture.h"

#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "ui/objects/ChooseObj3DContourDlg.h"
#include "ui/objects/SelectObject3DCard.h"

#include <QLabel>

namespace {

using namespace choosefixture;

// Offers one operation of each sort: binding plain gives the outer button a selection card,
// binding contour gives it a picking panel.
class ChooseButtonSessions : public ChooseWindowTest
{
protected:
    void SetUp() override
    {
        ChooseWindowTest::SetUp();
        plain.setType(PathType::Pocket2D);
        contour.setType(PathType::Contour3D);
    }

    // Looks the popup up on each call instead of storing it, since the operation bound to the
    // outer button decides which popup there is. The result is null while the popup is a panel.
    SelectObject3DCard* card() const { return qobject_cast<SelectObject3DCard*>(outer->popup()); }

    Paths plain;
    Contour3DPath contour;
};

// Three objects take part: the outer button on the page, the card it opens, and the button inside
// the card that does the choosing, called the executor here. Signals of the executor climb through
// the card to the outer button, and the page listens to the outer button alone.
TEST_F(ChooseButtonSessions, ACardSessionSignalsInTheOrderThePageReliesOn)
{
    outer->setPathInfo(&plain);
    ASSERT_NE(card(), nullptr);
    ChooseObjBtnWgt* executor = card()->chooseObjBtn();
    EmissionTrace trace;
    trace.watch(outer, QStringLiteral("outer"));
    trace.watch(card(), QStringLiteral("card"));
    trace.watch(executor, QStringLiteral("exec"));
    // The page comes after the watches. Qt calls slots in the order they were connected, so each
    // signal of the outer button is logged before the page's reaction to it.
    RecordingPage page(outer, trace);

    click(part(outer, "btnChooseObj"));
    // The menu is disabled twice on the outer button: once by its own click and once passed up
    // from the executor. The menu signals come before the start signal, so the page learns of the
    // session with the menu already off.
    EXPECT_EQ(trace.entries, (QStringList{
                                 "outer.sigEnableMenuList(0)",
                                 "exec.sigEnableMenuList(0)",
                                 "card.sigEnableMenuList(0)",
                                 "outer.sigEnableMenuList(0)",
                                 "exec.sigStartChooseObj([],widget_ChooseObj,0)",
                                 "card.sigStartChooseObj([],widget_ChooseObj,0)",
                                 "outer.sigStartChooseObj([],widget_ChooseObj,0)",
                                 "page.start(widget_ChooseObj,0)",
                             }));
    EXPECT_TRUE(card()->isOpen());
    // The page must report to the executor, not to the outer button that was clicked.
    EXPECT_EQ(page.current, executor);

    trace.clear();
    // A live report changes the executor's text and count but sends no signal, which the empty
    // trace proves.
    page.live({"a", "b"}, 2);
    EXPECT_TRUE(trace.entries.isEmpty());
    EXPECT_EQ(shownText(executor), QStringLiteral("2 Objects"));
    // The outer button waits for the final result.
    EXPECT_EQ(outer->getObjCount(), 0);

    click(part(executor, "btnImgOkObj"));
    // Confirming runs in three stages: the menu is enabled, the session ends, and only then is the
    // result committed by the outer button. The explicit confirmation comes last, after the
    // commit, so a listener to it finds the result already in place.
    EXPECT_EQ(trace.entries, (QStringList{
                                 "exec.sigEnableMenuList(1)",
                                 "card.sigEnableMenuList(1)",
                                 "outer.sigEnableMenuList(1)",
                                 "exec.sigEndChooseObj(0)",
                                 "card.sigEndChooseObj(0)",
                                 "outer.sigEndChooseObj(0)",
                                 "page.end",
                                 "card.sigChooseFinished([a,b],2)",
                                 "outer.sigEnableMenuList(1)",
                                 "outer.sigChooseResultCommitted([a,b],2)",
                                 "page.operation([a,b],2)",
                                 "exec.sigSelectionExplicitlyConfirmed([a,b],2)",
                                 "card.sigSelectionExplicitlyConfirmed([a,b],2)",
                                 "outer.sigSelectionExplicitlyConfirmed([a,b],2)",
                             }));
    EXPECT_FALSE(card()->isOpen());
    EXPECT_TRUE(outer->getIsEndChoose());
    EXPECT_EQ(shownText(outer), QStringLiteral("2 Objects"));
}

// A panel holds two inner buttons used one after the other: first the model objects, then the
// contours made from them. Only the second phase commits a result and closes the panel.
TEST_F(ChooseButtonSessions, APanelSessionSignalsInTheOrderThePageReliesOn)
{
    outer->setPathInfo(&contour);
    auto* panel = qobject_cast<ChooseObj3DContourDlg*>(outer->popup());
    ASSERT_NE(panel, nullptr);
    auto* objects = panel->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
    auto* contours = panel->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseContourBtn"));
    EmissionTrace trace;
    trace.watch(outer, QStringLiteral("outer"));
    trace.watch(panel, QStringLiteral("panel"));
    trace.watch(objects, QStringLiteral("objects"));
    trace.watch(contours, QStringLiteral("contours"));
    RecordingPage page(outer, trace);

    click(part(outer, "btnChooseObj"));
    // Opening the panel reports mode -1 and no inner button starts by itself. With a card, the
    // executor starts at once with mode 0.
    EXPECT_EQ(trace.entries, (QStringList{
                                 "outer.sigEnableMenuList(0)",
                                 "outer.sigStartChooseObj([],wgtChooseObj,-1)",
                                 "page.start(wgtChooseObj,-1)",
                             }));
    ASSERT_TRUE(panel->isOpen());

    trace.clear();
    click(part(objects, "btnChooseObj"));
    page.live({"solid"}, 1);
    click(part(objects, "btnImgOkObj"));
    // Ending the object phase asks for contours to be generated instead of committing a result.
    // The outer button sends no sigEnableMenuList(1) here, so the page's menu stays off between
    // the phases.
    EXPECT_EQ(trace.entries, (QStringList{
                                 "objects.sigEnableMenuList(0)",
                                 "objects.sigStartChooseObj([],wgtChooseObjBtn,0)",
                                 "panel.sigStartChooseObj([],wgtChooseObjBtn,0)",
                                 "outer.sigStartChooseObj([],wgtChooseObjBtn,0)",
                                 "page.start(wgtChooseObjBtn,0)",
                                 "objects.sigEnableMenuList(1)",
                                 "objects.sigEndChooseObj(0)",
                                 "panel.sigEndChooseObj(0)",
                                 "outer.sigEndChooseObj(0)",
                                 "page.end",
                                 "panel.sigGenerateContour()",
                                 "outer.sigGenerateContour()",
                                 "page.generate",
                                 "objects.sigSelectionExplicitlyConfirmed([solid],1)",
                             }));
    // The chosen objects go into the operation's model list as soon as this phase is confirmed,
    // before any contour is picked.
    EXPECT_EQ(contour.getModelMeshList(), (std::vector<std::string>{"solid"}));

    // The contour phase starts after the event loop turns.
    trace.clear();
    // The start of the contour phase is queued, so the test has to run the event loop until the
    // page has the contour button as its current one.
    ASSERT_TRUE(testwait::pumpUntil("the contour phase", [&] { return page.current == contours; }));
    // The inner button signals mode 0, as it would anywhere, and the panel turns it into 2 on the
    // way out. The end signal is changed in the same way, from 0 to 1, which lets the page tell
    // the phases apart.
    EXPECT_EQ(trace.entries, (QStringList{
                                 "contours.sigEnableMenuList(0)",
                                 "contours.sigStartChooseObj([],wgtChooseContourBtn,0)",
                                 "panel.sigStartChooseObj([],wgtChooseContourBtn,2)",
                                 "outer.sigStartChooseObj([],wgtChooseContourBtn,2)",
                                 "page.start(wgtChooseContourBtn,2)",
                             }));

    trace.clear();
    // Live reports that reach the outer button go to the panel's phase.
    outer->setChooseObjList({"c2"}, 1, false);
    // The report was given to the outer button, so a count of 1 here shows that it was handed on
    // to the phase in progress.
    EXPECT_EQ(contours->getObjCount(), 1);
    page.live({"c2"}, 1);
    click(part(contours, "btnImgOkObj"));
    // This time the end leads to a commit. The panel asks to be closed after the commit and before
    // the explicit confirmation.
    EXPECT_EQ(trace.entries, (QStringList{
                                 "contours.sigEnableMenuList(1)",
                                 "contours.sigEndChooseObj(0)",
                                 "panel.sigEndChooseObj(1)",
                                 "outer.sigEndChooseObj(1)",
                                 "page.end",
                                 "panel.sigChooseFinished([c2],1)",
                                 "outer.sigEnableMenuList(1)",
                                 "outer.sigChooseResultCommitted([c2],1)",
                                 "page.operation([c2],1)",
                                 "panel.sigCloseChooseDlg()",
                                 "outer.sigCloseChooseDlg()",
                                 "contours.sigSelectionExplicitlyConfirmed([c2],1)",
                             }));
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(outer->getObjectIDList(), (std::vector<std::string>{"c2"}));
}

TEST_F(ChooseButtonSessions, AFinalReportWritesANonContourOperation)
{
    struct Case
    {
        std::vector<std::string> ids;
        int count;
        QString shown;
        // The ids expected in the operation, kept apart from the shown text because the two can
        // differ.
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {{"a"}, 1, QStringLiteral("1 Object"), {"a"}},
        {{"a", "b"}, 5, QStringLiteral("5 Objects"), {"a", "b"}},
        // A count of 0 empties the button but is written as it came.
        {{"a"}, 0, QStringLiteral("Select"), {"a"}},
        {{}, 3, QStringLiteral("Select"), {}},
    };
    outer->setPathInfo(&plain);
    for (const Case& c : cases) {
        // The last argument marks the report as final. The ids and the count are stored as given
        // and are not matched against each other: two ids with a count of 5 show 5 Objects, and no
        // ids with a count of 3 show Select although 3 is stored.
        outer->setChooseObjList(c.ids, c.count, true);
        EXPECT_EQ(shownText(outer), c.shown);
        EXPECT_EQ(plain.getSelectedMeshesUuid(), c.written);
        EXPECT_EQ(plain.getSelectObjCount(), c.count);
        // The delete button is visible exactly when the button shows a choice.
        EXPECT_EQ(part(outer, "btnImgDelObj")->isVisible(), c.shown != QStringLiteral("Select"));
    }
    // A contour operation is left to its panel.
    contour.setSelectedMeshesUuid({"kept"});
    contour.setSelectObjCount(1);
    outer->setPathInfo(&contour);
    // The button takes over the new text, but the ids in the contour operation stay as they were.
    outer->setChooseObjList({"x"}, 1, true);
    EXPECT_EQ(contour.getSelectedMeshesUuid(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(shownText(outer), QStringLiteral("1 Object"));
    // An inner button never writes.
    ChooseObjBtnWgt inner;
    // This flag makes the button an inner one, which leaves writing to the outer button even
    // though an operation is bound to it.
    inner.setIsInDlg(true);
    inner.setPathInfo(&plain);
    inner.setChooseObjList({"z"}, 1, true);
    // The last case above left the list empty, so a written z would show up here.
    EXPECT_EQ(plain.getSelectedMeshesUuid(), std::vector<std::string>{});
}

TEST_F(ChooseButtonSessions, LiveReportsGoToAnOpenCardAndAreStoredWhenItIsClosed)
{
    outer->setPathInfo(&plain);
    // A committed value is put in place first, so the test can tell whether a live report
    // overwrites it.
    outer->setChooseObjList({"old"}, 1, true);
    click(part(outer, "btnChooseObj"));
    ASSERT_TRUE(card()->isOpen());
    // While the card is open the report is passed to its executor, and the outer button keeps old
    // with a count of 1.
    outer->setChooseObjList({"a", "b"}, 2, false);
    EXPECT_EQ(card()->chooseObjBtn()->getObjCount(), 2);
    EXPECT_EQ(outer->getObjectIDList(), (std::vector<std::string>{"old"}));
    EXPECT_EQ(outer->getObjCount(), 1);

    card()->hide();
    // The same report again, now with the card closed: there is nobody to pass it to, so the outer
    // button stores it itself.
    outer->setChooseObjList({"a", "b"}, 2, false);
    EXPECT_EQ(outer->getObjectIDList(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(shownText(outer), QStringLiteral("2 Objects"));
}

TEST_F(ChooseButtonSessions, ASecondClickStartsAnew)
{
    ChooseObjBtnWgt inner;
    inner.setIsInDlg(true);
    inner.show();
    EmissionTrace trace;
    trace.watch(&inner, QStringLiteral("inner"));
    click(part(&inner, "btnChooseObj"));
    // A click during a session does not switch the button off. It begins a new session, so the
    // button stays checked and a second start signal is sent.
    click(part(&inner, "btnChooseObj"));
    EXPECT_TRUE(part(&inner, "btnChooseObj")->isChecked());
    EXPECT_FALSE(inner.getIsEndChoose());
    EXPECT_EQ(trace.entries.filter(QStringLiteral("sigStartChooseObj")).size(), 2);

    // An outer button binds, fills and shows its card again.
    outer->setPathInfo(&plain);
    click(part(outer, "btnChooseObj"));
    // Gives the executor a choice that the next click on the outer button must throw away, from a
    // count of 1 back to 0.
    card()->chooseObjBtn()->setChooseObjList({"a"}, 1, false);
    click(part(outer, "btnChooseObj"));
    EXPECT_TRUE(part(outer, "btnChooseObj")->isChecked());
    EXPECT_TRUE(card()->isOpen());
    EXPECT_EQ(card()->chooseObjBtn()->getObjCount(), 0);
}

TEST_F(ChooseButtonSessions, ClearingAContourOperationEmptiesItsFiveFields)
{
    // All five fields are filled first, so each one can be seen to change.
    contour.setSelectedMeshesUuid({"c1"});
    contour.setSelectObjCount(1);
    contour.setContourMeshList({"c1", "c2"});
    contour.setModelMeshList({"m"});
    contour.setModelObjCount(1);
    outer->setPathInfo(&contour);
    // Gives the button a choice to show, as its delete button is visible only then. For a contour
    // operation this final report writes nothing into the operation.
    outer->setChooseObjList({"c1"}, 1, true);
    EmissionTrace trace;
    trace.watch(outer, QStringLiteral("outer"));
    click(part(outer, "btnImgDelObj"));
    // sigClearContour is the extra signal for a contour operation; it comes after the general
    // clear signal.
    EXPECT_EQ(trace.entries,
              (QStringList{"outer.sigEnableMenuList(1)", "outer.sigClearChooseObjs()",
                           "outer.sigClearContour()"}));
    EXPECT_TRUE(contour.getSelectedMeshesUuid().empty());
    EXPECT_EQ(contour.getSelectObjCount(), 0);
    EXPECT_TRUE(contour.getContourMeshList().empty());
    EXPECT_TRUE(contour.getModelMeshList().empty());
    EXPECT_EQ(contour.getModelObjCount(), 0);
    EXPECT_EQ(shownText(outer), QStringLiteral("Select"));
}

TEST_F(ChooseButtonSessions, CommitSelectionFinishRules)
{
    // Ended: nothing.
    outer->setPathInfo(&plain);
    plain.setSelectedMeshesUuid({"kept"});
    plain.setSelectObjCount(1);
    EmissionTrace trace;
    trace.watch(outer, QStringLiteral("outer"));
    // No session has been started, so the call must return without a signal and leave the
    // operation's count at 1.
    outer->commitSelectionFinish();
    EXPECT_TRUE(trace.entries.isEmpty());
    EXPECT_EQ(plain.getSelectObjCount(), 1);

    // An outer button choosing with nothing chosen clears its operation.
    outer->startChooseObj(0);
    // Drops the signals of the start, so the trace holds only what the finish sends. The same is
    // done before each finish below.
    trace.clear();
    // The operation still holds kept, but this session has chosen nothing. Finishing therefore
    // counts as choosing nothing, and the stored ids are cleared.
    outer->commitSelectionFinish();
    EXPECT_TRUE(trace.entries.contains(QStringLiteral("outer.sigClearChooseObjs()")));
    EXPECT_TRUE(plain.getSelectedMeshesUuid().empty());
    EXPECT_TRUE(outer->getIsEndChoose());

    // With something chosen: the confirm without the explicit signal.
    outer->startChooseObj(0);
    outer->setChooseObjList({"a"}, 1, false);
    trace.clear();
    outer->commitSelectionFinish();
    // A button that finishes by itself stops after the end signal: the trace has neither a commit
    // nor an explicit confirmation.
    EXPECT_EQ(trace.entries,
              (QStringList{"outer.sigEnableMenuList(1)", "outer.sigEndChooseObj(0)"}));

    // An inner button with nothing chosen ends empty.
    ChooseObjBtnWgt inner;
    inner.setIsInDlg(true);
    trace.watch(&inner, QStringLiteral("inner"));
    inner.startChooseObj(1);
    trace.clear();
    inner.commitSelectionFinish();
    // Unlike the outer button, the inner one sends no clear signal, only the two that end its
    // session.
    EXPECT_EQ(trace.entries,
              (QStringList{"inner.sigEnableMenuList(1)", "inner.sigEndChooseObj(0)"}));
    EXPECT_TRUE(inner.getIsEndChoose());
}

TEST_F(ChooseButtonSessions, ForceFinishSelectionRules)
{
    // Ended with nothing open: nothing.
    outer->setPathInfo(&plain);
    EmissionTrace trace;
    trace.watch(outer, QStringLiteral("outer"));
    // With no session running and no popup open there is nothing to finish, so the call must stay
    // silent.
    outer->forceFinishSelection();
    EXPECT_TRUE(trace.entries.isEmpty());

    // The executor of an open card finishes the card and nothing else.
    click(part(outer, "btnChooseObj"));
    ChooseObjBtnWgt* executor = card()->chooseObjBtn();
    trace.watch(card(), QStringLiteral("card"));
    trace.watch(executor, QStringLiteral("exec"));
    executor->setChooseObjList({"a"}, 1, false);
    trace.clear();
    executor->forceFinishSelection();
    // The order is that of a confirmed card without the sigSelectionExplicitlyConfirmed entries: a
    // forced finish commits the result but does not claim that the user confirmed it.
    EXPECT_EQ(trace.entries, (QStringList{
                                 "exec.sigEnableMenuList(1)",
                                 "card.sigEnableMenuList(1)",
                                 "outer.sigEnableMenuList(1)",
                                 "exec.sigEndChooseObj(0)",
                                 "card.sigEndChooseObj(0)",
                                 "outer.sigEndChooseObj(0)",
                                 "card.sigChooseFinished([a],1)",
                                 "outer.sigEnableMenuList(1)",
                                 "outer.sigChooseResultCommitted([a],1)",
                             }));
    EXPECT_FALSE(card()->isOpen());
    EXPECT_EQ(plain.getSelectedMeshesUuid(), (std::vector<std::string>{"a"}));

    // An open card finished through its outer button: an empty choice is
    // committed empty.
    click(part(outer, "btnChooseObj"));
    // The executor found earlier is used again, because reopening shows the same card and does not
    // build a new one.
    executor->setChooseObjList({}, 0, false);
    trace.clear();
    // Finishing through the outer button also closes the card. The empty choice is a real result
    // and replaces the stored a.
    outer->forceFinishSelection();
    EXPECT_FALSE(card()->isOpen());
    EXPECT_TRUE(trace.entries.contains(QStringLiteral("outer.sigChooseResultCommitted([],0)")));
    EXPECT_TRUE(plain.getSelectedMeshesUuid().empty());
}

TEST_F(ChooseButtonSessions, SameGroupModesOfTheCardTypes)
{
    ChooseObjBtnWgt button;
    button.setIsInDlg(true);
    for (int type = 0; type <= 14; ++type) {
        button.setChooseType(CurrentCard(type));
        // The expected mode is 2 for type 12, 1 for types 13 and 14, and 0 for the other twelve;
        // supportsSameGroupPick must be true exactly where the mode is not 0.
        const int expected = type == 12 ? 2 : (type == 13 || type == 14) ? 1 : 0;
        EXPECT_EQ(static_cast<int>(button.getSameGroupPickMode()), expected) << type;
        EXPECT_EQ(button.supportsSameGroupPick(), expected != 0) << type;
    }
    button.setChooseType(Card2DDrill);
    EXPECT_FALSE(button.isAutoSelectSameGroupEnabled());
    // Automatic selection needs both a card type that allows it and this flag. The type alone was
    // not enough just above.
    button.setSameDiameter(true);
    EXPECT_TRUE(button.isAutoSelectSameGroupEnabled());
    // The flag is still set, but this card type turns automatic selection off.
    button.setChooseType(CardObjects);
    EXPECT_FALSE(button.isAutoSelectSameGroupEnabled());
}

TEST_F(ChooseButtonSessions, ClickContext)
{
    // A click that hit no widget counts as outside.
    EXPECT_FALSE(outer->isClickInsideChooseContext(nullptr));
    EXPECT_TRUE(outer->isClickInsideChooseContext(part(outer, "btnChooseObj")));
    auto* context = new QLabel(QStringLiteral("context"), window->centralWidget());
    auto* inside = new QLabel(QStringLiteral("inside"), context);
    // A registered context counts only while it is visible: hidden, its child is outside and no
    // dialog is open; shown, both answers change.
    outer->setExternalChooseContextWidget(context);
    context->hide();
    EXPECT_FALSE(outer->isClickInsideChooseContext(inside));
    EXPECT_FALSE(outer->isDialogOpen());
    context->show();
    EXPECT_TRUE(outer->isClickInsideChooseContext(inside));
    EXPECT_TRUE(outer->isDialogOpen());
    // A destroyed context counts no more.
    delete context;
    // The button must notice that the context is gone; a plain pointer kept here would now dangle.
    EXPECT_FALSE(outer->isDialogOpen());

    // The open card counts; so does the executor's ancestor card.
    outer->setPathInfo(&plain);
    click(part(outer, "btnChooseObj"));
    ChooseObjBtnWgt* executor = card()->chooseObjBtn();
    // The executor lives in the card, so a click on it counts as inside for the outer button while
    // the card is open.
    EXPECT_TRUE(outer->isClickInsideChooseContext(part(executor, "btnChooseObj")));
    EXPECT_TRUE(outer->isSelectObjectCardOpen());
    EXPECT_TRUE(executor->isInsideOpenChoosePopup());
    EXPECT_TRUE(executor->isSelectObjectCardOpen());
    // Asked from within, the executor has to look up through its parents to find the card that
    // holds it.
    EXPECT_TRUE(executor->isClickInsideChooseContext(card()));
}

TEST_F(ChooseButtonSessions, DefaultTextShowsAtOnce)
{
    outer->setDefaultText(QStringLiteral("Pick faces"));
    EXPECT_EQ(shownText(outer), QStringLiteral("Pick faces"));
    outer->setChooseObjList({"a"}, 1, true);
    // The default text is shown only while nothing is chosen, so the new text must not replace 1
    // Object.
    outer->setDefaultText(QStringLiteral("Other"));
    EXPECT_EQ(shownText(outer), QStringLiteral("1 Object"));
}

// The popup goes with its button: a card left open by a button that is
// destroyed, whose operation is deleted next, is never told anything again
// (run under the address sanitizer, this catches a write to the freed
// operation).
TEST_F(ChooseButtonSessions, AButtonTakesItsPopupAlong)
{
    // The operation is allocated separately, so it can be destroyed at a chosen moment: after the
    // button, but while the popup still exists.
    auto operation = std::make_unique<Paths>();
    operation->setType(PathType::Pocket2D);
    outer->setPathInfo(operation.get());
    click(part(outer, "btnChooseObj"));
    // A QPointer becomes null when its object is destroyed, which lets the test ask later whether
    // the popup is gone.
    QPointer<SelectObjectPopupBase> popup = outer->popup();
    ASSERT_TRUE(popup && popup->isOpen());
    // The card now lives in the main window, not in the button's card.
    EXPECT_EQ(popup->parentWidget(), window.get());

    delete outer;
    // Cleared so that nothing after this uses the deleted button through the fixture's pointer.
    outer = nullptr;
    // The popup is hidden at once but still exists here, as its deletion is deferred. The
    // operation is freed inside this gap, where a late write by the popup would do harm.
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isVisible());
    operation.reset();
    ASSERT_TRUE(testwait::pumpUntil("the popup is gone", [&] {
        // Running the event loop by hand does not by itself carry out deferred deletions, so they
        // are sent explicitly. Without this the wait could run out with the popup still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return popup.isNull();
    }));

    // A contour panel with a pending contour start goes the same way.
    auto* second = new ChooseObjBtnWgt(window->centralWidget());
    Contour3DPath doomed;
    doomed.setType(PathType::Contour3D);
    second->setPathInfo(&doomed);
    QPointer<SelectObjectPopupBase> panel = second->popup();
    delete second;
    // The wait also makes sure the panel is gone before doomed, a local object, leaves its scope.
    ASSERT_TRUE(testwait::pumpUntil("the panel is gone", [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel.isNull();
    }));
}

} // namespace
