// The copper tools a side page recommends behind its progress dialog once
// the board outline is confirmed: what is written, when nothing runs, and
// a result made stale while the analysis ran.
#include "tests/pcb/PcbStrategyFixture.h"

#include "model/Tool.h"
#include "model/Tools.h"
#include "pcb/model/PCBJson.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <functional>

namespace {

using pcbtest::PcbCutterLibrary;

// Drives a strategy page against a small drawn board and watches the progress dialog to learn
// whether a copper tool analysis ran and how it ended. A test loads the cutter library, draws the
// board, calls arrange() to make the page and install the recording dialog maker, and then shows
// the page, which starts the recommendation. The outcome is read back from the Top copper process
// in the project, not from the page. The recorded members carry over from one arrange() to the
// next, so a test that arranges several times must allow for earlier counts.
class PcbCopperRecommendPage : public PcbStrategyFixture
{
protected:
    // A board of w × h with a mapped outline and two pads 0.3 mm apart.
    void board(float w, float h)
    {
        // The pads keep their place whatever the board's size: they end at 8.5 mm, so a 12 mm
        // board leaves 3.5 mm of bare face to their right and a 50 mm board 41.5 mm. That
        // difference is what changes the number of tools recommended.
        boxes("edge", Layer::Outline, {outlineBox(0, 0, w, h)});
        boxes("cu", Layer::Copper, {outlineBox(5, 5, 6.6f, 6.6f), outlineBox(6.9f, 5, 8.5f, 6.6f)});
    }
    // The page with a dialog maker that records the dialog's values and
    // runs `duringAnalysis` at the first report between 0 and 100.
    void arrange(bool drill = false)
    {
        makePage(Side::Top, drill);
        page->setProgressDialogMaker([this](QWidget* parent) {
            auto* dialog = new QProgressDialog(parent);
            // The bar is made here because QProgressDialog has no signal of its own for a changed
            // value; setBar() hands its ownership to the dialog.
            auto* bar = new QProgressBar;
            dialog->setBar(bar);
            ++made;
            made_dialog = dialog;
            // The slot runs inside the dialog's setValue(), so whatever duringAnalysis changes is
            // in place before the analysis goes on.
            QObject::connect(bar, &QProgressBar::valueChanged, [this, dialog](int value) {
                values.push_back(value);
                title = dialog->windowTitle();
                label = dialog->labelText();
                maximum = dialog->maximum();
                if (value > 0 && value < 100 && duringAnalysis) {
                    duringAnalysis();
                    // Clearing the hook makes it run once per arrangement and also leaves proof
                    // that it ran, which a test can check afterwards.
                    duringAnalysis = nullptr;
                }
            });
            return dialog;
        });
    }
    // Empty both when there is no Top copper process and when the process has no tools written, so
    // it serves as a wait condition before either exists.
    QStringList copperTools() const
    {
        const PCBLayerStrategyInfo* copper = process(Side::Top, Layer::Copper);
        return copper ? PCBJson::stringListFromJson(copper->parameters.value("copperToolIds"))
                      : QStringList();
    }
    // Shows the page and lets the recommendation it posts run to its end.
    void showAndRecommend()
    {
        show();
        ASSERT_TRUE(testwait::pumpPastTimers(0));
    }

