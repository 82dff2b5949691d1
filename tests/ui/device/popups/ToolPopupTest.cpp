// The tool popup: its two folding lists, the codes their entries send,
// another tool's number asked through the modal seam, and the entries each
// machine model has.
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/MachineMetaTypes.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisTLOWdg.h"

#include <QInputDialog>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using ToolPopup = SetControlPatemetPrincipalAxisTLOWdg;

// Opens the popup for one machine model on a small visible host window, so that the clicks reach
// shown widgets.
struct ToolPopupFixture
{
    explicit ToolPopupFixture(int model) : popup(model, &host)
    {
        // QSignalSpy keeps signal arguments as QVariants and finds their types through the
        // meta-type system. std::string is therefore registered before a test spies on the popup's
        // code signals.
        qRegisterMetaType<std::string>("std::string");
        host.resize(300, 200);
        host.show();
        popup.openDrawer(QPoint(20, 20));
    }
    QPushButton* button(const char* name)
    {
        auto* found = popup.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Returns an AssertionResult so that callers can stop with ASSERT_TRUE. A test that went on
    // during a fold would read half-grown heights, and its next click on a list button would be
    // ignored.
    testing::AssertionResult folded()
    {
        return testwait::pumpUntil("the fold finished", [this] { return !popup.isFolding(); });
    }
    // The durations of the fold that runs now.
    std::vector<int> foldSteps()
    {
        std::vector<int> steps;
        // A finished fold's group may still wait for its deletion.
        const auto groups = popup.findChildren<QSequentialAnimationGroup*>();
        // Children are listed in the order they were added, so the last group is the newest fold.
        // With no group the result is an empty vector, which matches none of the expected step
        // lists.
        if (auto* group = groups.isEmpty() ? nullptr : groups.last())
            for (int i = 0; i < group->animationCount(); ++i)
                steps.push_back(group->animationAt(i)->duration());
        return steps;
    }
    // The host must stay declared before the popup. Members are destroyed in reverse order, so the
    // popup goes first and removes itself from its parent; the other way round, the host would
    // delete a child that is a member and not on the heap.
    QWidget host;
    ToolPopup popup;
};

} // namespace

// Walks one popup through opening a list, switching to the other and shutting it again. The step
// durations tell the three folds apart: 250 ms opens a list, 200 ms shuts one.
TEST(ValuePopups, ToolListsFoldOneAtATimeAndIgnoreClicksDuringAFold)
{
    ToolPopupFixture f(5);
    QWidget* change = f.popup.findChild<QWidget*>(QStringLiteral("widget_ChangeAxisTLOwdg"));
    QWidget* set = f.popup.findChild<QWidget*>(QStringLiteral("widget_SetAxisTLOwdg"));
    EXPECT_EQ(change->height(), 0);
    EXPECT_EQ(set->height(), 0);
    EXPECT_FALSE(change->isEnabled());

    QTest::mouseClick(f.button("pushButton_Change"), Qt::LeftButton);
    // Read straight after the click, while the group still exists. Nothing was open, so there is a
    // single opening step.
    EXPECT_EQ(f.foldSteps(), std::vector<int>{250});
    QTest::mouseClick(f.button("pushButton_Set"), Qt::LeftButton); // during the fold
    ASSERT_TRUE(f.folded());
    EXPECT_EQ(change->height(), f.popup.changeOpenHeight());
    EXPECT_TRUE(change->isEnabled());
    // Still 0 after the fold has ended: the click made during it was dropped, not queued for
    // later.
    EXPECT_EQ(set->height(), 0);

    QTest::mouseClick(f.button("pushButton_Set"), Qt::LeftButton);
    // Switching lists is one sequence: the open list shuts in 200 ms, then the other opens in 250
    // ms.
    EXPECT_EQ(f.foldSteps(), (std::vector<int>{200, 250}));
    ASSERT_TRUE(f.folded());
    EXPECT_EQ(change->height(), 0);
    EXPECT_EQ(set->height(), f.popup.setOpenHeight());
    // The popup grows with the open list.
    EXPECT_GE(f.popup.height(), f.popup.setOpenHeight());

    // A second click on the open list's own button shuts it and opens nothing, which leaves the
    // 200 ms step alone.
    QTest::mouseClick(f.button("pushButton_Set"), Qt::LeftButton);
    EXPECT_EQ(f.foldSteps(), std::vector<int>{200});
    ASSERT_TRUE(f.folded());
    EXPECT_EQ(set->height(), 0);
}

