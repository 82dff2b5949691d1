// The frame every scheme item card follows, over a small card kind with one
// tool slot and a scripted recommender: the header row's rename, check and
// arrow, both collapse forms and the fixed height, and the exchange of the
// common record fields with the refresh that keeps a saved tool.

#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include "project/ProjectManager.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// ProbeCard opens the protected steps of SchemeItemCardBase to the tests and overrides
// requestRecommendation, so a test sets `answer`, triggers something and reads `requests` and the
// current tool. Loading a record runs as beginLoading, an optional hook, then finishLoading, and
// the recommendation follows at the end of it. The header is driven like a user would drive it:
// its widgets are looked up by object name and receive simulated clicks and keys, while signal
// spies count what the card and header report. Message boxes are caught by a ModalScript that must
// exist before the action that opens them.
Tool cutter(const QString& id, const QString& name)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    return tool;
}

ToolRecommendationResponse recommending(const Tool& tool)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {RecommendedToolResult{tool, {tool}, QString(), QString()}};
    return response;
}

// A card kind with one tool slot whose recommender answers what the test
// scripted and counts the requests.
class ProbeCard : public SchemeItemCardBase
{
public:
    using SchemeItemCardBase::CollapseForm;

    // The label is added after the tool slot, so the height is measured last; measured earlier it
    // would leave out the label. The collapse form is set here, before a test can fold the card.
    explicit ProbeCard(const std::vector<std::string>& ids = {}, int count = 0,
                       CollapseForm form = CollapseForm::Simple)
        : SchemeItemCardBase(QStringLiteral("2D Probe-1"), count, ids, nullptr, nullptr)
    {
        setCollapseForm(form);
        addSingleToolSlot();
        extra = new QLabel(QStringLiteral("field"), body());
        bodyLayout()->addWidget(extra);
        updateTotalHeight();
    }

    // The loose apply: `duringApply` runs while the record's fields go in.
    void apply(const std::vector<std::string>& ids, int count, const QList<Tool>& tools,
               const Tool& tool, const std::function<void()>& duringApply = {})
    {
        beginLoading(ids, count, tools);
        // An empty std::function tests false, so callers without a hook skip this step; calling an
        // empty one would throw.
        if (duringApply)
            duringApply();
        finishLoading(tool);
    }
    // The record form: the kind's tool, else the first of the list.
    void applyRecord(const std::vector<std::string>& ids, int count, const QList<Tool>& tools,
                     const Tool& kindTool)
    {
        // savedToolOf settles which tool counts as saved before loading starts. A kind tool "x"
        // without a name, next to a list holding "s1", yields "s1".
        apply(ids, count, tools, savedToolOf(kindTool, tools));
    }
    QList<Tool> recordTools() const { return persistedSlotTools(); }
    void changeInput() { recommendationInputChanged(); }
    // Only the minimum height of the label is raised, and the card is not asked to measure. That
    // lets a test change what the body needs while the card is folded.
    void growBody(int by) { extra->setMinimumHeight(extra->minimumHeight() + by); }
    void measure() { updateTotalHeight(); }

    // The default is a named tool, so a card that is never given another answer gets a successful
    // recommendation of "r1".
    ToolRecommendationResponse answer = recommending(cutter("r1", "Flat 3"));
    int requests = 0;

protected:
    ToolRecommendationResponse requestRecommendation() override
    {
        // Each call counts, whatever the answer is, so the tests can tell a refresh that kept the
        // saved tool from one that never ran.
        ++requests;
        return answer;
    }

private:
    QLabel* extra = nullptr;
};