    int made = 0;
    // Becomes null by itself when the dialog is destroyed, which is how tests see that a
    // recommendation has ended. It is null before the first dialog too, so a wait must also check
    // that one was made.
    QPointer<QProgressDialog> made_dialog;
    std::vector<int> values;
    QString title;
    QString label;
    int maximum = 0;
    std::function<void()> duringAnalysis;
};

TEST_F(PcbCopperRecommendPage, TwoToolsAreWrittenWithTheSecondShown)
{
    standardLibrary();
    board(50, 40);
    arrange();
    // The spy needs the page that arrange() makes and must be in place before the page is shown,
    // or the single change expected below could be missed.
    QSignalSpy changed(page.get(), &PCBStrategyWidget::sigStrategyChanged);
    showAndRecommend();
    ASSERT_TRUE(
        testwait::pumpUntil("copper tools written", [this] { return !copperTools().isEmpty(); }));
    EXPECT_EQ(copperTools(),
              (QStringList{PcbCutterLibrary::cornId(1.0), PcbCutterLibrary::vBitId()}));
    const PCBLayerStrategyInfo* copper = process(Side::Top, Layer::Copper);
    EXPECT_TRUE(copper->parameters.value("copperSecondToolVisible").toBool());
    // The process's own tool is the first of the two written, the corn bit, and not the V-bit.
    EXPECT_EQ(copper->toolId, PcbCutterLibrary::cornId(1.0));
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(title, "Analyzing...");
    EXPECT_EQ(label, "Analyzing available tools...");
    EXPECT_EQ(maximum, 100);
    ASSERT_FALSE(values.empty());
    // QProgressBar emits valueChanged only for a value that differs from the last, so a repeated
    // report leaves no entry and the loop below fails only on a step backwards.
    EXPECT_EQ(values.back(), 100);
    // Progress only moves forward: every report sets a higher value.
    for (size_t k = 1; k < values.size(); ++k)
        EXPECT_LT(values[k - 1], values[k]);
    EXPECT_TRUE(made_dialog.isNull());
    // The card's attention mark went with the missing tool.
    EXPECT_FALSE(card(Layer::Copper)->property("attention").toBool());
}

TEST_F(PcbCopperRecommendPage, OneToolLeavesTheSecondSlotHidden)
{
    standardLibrary();
    board(12, 12);
    arrange();
    showAndRecommend();
    ASSERT_TRUE(
        testwait::pumpUntil("copper tools written", [this] { return !copperTools().isEmpty(); }));
    EXPECT_EQ(copperTools(), QStringList{PcbCutterLibrary::vBitId()});
    // The default of true makes a missing key fail: the page has to write false, not merely leave
    // the flag out.
    EXPECT_FALSE(process(Side::Top, Layer::Copper)
                     ->parameters.value("copperSecondToolVisible")
                     .toBool(true));
}

TEST_F(PcbCopperRecommendPage, AToolIdAloneCountsAsATool)
{
    standardLibrary();
    board(50, 40);
    // Only toolId is set and copperToolIds stays empty, so the page must look at both before it
    // decides that a tool is missing.
    addProcess(Side::Top, Layer::Copper, {"cu"}).toolId = "mine";
    arrange();
    showAndRecommend();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(process(Side::Top, Layer::Copper)->toolId, "mine");
    EXPECT_TRUE(copperTools().isEmpty());
}

TEST_F(PcbCopperRecommendPage, AChangeMadeWhileTheAnalysisRunsDiscardsTheResult)
{
    const struct
    {
        const char* name;
        // Each change touches a different part of the process: its enabled flag, its source list
        // or one of its parameters.
        std::function<void(PCBLayerStrategyInfo&)> change;
    } cases[] = {
        {"process switched off", [](PCBLayerStrategyInfo& p) { p.machiningEnabled = false; }},
        {"sources changed", [](PCBLayerStrategyInfo& p) { p.sourceIds.append("cu2"); }},
        {"parameter changed",
         [](PCBLayerStrategyInfo& p) { p.parameters.insert("endDepthMm", 0.07); }},
    };
    standardLibrary();
    board(50, 40);
    for (const auto& c : cases) {
        // Drops the process altered in the previous round, so each case starts from strategies
        // without the earlier change.
        pcb().layerStrategies.clear();
        arrange();
        duringAnalysis = [this, &c] {
            // The process is looked up when the hook runs, because the list was cleared above and
            // a pointer taken earlier would not outlive that.
            for (PCBLayerStrategyInfo& p : pcb().layerStrategies)
                if (p.executionSide == Side::Top && p.layerType == Layer::Copper)
                    c.change(p);
        };
        // arrange() does not reset the count, and the wait below needs exactly one dialog from
        // this round.
        made = 0;
        showAndRecommend();
        ASSERT_TRUE(testwait::pumpUntil("the recommendation ended",
                                        [this] { return made == 1 && made_dialog.isNull(); }));
        // Without this check a case would pass even if its change had never been made during the
        // analysis.
        EXPECT_TRUE(duringAnalysis == nullptr) << c.name;
        EXPECT_TRUE(copperTools().isEmpty()) << c.name;
        EXPECT_TRUE(process(Side::Top, Layer::Copper)->toolId.isEmpty()) << c.name;
    }
}

TEST_F(PcbCopperRecommendPage, DrillHiddenAndReadOnlyPagesRecommendNothing)
{
    standardLibrary();
    board(50, 40);
    arrange(true);
    showAndRecommend();
    EXPECT_EQ(made, 0);

    // This page is refreshed but never shown before the check, so a refresh alone must not start
    // an analysis.
    arrange();
    page->refreshFromProject();
    ASSERT_TRUE(testwait::pumpPastTimers(0));
    EXPECT_EQ(made, 0);

    // The page from the hidden case is now shown, leaving the read-only flag as the reason that
    // nothing runs.
    pcb().bReadOnly = true;
    showAndRecommend();
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(copperTools().isEmpty());
}

} // namespace