TEST(ValuePopups, ToolEntriesSendTheirCodesAndClose)
{
    const struct
    {
        const char* entry;
        // Picks the button that unfolds the entry's list and the signal that must carry the code;
        // the other signal has to stay silent.
        bool changeList;
        const char* code;
    } cases[] = {{"pushButton_AxisTLOTool_7", true, "7"},
                 {"pushButton_AxisTLO_Probe", true, "e"},
                 {"pushButton_AxisTLO_Probe3d", true, "d"},
                 {"pushButton_AxisTLOTool_Laser", true, "r"},
                 {"pushButton_SetAxisTLOTool_Empty", false, "y"},
                 {"pushButton_SetAxisTLOTool_12", false, "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Every entry exists on some model; these on QB1 (Empty) or DV1ATC.
        const bool empty = std::string(c.entry).find("Empty") != std::string::npos;
        // A fresh popup for each case, because a sent code closes it. Model 5 hides "Empty", so
        // that case uses model 0.
        ToolPopupFixture f(empty ? 0 : 5);
        // Model 5 hides the Probe3d entry as well; the popup that is already open is switched to
        // model 6, which shows it. "pushButton_AxisTLO_Probe" does not contain "Probe3d" and stays
        // on model 5.
        if (!empty && std::string(c.entry).find("Probe3d") != std::string::npos)
            f.popup.updateUIFromModel(6);
        QSignalSpy changes(&f.popup, &ToolPopup::sigchangeTLO);
        QSignalSpy sets(&f.popup, &ToolPopup::sigSetTLO);
        QSignalSpy closed(&f.popup, &DrawerDialogBase::sigDrawerClosed);
        QTest::mouseClick(f.button(c.changeList ? "pushButton_Change" : "pushButton_Set"),
                          Qt::LeftButton);
        // The entries sit in a list of height 0 until the fold is over, so the entry is looked up
        // and clicked after it.
        ASSERT_TRUE(f.folded());
        QPushButton* entry = f.button(c.entry);
        ASSERT_TRUE(entry->isVisible());
        QTest::mouseClick(entry, Qt::LeftButton);
        QSignalSpy& sent = c.changeList ? changes : sets;
        ASSERT_EQ(sent.count(), 1);
        EXPECT_EQ(sent[0][0].value<std::string>(), c.code);
        EXPECT_EQ((c.changeList ? sets : changes).count(), 0);
        // The code is sent during the click, but the drawer reports its closing later, so the
        // events have to be pumped.
        ASSERT_TRUE(testwait::pumpUntil("closed", [&] { return closed.count() == 1; }));
        // Reopened, both lists are shut.
        f.popup.openDrawer(QPoint(20, 20));
        EXPECT_EQ(f.popup.changeHeight(), 0);
        EXPECT_EQ(f.popup.setHeight(), 0);
    }
}

TEST(ValuePopups, AnotherToolsNumberIsAskedAndCancelSendsNothing)
{
    ToolPopupFixture f(5);
    QSignalSpy changes(&f.popup, &ToolPopup::sigchangeTLO);
    QTest::mouseClick(f.button("pushButton_Change"), Qt::LeftButton);
    ASSERT_TRUE(f.folded());
    // Both answers are scripted before the first click, because the question is asked and answered
    // inside mouseClick: the signal count is checked directly after it.
    ModalScript modal;
    modal.act([](QDialog& dialog, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.title, "Input");
        auto& input = static_cast<QInputDialog&>(dialog);
        EXPECT_EQ(input.labelText(), "Input Tool Number");
        EXPECT_EQ(input.intMinimum(), 0);
        EXPECT_EQ(input.intMaximum(), 999);
        EXPECT_EQ(input.intValue(), 1);
        // Differs from the preset 1, so the "25" received below proves that the edited number is
        // sent and not the default.
        input.setIntValue(25);
        return int(QDialog::Accepted);
    });
    // Used up by the second question, after the popup has been reopened.
    modal.answer(QDialog::Rejected);
    QTest::mouseClick(f.button("pushButton_AxisTLOTool_OtherTool"), Qt::LeftButton);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<std::string>(), "25");
    ASSERT_TRUE(testwait::pumpUntil("closed", [&] { return !f.popup.isVisible(); }));

    f.popup.openDrawer(QPoint(20, 20));
    QTest::mouseClick(f.button("pushButton_Change"), Qt::LeftButton);
    ASSERT_TRUE(f.folded());
    QTest::mouseClick(f.button("pushButton_AxisTLOTool_OtherTool"), Qt::LeftButton);
    // The count stays at 1 from the accepted question. After a cancel the popup also stays open
    // with its list unfolded, so the user can pick another entry.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(f.popup.isVisible());
    EXPECT_FALSE(f.popup.isClosing());
    EXPECT_GT(f.popup.changeHeight(), 0);
    // Two recorded boxes show that the second click did ask, and that the unchanged count comes
    // from the cancel.
    EXPECT_EQ(modal.boxes.size(), 2u);
}

