// The machining-mode selector: the cards it offers, disables and hides, one
// answer per showing (a pick or a cancel), and the information icon that
// follows the pointer over the cards, on a fake clock and pointer.

#include "tests/support/FakeUiClock.h"
#include "ui/schemes/ModeSelectorWidget.h"
#include "widgets/CustomGridWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mode = ModeSelectorType;

// Counts through the enumerators by value, which works as long as they run from 0 without gaps up
// to kModeSelectorTypeCount.
QSet<Mode> allModes()
{
    QSet<Mode> all;
    for (int i = 0; i < kModeSelectorTypeCount; ++i)
        all.insert(static_cast<Mode>(i));
    return all;
}

// The selector on a fake clock, so that a pending hide runs out only when a test advances the
// time. The clock is declared before the window and therefore outlives it.
struct ModeSelector : testing::Test
{
    ModeSelector()
    {
        selector.setClock(clock);
        // Without a screen from the provider, the window cannot depend on the monitor the test
        // happens to run on.
        selector.setScreenProvider([](const QPoint&) { return nullptr; });
    }
    // Runs before the members are destroyed, so a test that ends with the window open still closes
    // it while everything it uses exists.
    ~ModeSelector() override { selector.hide(); }

    QToolButton* picture(Mode mode) const { return selector.pictureButton(mode); }
    // The button keeps its icon as a QObject pointer in a dynamic property. The cast gives null if
    // the property is missing or holds something other than a label.
    QLabel* icon(Mode mode) const
    {
        return qobject_cast<QLabel*>(picture(mode)->property("infoButton").value<QObject*>());
    }

    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    ModeSelectorWidget selector;
};

TEST_F(ModeSelector, GuidedCardsStandInTheGridOrderAndTheCustomOnesBelow)
{
    auto* grid = selector.findChild<CustomGridWidget*>(QStringLiteral("wgtWizard"));
    ASSERT_NE(grid, nullptr);
    // The numbers are the modes' values in the order the grid returns its cards. That order is not
    // the order of the values: 3 comes before 2, and both follow 4 and 5.
    QList<int> order;
    for (QWidget* card : grid->widgets())
        order << card->findChild<QToolButton*>()->property("customData").toInt();
    EXPECT_EQ(order, (QList<int>{0, 1, 4, 5, 3, 2}));
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_TRUE(selector.findChild<QWidget*>(QStringLiteral("wgt3AxisCustom"))
                    ->isAncestorOf(selector.card(Mode::ModeCustom3Axis)));
    EXPECT_TRUE(selector.findChild<QWidget*>(QStringLiteral("wgt4AxisCustom"))
                    ->isAncestorOf(selector.card(Mode::ModeCustom4Axis)));
    // The mode reported before anything has been shown or picked.
    EXPECT_EQ(selector.getModeSelectorType(), Mode::Mode3AxisRelief);
    EXPECT_EQ(selector.windowTitle(), "Choose a Machining Mode");
    EXPECT_EQ(selector.windowModality(), Qt::ApplicationModal);

    const struct
    {
        Mode mode;
        const char* title;
    } titles[] = {{Mode::Mode2DVector, "2D Vector Machining"},
                  {Mode::ModePCB, "Machining PCB"},
                  {Mode::ModeCustom4Axis, "Custom 4-Axis Machining"}};
    for (const auto& row : titles) {
        QLabel* title = selector.card(row.mode)->findChild<QLabel*>(QStringLiteral("WizardLabel"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), row.title);
        EXPECT_TRUE(icon(row.mode)->isHidden());
        EXPECT_TRUE(icon(row.mode)->toolTip().startsWith("<div style='width: 260px;'>"));
    }
}

TEST_F(ModeSelector, NothingOfferedLeavesOnlyCancel)
{
    QSignalSpy picked(&selector, &ModeSelectorWidget::sigModeSelector);
    QSignalSpy canceled(&selector, &ModeSelectorWidget::sigCanceled);
    // The first set names the modes on offer, the second those to hide. With both empty each card
    // stays in view but disabled, and the window still opens so that it can be canceled.
    selector.customShow({}, {});
    ASSERT_TRUE(selector.isVisible());
    for (Mode mode : allModes()) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_FALSE(selector.card(mode)->isEnabled());
        EXPECT_EQ(selector.card(mode)->toolTip(),
                  "Unavailable for the selected file or axis configuration.");
        // Disabling a card also disables the button inside it, so the click has no effect and the
        // window stays open.
        QTest::mouseClick(picture(mode), Qt::LeftButton);
        // A disabled card shows no icon either.
        fakepointer::moveOver(*clock, picture(mode));
        EXPECT_TRUE(icon(mode)->isHidden());
    }
    EXPECT_EQ(picked.count(), 0);
    EXPECT_TRUE(selector.isVisible());
    QTest::mouseClick(selector.findChild<QPushButton*>(QStringLiteral("btnMainCancel")),
                      Qt::LeftButton);
    EXPECT_FALSE(selector.isVisible());
    EXPECT_EQ(canceled.count(), 1);
    // Closing the closed window again is no second answer.
    selector.close();
    EXPECT_EQ(canceled.count(), 1);

    // The window's own close control ends the same way.
    selector.customShow(allModes(), {});
    selector.close();
    EXPECT_EQ(canceled.count(), 2);
}