template <typename T> T* child(QWidget* parent, const char* name)
{
    auto* found = parent->findChild<T*>(QLatin1String(name));
    // ASSERT_NE returns without a value and would not compile in a function that returns a
    // pointer, so a missing child is reported by name here and the pointer is passed on.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(SchemeItemCardFrame, RenameOffersTheTextAfterTheFirstBracketAndAnEmptyEditRestores)
{
    // The cut is made at the first closing bracket: "[Pocket]Inner]1" offers "Inner]1", keeping
    // the second bracket. Without a bracket the whole title is offered, and for "]" nothing
    // remains after it.
    struct Case
    {
        const char* title;
        const char* offered;
    };
    for (const Case& c : {Case{"[Pocket]Inner]1", "Inner]1"}, Case{"2D Contour-3", "2D Contour-3"},
                          Case{"]", ""}}) {
        ProbeCard card;
        card.header()->setTitle(QLatin1String(c.title));
        card.setEditEnabled(true);
        card.show();
        QSignalSpy renamed(card.header(), &PathControlHeaderWgt::sigRenameFinished);
        auto* edit = child<QLineEdit>(card.header(), "lineEdt_knifeWorkTitle");
        QTest::mouseClick(child<QPushButton>(card.header(), "btnImgRenamePath"), Qt::LeftButton);
        EXPECT_EQ(edit->text(), QLatin1String(c.offered)) << c.title;
        EXPECT_FALSE(edit->isReadOnly());

        // Confirming an empty edit brings the whole title back, unreported.
        edit->selectAll();
        // In the "]" case the edit is already empty, so the key has nothing to remove and Return
        // confirms the same empty text as in the other cases.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);
        // The title returns with its bracketed part, which the edit never showed, so it cannot
        // have been rebuilt from the offered text.
        EXPECT_EQ(card.header()->getTitle(), QLatin1String(c.title));
        EXPECT_TRUE(renamed.isEmpty()) << c.title;
        EXPECT_TRUE(edit->isReadOnly());
    }
}

TEST(SchemeItemCardFrame, ARenameChangesOnlyTheHeaderAndTypingAloneDoesNothing)
{
    ProbeCard card;
    card.setEditEnabled(true);
    card.show();
    QSignalSpy renamed(card.header(), &PathControlHeaderWgt::sigRenameFinished);
    auto* edit = child<QLineEdit>(card.header(), "lineEdt_knifeWorkTitle");

    // Without the rename button the title neither takes keys nor the mouse.
    EXPECT_TRUE(edit->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Simulated keys go straight to the widget, without needing focus, so it is the edit itself
    // that has to refuse them.
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(card.header()->getTitle(), "2D Probe-1");
    EXPECT_TRUE(renamed.isEmpty());

    QTest::mouseClick(child<QPushButton>(card.header(), "btnImgRenamePath"), Qt::LeftButton);
    EXPECT_FALSE(edit->testAttribute(Qt::WA_TransparentForMouseEvents));
    edit->selectAll();
    QTest::keyClicks(edit, "Slot");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(renamed.size(), 1);
    // The signal carries the new text, so a listener does not have to read the header again.
    EXPECT_EQ(renamed[0][0].toString(), "Slot");
    EXPECT_EQ(card.header()->getTitle(), "Slot");
    // The header title and the item name are separate values: the rename reaches the first, while
    // the second keeps the text given at construction.
    EXPECT_EQ(card.itemTitle(), "2D Probe-1") << "the item name stays";
    EXPECT_TRUE(edit->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(SchemeItemCardFrame, HeaderButtonsShowTogetherAndTheVisibilitySetterIsSilent)
{
    ProbeCard card;
    card.show();
    PathControlHeaderWgt* header = card.header();
    // isHidden tells whether the button itself was hidden, independent of its parents. Before
    // setEditEnabled is called only the delete button shows; afterwards all three follow the flag
    // together.
    EXPECT_TRUE(child<QPushButton>(header, "btnImgRenamePath")->isHidden());
    EXPECT_TRUE(child<QPushButton>(header, "btnImgShowDetail")->isHidden());
    EXPECT_FALSE(child<QPushButton>(header, "btnImgDelPath")->isHidden());
    card.setEditEnabled(false);
    EXPECT_TRUE(child<QPushButton>(header, "btnImgDelPath")->isHidden());
    card.setEditEnabled(true);
    for (const char* name : {"btnImgRenamePath", "btnImgShowDetail", "btnImgDelPath"})
        EXPECT_FALSE(child<QPushButton>(header, name)->isHidden()) << name;

    QSignalSpy visibility(header, &PathControlHeaderWgt::sigVisibilityChanged);
    auto* check = child<QCheckBox>(header, "chkIsShowKnife");
    EXPECT_TRUE(header->isVisibilityChecked());
    card.sltChangDisplayState(false);
    // Setting the check in code must not emit, or a page that reacts to the signal by setting the
    // check would be called back by its own change. It also leaves the box checked, so the click
    // below turns it off and reports false.
    header->setVisibilityChecked(true);
    EXPECT_TRUE(visibility.isEmpty());
    // The 3D kinds show the check; a click reports it.
    check->show();
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_EQ(visibility.size(), 1);
    EXPECT_FALSE(visibility[0][0].toBool());

    QSignalSpy detail(header, &PathControlHeaderWgt::sigShowDetailClicked);
    QTest::mouseClick(child<QPushButton>(header, "btnImgShowDetail"), Qt::LeftButton);
    EXPECT_EQ(detail.size(), 1);
}

TEST(SchemeItemCardFrame, TheArrowFoldsHeaderAndCardToTheHeaderHeightWithOneSignal)
{
    ProbeCard card;
    card.show();
    const int expanded = card.height();
    // The card must be taller than its header to begin with, otherwise folding to 38 would prove
    // nothing.
    EXPECT_GT(expanded, 38);
    QSignalSpy toggled(card.header(), &PathControlHeaderWgt::sigCollapsedToggled);
    QSignalSpy heights(&card, &SchemeItemCardBase::sigHeightChanged);

    QTest::mouseClick(child<QCheckBox>(card.header(), "checkBox_Arrow"), Qt::LeftButton);
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_TRUE(toggled[0][0].toBool());
    // The state is mirrored as a dynamic property on the header and on the card, and both have to
    // follow the arrow.
    EXPECT_TRUE(card.header()->property("collapsed").toBool());
    EXPECT_TRUE(card.property("collapsed").toBool());
    EXPECT_TRUE(card.isCollapsed());
    EXPECT_EQ(card.height(), 38);
    ASSERT_FALSE(heights.isEmpty());
    EXPECT_EQ(heights.last()[0].toSize().height(), 38);
    EXPECT_TRUE(child<QWidget>(&card, "widget")->isHidden());

    // Folding from code takes the same path as the click: it emits too, bringing the count to two,
    // and restores the height measured before.
    card.header()->setCollapsed(false);
    EXPECT_EQ(toggled.size(), 2);
    EXPECT_FALSE(card.property("collapsed").toBool());
    EXPECT_EQ(card.height(), expanded);
}

TEST(SchemeItemCardFrame, ARememberingCardExpandsToItsRememberedHeightUnmeasured)
{
    ProbeCard card({}, 0, ProbeCard::CollapseForm::Remembering);
    card.show();
    const int expanded = card.height();
    card.header()->setCollapsed(true);
    EXPECT_EQ(card.height(), 38);

    // The body asks for more while folded; unfolding does not measure again.
    card.growBody(40);
    QSignalSpy heights(&card, &SchemeItemCardBase::sigHeightChanged);
    card.header()->setCollapsed(false);
    EXPECT_EQ(card.height(), expanded);
    // Exactly one signal, already carrying the final size, shows that no second measurement
    // follows in the same call.
    ASSERT_EQ(heights.size(), 1);
    EXPECT_EQ(heights[0][0].toSize(), QSize(card.width(), expanded));

    // Never taller than its header: measured later, from the event loop.
    ProbeCard folded({}, 0, ProbeCard::CollapseForm::Remembering);
    folded.header()->setCollapsed(true);
    folded.header()->setCollapsed(false);
    // The measurement waits in the event loop, so an immediate check would come too early; events
    // are pumped until the card has grown past its header.
    EXPECT_TRUE(testwait::pumpUntil("the deferred measure", [&] { return folded.height() > 38; }));
}

TEST(SchemeItemCardFrame, RecordsKeepOnlyNamedToolsAndTheSavedChoiceSurvivesTheRefresh)
{
    ProbeCard card;
    const Tool saved = cutter("s1", "Saved 4");

    // No named kind tool: the first of the list is the user's choice.
    card.applyRecord({"m1"}, 1, {saved}, cutter("x", QString()));
    EXPECT_EQ(card.currentTool().getId(), "s1");
    ASSERT_EQ(card.recordTools().size(), 1);
    EXPECT_EQ(card.recordTools()[0].getToolName(), "Saved 4");
    EXPECT_EQ(card.requests, 1);

    // A slot tool without a name is not saved, and a recommendation of
    // only a blank tool says that nothing fits.
    ModalScript boxes;
    card.applyRecord({"m1"}, 1, {}, cutter("x", QString()));
    // The status is still Success; only the missing name makes this tool unusable. A card that
    // trusted the status alone would put a blank tool into the slot and show no message.
    card.answer = recommending(cutter("r2", QString()));
    card.changeInput();
    EXPECT_TRUE(card.recordTools().isEmpty());
    // One box in total also means that the preceding load, which still received "r1", opened none.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("Tool recommendation failed.")))
        << boxes.boxes[0].text.toStdString();
}

TEST(SchemeItemCardFrame, IdsWithCountZeroLeaveTheButtonEmpty)
{
    // The ids and the count must both say something: ids with count 0 show nothing, a count of 3
    // without ids shows nothing, and two ids with count 2 show 2.
    struct Case
    {
        std::vector<std::string> ids;
        int count;
        int shown;
    };
    for (const Case& c : {Case{{"m1", "m2"}, 0, 0}, Case{{}, 3, 0}, Case{{"m1", "m2"}, 2, 2}}) {
        // The card starts with one object, so a shown count of 0 proves that the old choice was
        // cleared and not merely never set.
        ProbeCard card({"old"}, 1);
        card.apply(c.ids, c.count, {}, Tool());
        EXPECT_EQ(card.chooser()->getObjCount(), c.shown) << c.count;
        if (c.shown == 0) {
            EXPECT_TRUE(card.chooser()->getObjectIDList().empty());
        }
    }
}

TEST(SchemeItemCardFrame, MarkingToolsDirtyWhileLoadingOnlyFlags)
{
    ProbeCard card;
    // The hook runs between beginLoading and finishLoading, the only time at which the flag can be
    // seen set without a request having been made.
    card.apply({"m1"}, 1, {}, Tool(), [&] {
        card.markToolsDirty();
        EXPECT_TRUE(card.areToolsDirty());
        EXPECT_EQ(card.requests, 0);
    });
    EXPECT_EQ(card.requests, 1) << "the apply recommends once at its end";
    EXPECT_FALSE(card.areToolsDirty());
    EXPECT_EQ(card.currentTool().getId(), "r1");

    // Outside a load the page's request recommends at once and keeps the
    // saved tool selected.
    card.apply({"m1"}, 1, {}, cutter("s1", "Saved 4"));
    card.answer = recommending(cutter("r3", "Flat 6"));
    ModalScript boxes;
    card.markToolsDirty();
    // One request came from each of the two loads and the third from markToolsDirty, which outside
    // a load does not wait.
    EXPECT_EQ(card.requests, 3);
    // The new answer "r3" is a valid tool and is still not selected, because the saved "s1" has
    // precedence in a refresh.
    EXPECT_EQ(card.currentTool().getId(), "s1");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(SchemeItemCardFrame, RecommendNeedsAnObjectAndDeletingClearsTheCurrentOperation)
{
    ModalScript boxes;
    ProbeCard empty;
    empty.show();
    const int before = empty.requests;
    QTest::mouseClick(empty.recommendButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].text, "Please select objects");
    // The count is compared with the value from before the click, so the check holds whatever
    // construction may have requested.
    EXPECT_EQ(empty.requests, before);

    ProbeCard chosen({"m1"}, 1);
    chosen.answer = ToolRecommendationResponse();
    chosen.answer.status = ToolRecommendationStatus::NoMatchingTool;
    chosen.show();
    QTest::mouseClick(chosen.recommendButton(), Qt::LeftButton);
    // The script has been collecting since the first card, so this is the second box in total and
    // back() is the one from this click.
    EXPECT_EQ(boxes.boxes.size(), 2u) << "a failed fresh request is shown at once";
    EXPECT_EQ(boxes.boxes.back().title, "Tool Recommendation");
    // Either an empty id or an empty name marks the slot as holding no tool, so the failed request
    // left nothing selected.
    EXPECT_TRUE(chosen.currentTool().getId().isEmpty() ||
                chosen.currentTool().getToolName().isEmpty());

    QSignalSpy deleted(&chosen, &SchemeItemCardBase::sigDeleteWdg);
    QTest::mouseClick(child<QPushButton>(chosen.header(), "btnImgDelPath"), Qt::LeftButton);
    // The click only reports the wish to delete. The card lives on the stack here and stays usable
    // after the signal.
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), nullptr);
}

namespace {

// A kind that answers the clearing of its choice itself.
class ClearingCard : public ProbeCard
{
public:
    int clears = 0;

protected:
    // The base version is not called, and this is what keeps the clear signal from reaching the
    // page.
    void choiceCleared() override { ++clears; }
};

} // namespace

TEST(SchemeItemCardFrame, TheChooseButtonsReportsReachThePageOnceUnlessTheKindAnswers)
{
    ProbeCard card({"m1"}, 1);
    ChooseObjBtnWgt* button = card.chooser();
    // The accessor and the lookup by object name must give the same widget, otherwise the reports
    // below would be sent from the wrong one.
    ASSERT_EQ(button, card.findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")));
    // The ids' type is no meta type a spy could keep.
    int started = 0;
    std::vector<std::string> startedIds;
    int startedType = -1;
    QObject::connect(&card, &SchemeItemCardBase::sigStartChooseObj,
                     [&](std::vector<std::string> ids, QWidget*, int type) {
                         ++started;
                         startedIds = ids;
                         startedType = type;
                     });
    QSignalSpy ended(&card, &SchemeItemCardBase::sigEndChooseObj);
    QSignalSpy cleared(&card, &SchemeItemCardBase::sigClearChooseObj);
    QSignalSpy generate(&card, &SchemeItemCardBase::sigGenerateContour);
    QSignalSpy clearContour(&card, &SchemeItemCardBase::sigClearContour);
    QSignalSpy closeDialog(&card, &SchemeItemCardBase::sigCloseChooseDlg);
    struct Report
    {
        const char* what;
        std::function<void()> send;
        std::function<int()> page; // empty: the page hears nothing of it
    };
    // The spy is captured by reference and read at each call, giving the current count. The spies
    // are declared before `reports`, so they outlive the functions that read them.
    const auto count = [](const QSignalSpy& spy) { return [&spy] { return int(spy.size()); }; };
    const std::vector<Report> reports = {
        {"start", [button] { emit button->sigStartChooseObj({"m2"}, button, 3); },
         [&started] { return started; }},
        {"end", [button] { emit button->sigEndChooseObj(true); }, count(ended)},
        {"clear", [button] { emit button->sigClearChooseObjs(); }, count(cleared)},
        {"generate", [button] { emit button->sigGenerateContour(); }, count(generate)},
        {"clear contour", [button] { emit button->sigClearContour(); }, count(clearContour)},
        {"close", [button] { emit button->sigCloseChooseDlg(); }, count(closeDialog)},
        {"commit", [button] { emit button->sigChooseResultCommitted({"m2"}, 1); }, nullptr},
        {"confirm", [button] { emit button->sigSelectionExplicitlyConfirmed({"m2"}, 1); }, nullptr},
    };
    // The sum over all page signals reveals a report that arrives under a wrong signal as well as
    // one that arrives twice.
    const auto heard = [&] {
        return started + ended.size() + cleared.size() + generate.size() + clearContour.size() +
               closeDialog.size();
    };
    for (const Report& report : reports) {
        const int before = heard();
        const int beforeOwn = report.page ? report.page() : 0;
        report.send();
        // For "end" the sum goes from 1 to 2 and its own count from 0 to 1. For "commit" and
        // "confirm" the sum has to stay at 6.
        EXPECT_EQ(heard() - before, report.page ? 1 : 0) << report.what;
        if (report.page) {
            EXPECT_EQ(report.page() - beforeOwn, 1) << report.what;
        }
    }
    // The arguments must arrive unchanged, not just the signal: the ids and the type 3 sent by the
    // "start" report are compared here.
    EXPECT_EQ(startedIds, std::vector<std::string>{"m2"});
    EXPECT_EQ(startedType, 3);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(ended[0][0].toBool());

    ClearingCard answering;
    QSignalSpy answeredClear(&answering, &SchemeItemCardBase::sigClearChooseObj);
    emit answering.chooser()->sigClearChooseObjs();
    EXPECT_EQ(answering.clears, 1);
    EXPECT_EQ(answeredClear.size(), 0) << "the kind's answer replaces the plain forward";
}
