// The feed, spindle, laser and set-point popups: what each emits for the
// user's actions, and how it follows the machine's status without
// overwriting what the user has just changed.
#include "tests/support/ManualTimerClock.h"
#include "ui/device/popups/SetControlPatametWdg.h"
#include "ui/device/popups/SetControlPatemetLaserWdg.h"
#include "ui/device/popups/SetControlPatemetPrincipalAxisWdg.h"
#include "ui/device/popups/SetPointWdg.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Finds a child by object name and type. A widget with the right name but another type also gives
// null, and the failure names what was looked for.
template <typename T> T* child(QWidget& parent, const char* name)
{
    auto* found = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The event goes to the button itself. A disabled button ignores it, so a signal after click()
// also shows that the button was enabled.
void click(QWidget& popup, const char* name)
{
    QTest::mouseClick(child<QPushButton>(popup, name), Qt::LeftButton);
}

// Uses the space key because a mouse click lands in the middle of the widget, which can lie
// outside the part of a check box that reacts.
void toggle(QWidget& popup, const char* name)
{
    auto* box = child<QCheckBox>(popup, name);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

QString text(QWidget& popup, const char* name)
{
    return child<QLabel>(popup, name)->text();
}

// The target has a default for the tests that look at the percentage alone.
FeedState feedAt(int percent, double target = 1200)
{
    FeedState feed;
    feed.scalePercent = percent;
    feed.targetFeedRate = target;
    return feed;
}

} // namespace

// The buttons move by 10 within 50 to 200. A step that would leave the range is refused and not
// shortened: 195 + 10 = 205 sends nothing and the slider stays at 195, while 190 + 10 = 200 is
// still allowed.
TEST(ValuePopups, FeedStepsStopAtTheRangeEndsAndResetAlwaysSendsAHundred)
{
    QWidget host;
    SetControlPatametWdg popup(QStringLiteral("Feedrate"), QStringLiteral("100"), &host);
    popup.show();
    auto* slider = child<QSlider>(popup, "horizontalSlider_ScaleRate");
    QSignalSpy sent(&popup, &SetControlPatametWdg::sigSendControlSpeedValue);
    struct Case
    {
        int from;
        const char* button;
        int expected; // -1: nothing sent, the slider stays
    };
    const Case cases[] = {{100, "pushButton_Add", 110}, {100, "pushButton_Lessen", 90},
                          {200, "pushButton_Add", -1},  {50, "pushButton_Lessen", -1},
                          {195, "pushButton_Add", -1},  {55, "pushButton_Lessen", -1},
                          {190, "pushButton_Add", 200}, {60, "pushButton_Lessen", 50},
                          {137, "pushButton_Add", 147}, {100, "btnBrdrReset", 100},
                          {163, "btnBrdrReset", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.button);
        slider->setValue(c.from);
        // Cleared after the slider is placed, so that the count covers the click alone.
        sent.clear();
        click(popup, c.button);
        if (c.expected < 0) {
            EXPECT_EQ(sent.count(), 0);
            EXPECT_EQ(slider->value(), c.from);
        } else {
            ASSERT_EQ(sent.count(), 1);
            EXPECT_EQ(sent[0][0].toInt(), c.expected);
            EXPECT_EQ(slider->value(), c.expected);
        }
    }
    EXPECT_EQ(text(popup, "label_Title_Scale"), "Scale:");
    EXPECT_EQ(text(popup, "label_Title_Scale_2"), "target:");
}

// After a change by the user the popup ignores the machine's status for 1500 ms; otherwise a
// report from before the change would pull the slider back.
TEST(ValuePopups, FeedHoldsAgainstTheStatusAfterAChangeAndWhileDragged)
{
    auto clock = std::make_shared<ManualTimerClock>();
    QWidget host;
    SetControlPatametWdg popup(QStringLiteral("Feedrate"), QStringLiteral("100"), &host);
    // Set before the first change, so the hold is timed by the manual clock and the test can stop
    // one millisecond short of its end.
    popup.setClock(clock);
    popup.show();
    auto* slider = child<QSlider>(popup, "horizontalSlider_ScaleRate");

    popup.sltUpdateFeedState(feedAt(120, 1500));
    EXPECT_EQ(text(popup, "label_2"), "120%");
    EXPECT_EQ(text(popup, "label"), "1500");
    EXPECT_EQ(slider->value(), 120);

    click(popup, "pushButton_Add");
    ASSERT_EQ(slider->value(), 130);
    // One millisecond before the hold ends. The whole record is ignored, labels included: the
    // target stays at 1500 although 1800 is reported.
    clock->advance(1499);
    popup.sltUpdateFeedState(feedAt(120, 1800));
    EXPECT_EQ(slider->value(), 130);
    EXPECT_EQ(text(popup, "label_2"), "120%");
    EXPECT_EQ(text(popup, "label"), "1500");
    // Completes the 1500 ms, after which the next record is shown again.
    clock->advance(1);
    popup.sltUpdateFeedState(feedAt(130, 1800));
    EXPECT_EQ(text(popup, "label_2"), "130%");
    EXPECT_EQ(text(popup, "label"), "1800");

    // Two quick changes: the first timer frees the value early.
    click(popup, "pushButton_Add");
    clock->advance(1000);
    click(popup, "pushButton_Add");
    clock->advance(500);
    EXPECT_FALSE(popup.isHeld());
    popup.sltUpdateFeedState(feedAt(150));
    EXPECT_EQ(slider->value(), 150);

    // Stands for pressing the handle. Reports arriving during the drag must not move it, even
    // though no hold is running at this point.
    slider->setSliderDown(true);
    popup.sltUpdateFeedState(feedAt(80));
    EXPECT_EQ(slider->value(), 150);
    // Letting go makes the slider emit its release signal, which counts as a change and starts a
    // new hold of 1500 ms.
    slider->setSliderDown(false);
    EXPECT_TRUE(popup.isHeld()); // the release sent the value
    clock->advance(1500);
    popup.sltUpdateFeedState(feedAt(80));
    EXPECT_EQ(slider->value(), 80);
}

// The label shows the machine's real override of 250%, while the slider stops at its maximum of
// 200. A fractional target keeps its decimal.
TEST(ValuePopups, FeedShowsAnOverrideBeyondTheRangeWhileTheSliderClamps)
{
    QWidget host;
    SetControlPatametWdg popup(QStringLiteral("Feedrate"), QStringLiteral("100"), &host);
    popup.sltUpdateFeedState(feedAt(250, 2500.5));
    EXPECT_EQ(text(popup, "label_2"), "250%");
    EXPECT_EQ(text(popup, "label"), "2500.5");
    EXPECT_EQ(child<QSlider>(popup, "horizontalSlider_ScaleRate")->value(), 200);
}

TEST(ValuePopups, SpindleSwitchesFollowTheMachineModel)
{
    QWidget host;
    struct Case
    {
        int model;
        bool vacuum;
        bool extOut;
    };
    // Model 1 hides the vacuum row, models 2 and 3 hide the ext-out row. The other numbers, -1
    // among them, leave a new popup with both rows.
    const Case cases[] = {{0, true, true},  {4, true, true}, {1, false, true}, {2, true, false},
                          {3, true, false}, {5, true, true}, {6, true, true},  {-1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        SetControlPatemetPrincipalAxisWdg popup(c.model, &host);
        popup.show();
        EXPECT_EQ(child<QWidget>(popup, "widget_vacuum")->isVisible(), c.vacuum);
        EXPECT_EQ(child<QWidget>(popup, "widget_extout")->isVisible(), c.extOut);
    }
    // One popup goes through several models, because a row hidden for an earlier model must come
    // back when a later one has it.
    SetControlPatemetPrincipalAxisWdg popup(0, &host);
    popup.show();
    popup.updateUIFromModel(1);
    EXPECT_FALSE(child<QWidget>(popup, "widget_vacuum")->isVisible());
    popup.updateUIFromModel(6); // a model without a rule leaves the rows alone
    EXPECT_FALSE(child<QWidget>(popup, "widget_vacuum")->isVisible());
    // Model 2 sets both rows: it shows the vacuum row that model 1 had hidden and hides the other.
    popup.updateUIFromModel(2);
    EXPECT_TRUE(child<QWidget>(popup, "widget_vacuum")->isVisible());
    EXPECT_FALSE(child<QWidget>(popup, "widget_extout")->isVisible());
}

// Each switch has its own hold, so a change to one does not stop the status from updating the
// other, the slider or the labels.
TEST(ValuePopups, SpindleSwitchesSendAndHoldEachOnItsOwn)
{
    auto clock = std::make_shared<ManualTimerClock>();
    QWidget host;
    SetControlPatemetPrincipalAxisWdg popup(0, &host);
    popup.setClock(clock);
    popup.show();
    QSignalSpy vacuum(&popup, &SetControlPatemetPrincipalAxisWdg::sigSendSpindleVal);
    QSignalSpy extOut(&popup, &SetControlPatemetPrincipalAxisWdg::sigExtOutMode);
    QSignalSpy scale(&popup, &SetControlPatemetPrincipalAxisWdg::sigSendSpindleScale);

    toggle(popup, "chkSwitch_vacuum");
    ASSERT_EQ(vacuum.count(), 1);
    EXPECT_EQ(vacuum[0][0].toBool(), true);
    // The second argument repeats the state as a number: 1 for on and, as checked further down, 0
    // for off.
    EXPECT_EQ(vacuum[0][1].toInt(), 1);

    CNCStatus status;
    status.spindle.targetSpeed = 12000;
    status.spindle.temperature = 31.26;
    status.spindle.scalePercent = 120;
    // The status contradicts the switch the user has just set, and reports the ext-out switch as
    // on.
    status.vacuum.autoVacuum = false;
    status.autoExtOut = true;
    // Well inside the 1500 ms hold of the vacuum switch.
    clock->advance(500);
    popup.sltUpdateSpindleState(status);
    auto* vacuumBox = child<QCheckBox>(popup, "chkSwitch_vacuum");
    auto* extOutBox = child<QCheckBox>(popup, "chkSwitch_extout");
    EXPECT_TRUE(vacuumBox->isChecked()); // held as the user set it
    EXPECT_TRUE(extOutBox->isChecked()); // the other one moves
    EXPECT_EQ(text(popup, "label_2"), "12000");
    // The temperature is rounded to one decimal, 31.26 to 31.3.
    EXPECT_EQ(text(popup, "label_3"), QStringLiteral("31.3℃"));
    EXPECT_EQ(text(popup, "label"), "120%");
    EXPECT_EQ(child<QSlider>(popup, "horizontalSlider_ScaleRate")->value(), 120);
    // 500 + 1000 ms reach the end of the hold, so the same status now turns the vacuum switch off.
    clock->advance(1000);
    popup.sltUpdateSpindleState(status);
    EXPECT_FALSE(vacuumBox->isChecked());

    // The status had turned this switch on, so toggling it sends false.
    toggle(popup, "chkSwitch_extout");
    ASSERT_EQ(extOut.count(), 1);
    EXPECT_FALSE(extOut[0][0].toBool());
    // On and off again: with the first toggle that makes three signals, the last of them carrying
    // off.
    toggle(popup, "chkSwitch_vacuum");
    toggle(popup, "chkSwitch_vacuum");
    ASSERT_EQ(vacuum.count(), 3);
    EXPECT_EQ(vacuum[2][0].toBool(), false);
    EXPECT_EQ(vacuum[2][1].toInt(), 0);
    // The status moved the slider to 120 earlier; following the machine must not send a scale back
    // to it.
    EXPECT_EQ(scale.count(), 0);

    // At 200 and at 50 a step would leave the range, so neither button sends.
    child<QSlider>(popup, "horizontalSlider_ScaleRate")->setValue(200);
    click(popup, "pushButton_Add");
    child<QSlider>(popup, "horizontalSlider_ScaleRate")->setValue(50);
    click(popup, "pushButton_Lessen");
    EXPECT_EQ(scale.count(), 0);
    click(popup, "btnBrdrReset");
    // The second reset finds the slider at 100 already and sends all the same, hence two signals.
    click(popup, "btnBrdrReset");
    ASSERT_EQ(scale.count(), 2);
    EXPECT_EQ(scale[1][0].toInt(), 100);
    EXPECT_EQ(text(popup, "label_3"), QStringLiteral("31.3℃"));
}

// Checks the texts shown before the first status arrives. The starting temperature is written "25
// °C" with a space, unlike the live form "31.3℃", which uses the single character.
TEST(ValuePopups, SpindleStartsWithItsOwnTexts)
{
    QWidget host;
    SetControlPatemetPrincipalAxisWdg popup(0, &host);
    EXPECT_EQ(text(popup, "label"), "100%");
    EXPECT_EQ(text(popup, "label_2"), "5000");
    EXPECT_EQ(text(popup, "label_3"), QStringLiteral("25 °C"));
    EXPECT_EQ(text(popup, "label_Title_Scale_4"), "Auto Vacuum");
    EXPECT_EQ(text(popup, "label_Title_Scale_5"), "Auto ExtOut");
}

TEST(ValuePopups, LaserStepsStopAtTheirLimits)
{
    QWidget host;
    SetControlPatemetLaserWdg popup(&host);
    popup.show();
    LaserState on;
    on.enabled = true;
    // With the laser mode off, the slider and the buttons are disabled and the clicks below would
    // have no effect.
    popup.sltUpdateLaserState(on);
    auto* slider = child<QSlider>(popup, "horizontalSlider_ScaleRate");
    QSignalSpy sent(&popup, &SetControlPatemetLaserWdg::sigSendLaserScale);
    struct Case
    {
        int from;
        const char* button;
        int expected;
    };
    // The range is 10 to 100 in steps of 10, with the same refusal of partial steps: 15 - 10 = 5
    // lies below 10 and sends nothing, while 20 - 10 = 10 is sent.
    const Case cases[] = {{100, "pushButton_Add", -1},   {10, "pushButton_Lessen", -1},
                          {15, "pushButton_Lessen", -1}, {95, "pushButton_Add", -1},
                          {90, "pushButton_Add", 100},   {20, "pushButton_Lessen", 10},
                          {55, "pushButton_Add", 65},    {40, "btnBrdrReset", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.button);
        slider->setValue(c.from);
        sent.clear();
        click(popup, c.button);
        if (c.expected < 0) {
            EXPECT_EQ(sent.count(), 0);
            EXPECT_EQ(slider->value(), c.from);
        } else {
            ASSERT_EQ(sent.count(), 1);
            EXPECT_EQ(sent[0][0].toInt(), c.expected);
        }
    }
}

// The mode switch governs the five controls in the list. The user's click changes them at once,
// and status records take over again when the 2000 ms hold is over.
TEST(ValuePopups, LaserModeSwitchesTheOtherControlsAndHoldsTwoSeconds)
{
    auto clock = std::make_shared<ManualTimerClock>();
    QWidget host;
    SetControlPatemetLaserWdg popup(&host);
    popup.setClock(clock);
    popup.show();
    const char* dependent[] = {"chkSwitch_Laser", "pushButton_Add", "pushButton_Lessen",
                               "horizontalSlider_ScaleRate", "btnBrdrReset"};
    auto dependentEnabled = [&](bool expected) {
        for (const char* name : dependent)
            EXPECT_EQ(child<QWidget>(popup, name)->isEnabled(), expected) << name;
    };
    dependentEnabled(false);
    QSignalSpy mode(&popup, &SetControlPatemetLaserWdg::sigSendEnbleLaserVal);
    QSignalSpy test(&popup, &SetControlPatemetLaserWdg::sigSendLaserVal);

    toggle(popup, "chkSwitch_Enble_Laser");
    ASSERT_EQ(mode.count(), 1);
    EXPECT_EQ(mode[0][0].toBool(), true);
    // On is sent as 1, but off as 2 (checked below), unlike the vacuum switch with its 1 and 0.
    EXPECT_EQ(mode[0][1].toInt(), 1);
    dependentEnabled(true);
    // A record from before the click does not turn the mode back off.
    LaserState off;
    // One millisecond before the hold of the mode switch ends.
    clock->advance(1999);
    popup.sltUpdateLaserState(off);
    EXPECT_TRUE(child<QCheckBox>(popup, "chkSwitch_Enble_Laser")->isChecked());
    dependentEnabled(true);

    toggle(popup, "chkSwitch_Laser");
    ASSERT_EQ(test.count(), 1);
    EXPECT_TRUE(test[0][0].toBool());
    clock->advance(1999);
    LaserState on;
    // The mode is reported as on, so the dependent controls stay enabled and the check concerns
    // the test switch alone.
    on.enabled = true;
    popup.sltUpdateLaserState(on); // reports the test off, too early
    EXPECT_TRUE(child<QCheckBox>(popup, "chkSwitch_Laser")->isChecked());
    // Exactly 2000 ms after the test switch was toggled, so the reported "off" is accepted.
    clock->advance(1);
    popup.sltUpdateLaserState(on);
    EXPECT_FALSE(child<QCheckBox>(popup, "chkSwitch_Laser")->isChecked());

    toggle(popup, "chkSwitch_Enble_Laser");
    ASSERT_EQ(mode.count(), 2);
    EXPECT_EQ(mode[1][0].toBool(), false);
    EXPECT_EQ(mode[1][1].toInt(), 2);
    // Disabled by the click itself, before a status confirms it.
    dependentEnabled(false);
    clock->advance(2000);
    popup.sltUpdateLaserState(on);
    dependentEnabled(true);
    // No hold is running any more, so the controls follow this record without a wait.
    popup.sltUpdateLaserState(off);
    dependentEnabled(false);
}

TEST(ValuePopups, LaserShowsTheScaleAndTruncatesItForTheSlider)
{
    auto clock = std::make_shared<ManualTimerClock>();
    QWidget host;
    SetControlPatemetLaserWdg popup(&host);
    popup.setClock(clock);
    LaserState laser;
    laser.enabled = true;
    laser.scalePercent = 37.5;
    popup.sltUpdateLaserState(laser);
    EXPECT_EQ(text(popup, "label_2"), "37.5%");
    auto* slider = child<QSlider>(popup, "horizontalSlider_ScaleRate");
    // The slider takes whole numbers: 37.5 is cut to 37, not rounded to 38, while the label keeps
    // the fraction.
    EXPECT_EQ(slider->value(), 37);

    // Only a release holds the slider; the buttons leave it to the status.
    popup.show();
    // Reset puts the slider to 100, and the very next status takes it back to 37.
    click(popup, "btnBrdrReset");
    popup.sltUpdateLaserState(laser);
    EXPECT_EQ(slider->value(), 37);
    slider->setValue(60);
    // Called directly in place of a drag. The slider then keeps 60 against the status, while the
    // label goes on showing the reported 37.5%.
    popup.onSliderReleased();
    popup.sltUpdateLaserState(laser);
    EXPECT_EQ(slider->value(), 60);
    EXPECT_EQ(text(popup, "label_2"), "37.5%");
    clock->advance(2000);
    laser.scalePercent = 80;
    popup.sltUpdateLaserState(laser);
    EXPECT_EQ(text(popup, "label_2"), "80%");
}

TEST(ValuePopups, SetPointHeightsAndTextsFollowTheAxis)
{
    QWidget host;
    struct Case
    {
        const char* axis;
        int height;
        bool zArea;
        bool aArea;
    };
    // 106 is the height without an extra area; the Z area adds 90 and the A area 44. The axis name
    // is compared with its case, so "z" gets the plain layout.
    const Case cases[] = {{"X", 106, false, false},
                          {"Y", 106, false, false},
                          {"Z", 196, true, false},
                          {"A", 150, false, true},
                          {"z", 106, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        SetPointWdg popup(QLatin1String(c.axis), QStringLiteral("1.000"), &host);
        popup.show();
        EXPECT_EQ(popup.height(), c.height);
        // The height the drawer measures must agree with the real one for each axis.
        EXPECT_EQ(popup.measuredDrawerHeight(), c.height);
        EXPECT_EQ(child<QWidget>(popup, "widgetSetZ")->isVisible(), c.zArea);
        EXPECT_EQ(child<QWidget>(popup, "widgetSetA")->isVisible(), c.aArea);
        EXPECT_EQ(child<QPushButton>(popup, "btnBrdrZero")->text(),
                  QLatin1String(c.axis) + QStringLiteral(" = 0"));
        EXPECT_EQ(child<QPushButton>(popup, "btnBrdrSetPointAxis")->text(),
                  QStringLiteral("Set ") + QLatin1String(c.axis));
    }
}

TEST(ValuePopups, SetPointSendsZeroTheTypedValueAndTheFastMove)
{
    QWidget host;
    SetPointWdg z(QStringLiteral("Z"), QString(), &host);
    z.show();
    QSignalSpy points(&z, &SetPointWdg::sigSendControlPointValue);
    QSignalSpy clears(&z, &SetPointWdg::sigZClear);
    EXPECT_EQ(text(z, "label_max"), "0.000");
    // Shown with three decimals, so 0.1234 appears as 0.123.
    z.sltUpdateZMaxDelta(0.1234);
    EXPECT_EQ(text(z, "label_max"), "0.123");

    auto* value = child<UnitDoubleSpinBox>(z, "dspbValue");
    // The unit box wraps a plain spin box, and the keys have to go to that inner field.
    auto* field = value->findChild<QDoubleSpinBox*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // With the old text selected, typing replaces it; otherwise the digits would be inserted into
    // it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("7.125"));
    // Three signals follow: the zero button sends 0 whatever is typed, the set button sends 7.125,
    // and Return does the same as the set button. The typed value therefore survives the zero
    // button.
    click(z, "btnBrdrZero");
    click(z, "btnBrdrSetPointAxis");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(points.count(), 3);
    EXPECT_EQ(points[0][0].toString(), "Z");
    EXPECT_DOUBLE_EQ(points[0][1].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(points[1][1].toDouble(), 7.125);
    EXPECT_DOUBLE_EQ(points[2][1].toDouble(), 7.125);
    click(z, "btnBrdrClear");
    EXPECT_EQ(clears.count(), 1);
    // None of these actions closes the popup, so several values can be sent in a row.
    EXPECT_FALSE(z.isClosing());
    EXPECT_TRUE(z.isVisible());

    SetPointWdg a(QStringLiteral("A"), QString(), &host);
    a.show();
    QSignalSpy moves(&a, &SetPointWdg::sigFastMove);
    auto* angle = child<UnitDoubleSpinBox>(a, "dspbAFastMoveValue")->findChild<QDoubleSpinBox*>();
    ASSERT_NE(angle, nullptr);
    angle->setFocus();
    angle->selectAll();
    QTest::keyClicks(angle, QStringLiteral("90"));
    // The button and Return both send the typed angle, hence two moves.
    click(a, "btnBrdrFastMove");
    QTest::keyClick(angle, Qt::Key_Return);
    ASSERT_EQ(moves.count(), 2);
    EXPECT_DOUBLE_EQ(moves[0][0].toDouble(), 90.0);
    EXPECT_DOUBLE_EQ(moves[1][0].toDouble(), 90.0);
}