TEST_F(ModeSelector, HiddenCustom4AxisHidesItsContainerToo)
{
    // Both modes are offered and hidden at once, and hiding wins. The custom 4-axis card stands
    // alone in its container, so the container has to go with it, while ModePCB just leaves the
    // shared grid.
    selector.customShow(allModes(), {Mode::ModeCustom4Axis, Mode::ModePCB});
    EXPECT_TRUE(selector.card(Mode::ModeCustom4Axis)->isHidden());
    EXPECT_TRUE(selector.findChild<QWidget*>(QStringLiteral("wgt4AxisCustom"))->isHidden());
    EXPECT_TRUE(selector.card(Mode::ModePCB)->isHidden());
    EXPECT_FALSE(selector.card(Mode::ModeCustom3Axis)->isHidden());
    EXPECT_TRUE(selector.card(Mode::ModeCustom3Axis)->toolTip().isEmpty());

    // Hiding lasts for one showing: the next call with no hidden modes has to bring the container
    // back.
    selector.customShow(allModes(), {});
    EXPECT_FALSE(selector.findChild<QWidget*>(QStringLiteral("wgt4AxisCustom"))->isHidden());
}

TEST_F(ModeSelector, OnePickPerShowingAndNoCancelAfterIt)
{
    QList<Mode> picks;
    bool closedBeforeSignal = false;
    // A handler is used here instead of a spy because the window's visibility has to be sampled at
    // the moment of the signal. The window is application modal, so it should be gone before a
    // receiver opens anything else.
    QObject::connect(&selector, &ModeSelectorWidget::sigModeSelector, [&](Mode mode) {
        picks << mode;
        closedBeforeSignal = !selector.isVisible();
    });
    QSignalSpy canceled(&selector, &ModeSelectorWidget::sigCanceled);
    selector.customShow(allModes(), {});
    QTest::mouseClick(picture(Mode::ModeLaser), Qt::LeftButton);
    // The first click already closed the window, so this one must not add a second pick.
    QTest::mouseClick(picture(Mode::Mode2DVector), Qt::LeftButton);
    EXPECT_EQ(picks, QList<Mode>{Mode::ModeLaser});
    EXPECT_TRUE(closedBeforeSignal);
    EXPECT_EQ(selector.getModeSelectorType(), Mode::ModeLaser);
    // A pick counts as the answer, so closing afterwards must not be reported as a cancel.
    selector.close();
    EXPECT_EQ(canceled.count(), 0);

    selector.customShow(allModes(), {});
    QTest::mouseClick(picture(Mode::ModeCustom3Axis), Qt::LeftButton);
    EXPECT_EQ(picks, (QList<Mode>{Mode::ModeLaser, Mode::ModeCustom3Axis}));
    EXPECT_EQ(canceled.count(), 0);
}

TEST_F(ModeSelector, TheInfoIconFollowsThePointerWithAnEightyMillisecondHide)
{
    selector.customShow(allModes(), {});
    QToolButton* relief = picture(Mode::Mode3AxisRelief);
    QLabel* reliefIcon = icon(Mode::Mode3AxisRelief);

    fakepointer::moveOver(*clock, relief);
    EXPECT_TRUE(reliefIcon->isVisible());
    // The icon is 20 x 20 and sits 11 pixels from the top and from the right edge: width - 31 is
    // width - 11 - 20.
    EXPECT_EQ(reliefIcon->geometry(), QRect(relief->width() - 31, 11, 20, 20));

    // Card to icon and back keeps it.
    fakepointer::enter(*clock, reliefIcon);
    // The pointer enters the icon before it leaves the card, and at that moment it rests on the
    // icon. No hide may start, which the 200 ms, well over the 80, bring to light.
    fakepointer::leave(*clock, relief, clock->cursor);
    clock->advance(200);
    EXPECT_TRUE(reliefIcon->isVisible());
    fakepointer::leave(*clock, reliefIcon, fakepointer::centreOf(relief));
    fakepointer::moveOver(*clock, relief);
    clock->advance(200);
    EXPECT_TRUE(reliefIcon->isVisible());

    // Leaving both: up for 79 ms, gone at 80.
    fakepointer::leave(*clock, relief, QPoint(-5000, -5000));
    // A pending hide is recorded on the icon itself: the button it belongs to and the id of the
    // running timer, which returns to 0 when the hide is done.
    EXPECT_EQ(reliefIcon->property("hideTargetBtn").value<QObject*>(), relief);
    EXPECT_GT(reliefIcon->property("hideTimerId").toInt(), 0);
    clock->advance(79);
    EXPECT_TRUE(reliefIcon->isVisible());
    clock->advance(1);
    EXPECT_FALSE(reliefIcon->isVisible());
    EXPECT_EQ(reliefIcon->property("hideTimerId").toInt(), 0);
    EXPECT_EQ(clock->running(), 0);
    EXPECT_EQ(selector.infoIcons().shownIcon(), nullptr);

    // Another card swaps at once, also while a hide is pending.
    fakepointer::moveOver(*clock, relief);
    fakepointer::leave(*clock, relief, QPoint(-5000, -5000));
    QToolButton* pcb = picture(Mode::ModePCB);
    // Reaching another card hides the old icon without waiting and cancels its timer. The 500 ms
    // below show that the canceled hide does not take the new icon away.
    fakepointer::moveOver(*clock, pcb);
    EXPECT_FALSE(reliefIcon->isVisible());
    EXPECT_TRUE(icon(Mode::ModePCB)->isVisible());
    EXPECT_EQ(clock->running(), 0);
    clock->advance(500);
    EXPECT_TRUE(icon(Mode::ModePCB)->isVisible());
}

} // namespace