namespace {

TEST_F(PcbCopperRecommendPage, TheToolSelectorShowsTheToolsGroup)
{
    standardLibrary();
    Tool mine;
    mine.setId("user-engraver");
    Tool other;
    other.setId("user-flat");
    Tools userGroup;
    userGroup.setId("g-user");
    userGroup.setName("My cutters");
    // The wanted cutter is placed second, so index 1 below proves that the selector searched the
    // group and did not just take its first entry.
    userGroup.setTools({other, mine});
    CutterLibraryStore::tool_list_customer.setTool_list({userGroup});
    makePage(Side::Top);
    // Parent of every selector made here, so they are deleted with it when the test ends.
    QWidget holder;

    CutterCmbWgt* official = page->createToolSelector(PcbCutterLibrary::cornId(1.0), &holder);
    EXPECT_EQ(official->parent(), &holder);
    EXPECT_EQ(official->getCurrentTool().getId(), PcbCutterLibrary::cornId(1.0));
    QStringList listed;
    for (const Tool& t : official->getToolList())
        listed << t.getId();
    EXPECT_EQ(listed, (QStringList{PcbCutterLibrary::cornId(0.6), PcbCutterLibrary::cornId(1.0),
                                   PcbCutterLibrary::cornId(1.5)}));
    EXPECT_EQ(official->getCurIndex(), 1);

    CutterCmbWgt* user = page->createToolSelector("user-engraver", &holder);
    EXPECT_EQ(user->getCurrentTool().getId(), "user-engraver");
    EXPECT_EQ(user->getToolList().size(), 2);
    EXPECT_EQ(user->getCurIndex(), 1);

    for (const QString& id : {QString(), QStringLiteral("unknown")}) {
        CutterCmbWgt* none = page->createToolSelector(id, &holder);
        // Only the "None" entry: no cutter of the library is offered.
        for (const Tool& t : none->getToolList())
            EXPECT_TRUE(t.getId().isEmpty()) << id.toStdString();
        // A default cutter, no entry current.
        EXPECT_EQ(none->getCurIndex(), -1) << id.toStdString();
        EXPECT_TRUE(none->getCurrentTool().getToolName().isEmpty()) << id.toStdString();
    }
}

} // namespace

namespace {

TEST_F(PcbCopperRecommendPage, ACutterInNoGroupIsShownAlone)
{
    standardLibrary();
    // The 1.5 mm corn bit stays in the library file but leaves every group
    // the store holds, as a cutter of a group since removed.
    const QString loose = PcbCutterLibrary::cornId(1.5);
    // The groups are edited in a local list, and the store sees the change only through
    // setTool_list() below.
    QList<Tools> groups = CutterLibraryStore::tool_list.getTool_list();
    for (Tools& group : groups) {
        QList<Tool> kept;
        for (const Tool& t : group.getTools())
            if (t.getId() != loose)
                kept.append(t);
        group.setTools(kept);
    }
    CutterLibraryStore::tool_list.setTool_list(groups);
    makePage(Side::Top);
    QWidget holder;

    CutterCmbWgt* selector = page->createToolSelector(loose, &holder);
    EXPECT_EQ(selector->getCurrentTool().getId(), loose);
    // With no group to list, the cutter is shown through the current tool and text alone, so the
    // index stays at -1.
    EXPECT_TRUE(selector->getToolList().isEmpty());
    EXPECT_EQ(selector->getCurIndex(), -1);
    EXPECT_EQ(selector->currentText(), "Corn Bit 1.5 mm");
}

TEST_F(PcbCopperRecommendPage, AReportNotAboveTheDialogsValueIsIgnored)
{
    standardLibrary();
    board(50, 40);
    makePage(Side::Top);
    // At the first report inside the analysis the dialog is put near its
    // end: the analysis' later reports, all below that value, must leave
    // it there.
    QPointer<QProgressDialog> dialog;
    std::vector<int> seen;
    bool jumped = false;
    page->setProgressDialogMaker([&](QWidget* parent) {
        auto* made = new QProgressDialog(parent);
        auto* bar = new QProgressBar;
        made->setBar(bar);
        dialog = made;
        // The dialog pointer is captured by value because it is a local of the maker, which has
        // returned by the time values arrive; the rest are locals of the test and outlive the
        // wait.
        QObject::connect(bar, &QProgressBar::valueChanged, [&, made](int value) {
            seen.push_back(value);
            if (jumped || value <= 0 || value >= 100)
                return;
            // Set before setValue(99), which enters this slot again with 99; the nested call
            // records the value and returns at the check above.
            jumped = true;
            made->setValue(99);
        });
        return made;
    });
    show();
    ASSERT_TRUE(
        testwait::pumpUntil("the recommendation ended", [&] { return jumped && dialog.isNull(); }));
    const auto jump = std::find(seen.begin(), seen.end(), 99);
    ASSERT_NE(jump, seen.end());
    // A lower report let through would stand between the two, as in 99, 40, 100. The closing 100
    // is above 99 and so still arrives.
    EXPECT_EQ(std::vector<int>(jump, seen.end()), (std::vector<int>{99, 100}));
    EXPECT_EQ(copperTools(),
              (QStringList{PcbCutterLibrary::cornId(1.0), PcbCutterLibrary::vBitId()}));
}

} // namespace