TEST(ValuePopups, ToolEntriesFollowTheMachineModel)
{
    // The state manager is one instance for the whole process, so what earlier tests left in it is
    // cleared before the popups are built.
    CNCStateManager::getInstance().reset();
    auto shown = [](ToolPopup& popup, const QString& suffix) {
        // Both lists hold the entry (but "Empty") and show it alike.
        auto* set =
            popup.findChild<QPushButton*>(QStringLiteral("pushButton_SetAxisTLOTool_") + suffix);
        // Both lists are shut here, so the test asks for the entry's own hidden flag instead of
        // its visibility on screen. An entry that does not exist counts as not shown.
        return set && !set->isHidden();
    };
    ToolPopupFixture atc(5);
    for (int tool = 1; tool <= 12; ++tool)
        EXPECT_TRUE(shown(atc.popup, QString::number(tool))) << tool;
    EXPECT_TRUE(shown(atc.popup, QStringLiteral("Laser")));
    EXPECT_TRUE(shown(atc.popup, QStringLiteral("OtherTool")));
    EXPECT_FALSE(shown(atc.popup, QStringLiteral("Empty")));
    EXPECT_FALSE(shown(atc.popup, QStringLiteral("Probe3d")));
    EXPECT_TRUE(shown(atc.popup, QStringLiteral("Probe")));
    EXPECT_FALSE(atc.button("pushButton_Drop")->isHidden());
    EXPECT_FALSE(atc.popup.findChild<QLabel*>(QStringLiteral("label_WP"))->isEnabled());
    // The lambda looks into the Set list, so one entry of the Change list is checked directly.
    EXPECT_FALSE(
        atc.popup.findChild<QPushButton*>(QStringLiteral("pushButton_AxisTLOTool_9"))->isHidden());

    const struct
    {
        int model;
        // tool8 and tool9 mark where the numbered entries end: model 4 shows 8 but not 9, and
        // model 0 shows neither. "voltage" is whether label_WP is enabled.
        bool drop, empty, tool8, tool9, laser, probe3d, voltage;
    } cases[] = {{0, true, true, false, false, false, false, true},
                 {4, true, true, true, false, false, false, true},
                 {1, false, false, false, false, true, true, false},
                 {2, false, false, false, false, true, true, false},
                 {6, false, false, false, false, true, true, false},
                 {7, false, false, false, false, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ToolPopupFixture f(c.model);
        EXPECT_EQ(!f.button("pushButton_Drop")->isHidden(), c.drop);
        EXPECT_EQ(shown(f.popup, QStringLiteral("Empty")), c.empty);
        EXPECT_EQ(shown(f.popup, QStringLiteral("8")), c.tool8);
        EXPECT_EQ(shown(f.popup, QStringLiteral("9")), c.tool9);
        EXPECT_EQ(shown(f.popup, QStringLiteral("Laser")), c.laser);
        EXPECT_EQ(shown(f.popup, QStringLiteral("Probe3d")), c.probe3d);
        EXPECT_EQ(f.popup.findChild<QLabel*>(QStringLiteral("label_WP"))->isEnabled(), c.voltage);
        // Entry 6 is there on each model of the table, so a short list is still a filled one.
        EXPECT_TRUE(shown(f.popup, QStringLiteral("6")));
    }

    ToolPopupFixture f(0);
    ToolInfo tool;
    // Shown with three decimals and rounded: 12.3456 becomes 12.346. The voltage gets two decimals
    // and its unit, so 3.456 becomes 3.46V.
    tool.toolLengthOffset = 12.3456;
    tool.voltage = 3.456;
    f.popup.sltUpdateToolInfo(tool);
    EXPECT_EQ(f.popup.findChild<QLabel*>(QStringLiteral("label_TLO"))->text(), "12.346");
    EXPECT_EQ(f.popup.findChild<QLabel*>(QStringLiteral("label_WP"))->text(), "3.46V");
}
