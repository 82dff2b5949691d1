// The diagnosis cards: switches following reports and holding the user's
// click for 1.5 s of virtual time, the switch-and-slider card's commands
// (fan floor, templates, nothing while off), lamps and value texts, and
// the level slider card of its own.

#include "tests/support/FakeUiClock.h"
#include "ui/device/connection/InfoTooltipIcon.h"
#include "ui/device/connection/JsonUiCompositeCard.h"
#include "ui/device/connection/JsonUiSlider.h"
#include "ui/device/connection/JsonUiStateBox.h"
#include "ui/device/connection/JsonUiStateBox2.h"
#include "ui/device/connection/JsonUiSwitch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds cards from small config items, feeds them machine reports as text, and checks both the
// widgets and the command signals they emit. Items come from this helper and reports from the one
// below it, so a test names only the key, the index and the type it cares about. The fixture
// installs a fake clock as the default before a test body creates its cards, so hold times pass by
// advancing that clock and not by waiting. Signal spies attached after any preparatory widget
// change record what a card sends. The slider fixture at the end derives from the first one and so
// shares its clock handling.
JsonItemConfig element(const QString& id, const QString& value,
                       const QString& type = QStringLiteral("bool"))
{
    JsonItemConfig item;
    item.id = id;
    item.title = id;
    // The reference splits at its first colon: "V:3" gives key "V" and index 3. Without a colon,
    // indexOf returns -1 and both left and mid take the whole text, so callers here pass a colon.
    const int colon = value.indexOf(QLatin1Char(':'));
    item.valueKey = value.left(colon);
    item.valueIndex = value.mid(colon + 1).toInt();
    item.valueType = type;
    // The same pair goes into every item, whatever its id, so a click that turns a switch on sends
    // M331 and one that turns it off sends M332.
    item.cmdOn = QStringLiteral("M331");
    item.cmdOff = QStringLiteral("M332");
    return item;
}

// fromLatin1 maps byte for byte, so keep the report texts passed here to plain ASCII.
MachineStatusData report(const char* text)
{
    return MachineStatusData::fromReport(QString::fromLatin1(text));
}

class DiagnosisCards : public ::testing::Test
{
protected:
    // Runs before the test body, so the clock is in place when the first card is constructed.
    void SetUp() override { AbstractJsonWidget::setDefaultClock(clock); }
    // The default is static and outlasts the fixture, so it is cleared to keep this test's clock
    // out of the next test.
    void TearDown() override { AbstractJsonWidget::setDefaultClock(nullptr); }

    // The test framework creates a new fixture object for each test, so time advanced in one test
    // does not carry over into another.
    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
};

} // namespace

TEST_F(DiagnosisCards, SwitchFollowsBoolValuesWithoutSending)
{
    struct Case
    {
        const char* text;
        bool on;
    };
    // Numbers count as on when they are not zero, so "5" is on. The word is matched without regard
    // to case, and other text such as "yes" reads as off.
    const std::vector<Case> cases = {
        {"1", true}, {"5", true}, {"0", false}, {"TRUE", true}, {"yes", false}};
    for (const Case& c : cases) {
        JsonUiSwitch card(element("sw_vacuum", "V:0"));
        // Starts from the opposite state, so a report that changed nothing would fail the check.
        // It happens before the spies exist, so it adds nothing to their counts.
        card.checkBox()->setChecked(!c.on);
        QSignalSpy commands(&card, &AbstractJsonWidget::sendCommand);
        QSignalSpy clicked(&card, &AbstractJsonWidget::switchClicked);
        card.updateUi(MachineStatusData::fromReport(QStringLiteral("{V:%1}").arg(c.text)));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(card.checkBox()->isChecked(), c.on);
        EXPECT_EQ(card.getCurrentValue().toBool(), c.on);
        // Following the machine must not echo a command back to it; only switchClicked tells
        // listeners the new state.
        EXPECT_EQ(commands.count(), 0);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.at(0).at(0).toBool(), c.on);
    }

    // No value: the switch stays as it is and says nothing.
    JsonUiSwitch card(element("sw_vacuum", "V:3"));
    card.checkBox()->setChecked(true);
    QSignalSpy clicked(&card, &AbstractJsonWidget::switchClicked);
    // V holds one value, at index 0, so the item's index 3 finds nothing.
    card.updateUi(report("{V:0}"));
    EXPECT_TRUE(card.checkBox()->isChecked());
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(DiagnosisCards, DisablingFollowsTheReport)
{
    JsonItemConfig inverted = element("sw_door", "D:0");
    inverted.disabledKey = QStringLiteral("door");
    inverted.disabledInverted = true;
    JsonUiSwitch card(inverted);
    card.updateUi(report("{D:1}")); // no door value: inverted, so disabled
    EXPECT_FALSE(card.checkBox()->isEnabled());
    // The door value now reads true, which the inversion turns into enabled.
    card.updateUi(report("{D:1|door:1}"));
    EXPECT_TRUE(card.checkBox()->isEnabled());

    // Switch and slider share the key F at different indexes: from "F:1,40" the switch takes 1 and
    // the slider takes 40.
    JsonItemConfig plain = element("sw_spindlefan", "F:0");
    plain.disabledKey = QStringLiteral("door");
    JsonItemConfig slider = element("sl_fan", "F:1", QStringLiteral("int"));
    JsonUiCompositeCard composite(plain, slider);
    // The switch reads on, yet a disabled card keeps its slider disabled.
    composite.updateUi(report("{F:1,40|door:1}"));
    EXPECT_TRUE(composite.checkBox()->isChecked());
    EXPECT_FALSE(composite.checkBox()->isEnabled());
    EXPECT_FALSE(composite.slider()->isEnabled());
    EXPECT_FALSE(composite.valueLabel()->isEnabled());
    // Lifting the disabling is enough to free the slider in the same update, because the switch
    // still reads on.
    composite.updateUi(report("{F:1,40|door:0}"));
    EXPECT_TRUE(composite.slider()->isEnabled());
    EXPECT_TRUE(composite.valueLabel()->isEnabled());
}

TEST_F(DiagnosisCards, AClickHoldsTheSwitchForOneAndAHalfSeconds)
{
    JsonUiSwitch card(element("sw_vacuum", "V:0"));
    QSignalSpy commands(&card, &AbstractJsonWidget::sendCommand);
    // click() acts as the user does: it toggles the box from off to on and emits the signals of a
    // real click, unlike setChecked.
    card.checkBox()->click();
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), "M331");

    // The machine still reports the old state right after the click; applying it would make the
    // switch jump back.
    card.updateUi(report("{V:0}"));
    clock->advance(1499);
    card.updateUi(report("{V:0}"));
    EXPECT_TRUE(card.checkBox()->isChecked());
    // The hold ends at 1500 ms exactly, not after it. The reports at 0 and 1499 ms did not prolong
    // it, or this one would be ignored too.
    clock->advance(1);
    card.updateUi(report("{V:0}"));
    EXPECT_FALSE(card.checkBox()->isChecked());

    card.checkBox()->click();
    EXPECT_EQ(commands.last().at(0).toString(), "M331");
    // This second click comes with no time passed since the first: the hold blocks reports, not
    // the user.
    card.checkBox()->click();
    EXPECT_EQ(commands.last().at(0).toString(), "M332");
}

TEST_F(DiagnosisCards, CompositeSliderCommands)
{
    struct Case
    {
        const char* switchId;
        const char* cmd;
        int released;
        const char* sent;
    };
    // The two fan switches raise the sent value to at least 20, so 10 and 19 become 20 while 25
    // stays; the light has no such floor and sends 10. Each {value} is replaced, as in "S1500
    // P1500". With {value/100} the number gets two decimals, 5 becoming 0.05, and a plain {value}
    // beside it stays as literal text. A template without a placeholder goes out unchanged.
    const std::vector<Case> cases = {
        {"sw_spindlefan", "M106 S{value}", 10, "M106 S20"},
        {"sw_powerFan", "M107 S{value}", 19, "M107 S20"},
        {"sw_powerFan", "M107 S{value}", 25, "M107 S25"},
        {"sw_light", "M355 S{value}", 10, "M355 S10"},
        {"sw_light", "M355 S{value} P{value}", 1500, "M355 S1500 P1500"},
        {"sw_laser", "M3 S{value/100}", 150, "M3 S1.50"},
        {"sw_laser", "M3 S{value/100} {value}", 5, "M3 S0.05 {value}"},
        {"sw_laser", "M5", 40, "M5"},
    };
    // Number text never follows the user's locale.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        // A German default writes a decimal comma, so locale-aware formatting would give "S1,50"
        // and not "S1.50".
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            JsonItemConfig slider = element("sl_level", "L:0", QStringLiteral("int"));
            // QSlider clamps setValue to its range, so the maximum has to lie above the largest
            // released value, 1500.
            slider.maxValue = 2000;
            slider.cmd = QString::fromLatin1(c.cmd);
            JsonUiCompositeCard card(element(c.switchId, "S:0"), slider);
            QSignalSpy commands(&card, &AbstractJsonWidget::sendCommand);
            // The slider sends only while the switch is on. This click's own M331 is command 0,
            // which is why the slider's command is looked up at index 1.
            card.checkBox()->click();
            ASSERT_EQ(commands.count(), 1);
            card.slider()->setValue(c.released);
            // sliderReleased is emitted only on a change from down to up, so the handle must be
            // pressed before it can be released.
            card.slider()->setSliderDown(true);
            card.slider()->setSliderDown(false); // the release
            SCOPED_TRACE(std::string(c.cmd) + " at " + std::to_string(c.released));
            ASSERT_EQ(commands.count(), 2);
            EXPECT_EQ(commands.at(1).at(0).toString(), c.sent);
            EXPECT_EQ(card.slider()->value(), c.released); // the floor is only in the command
            EXPECT_EQ(card.valueLabel()->text(), QString::number(c.released));
        }
    }
    // The default locale belongs to the whole process, so German must not stay set for the tests
    // that follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(DiagnosisCards, CompositeSendsNothingWhileOffAndHoldsTheSlider)
{
    JsonItemConfig slider = element("sl_fan", "F:1", QStringLiteral("int"));
    slider.cmd = QStringLiteral("M106 S{value}");
    slider.minValue = 0;
    slider.maxValue = 100;
    JsonUiCompositeCard card(element("sw_spindlefan", "F:0"), slider);
    // A composite card takes two grid rows, one for the switch and one for the slider's share of
    // the height.
    EXPECT_EQ(card.rowSpan(), 2);
    EXPECT_EQ(card.height(), 120);
    QSignalSpy commands(&card, &AbstractJsonWidget::sendCommand);
    card.slider()->setValue(50);
    // Calls the release handler directly with the switch still off, so the value 50 is not sent.
    card.onSliderReleased();
    EXPECT_EQ(commands.count(), 0);

    // The report sets switch and slider, and enables the slider with the switch.
    card.updateUi(report("{F:1,70}"));
    EXPECT_TRUE(card.checkBox()->isChecked());
    EXPECT_TRUE(card.slider()->isEnabled());
    EXPECT_EQ(card.slider()->value(), 70);
    EXPECT_EQ(card.valueLabel()->text(), "70");
    // Setting the slider from a report must not count as a user's release, or each report would be
    // sent back as a command.
    EXPECT_EQ(commands.count(), 0);

    card.slider()->setValue(30);
    // The switch is on through the report alone, without a click, and that is enough for the
    // slider to send.
    card.onSliderReleased();
    ASSERT_EQ(commands.count(), 1);
    card.updateUi(report("{F:1,70}"));
    EXPECT_EQ(card.slider()->value(), 30); // held after the release
    // The hold from the release has run out here, so from now on only the pressed handle can keep
    // the value at 30.
    clock->advance(1500);
    card.slider()->setSliderDown(true); // held while the handle is down
    card.updateUi(report("{F:1,80}"));
    EXPECT_EQ(card.slider()->value(), 30);
    // Letting go counts as another release and starts a new hold, so the clock must move a further
    // 1500 ms before a report is applied.
    card.slider()->setSliderDown(false);
    commands.clear();
    clock->advance(1500);
    // The slider still takes the reported 80 although the same report turns the switch off and
    // disables it.
    card.updateUi(report("{F:0,80}"));
    EXPECT_EQ(card.slider()->value(), 80);
    EXPECT_FALSE(card.checkBox()->isChecked());
    EXPECT_FALSE(card.slider()->isEnabled());
}

TEST_F(DiagnosisCards, LampsAndValueTexts)
{
    // Style sheets are compared as exact text, so the leading space and the final semicolon are
    // part of the expectation.
    const QString blue = QStringLiteral(" image:url(:/images/diagnose/bluelight.svg);");
    const QString gray = QStringLiteral(" image:url(:/images/diagnose/graylight.svg);");
    struct LampCase
    {
        const char* report;
        bool lit;
    };
    for (const LampCase& c : std::vector<LampCase>{{"{P:1}", true},
                                                   {"{P:7}", true},
                                                   {"{P:0}", false},
                                                   {"{P:x}", false},
                                                   {"{Q:1}", false}}) {
        // The item is read as an int and any number but zero lights the lamp, so 7 does. Text that
        // is no number, such as "x", converts to 0 and leaves it gray, as does a missing key.
        JsonUiStateBox lamp(element("st_probe", "P:0", QStringLiteral("int")));
        lamp.updateUi(report(c.report));
        EXPECT_EQ(lamp.lamp()->styleSheet(), c.lit ? blue : gray) << c.report;
    }

    struct TextCase
    {
        const char* format;
        const char* report;
        const char* shown;
        bool lit;
    };
    // An empty format shows the bare value. The lamp follows the finished text, not the value: an
    // empty value with "{value}{unit}" still yields "mm" and lights it, while an empty result
    // shows "Null" and does not. A key missing from the report gives "Null" whatever the format
    // says.
    const std::vector<TextCase> cases = {
        {"{value} {unit} ({value})", "{T:42}", "42 mm (42)", true},
        {"", "{T:42}", "42", true},
        {"", "{T:}", "Null", false},
        {"{value}{unit}", "{T:}", "mm", true},
        {"{value} {unit}", "{X:42}", "Null", false},
    };
    for (const TextCase& c : cases) {
        JsonItemConfig item = element("st_temp", "T:0", QStringLiteral("text"));
        item.unit = QStringLiteral("mm");
        item.format = QString::fromLatin1(c.format);
        JsonUiStateBox2 box(item);
        // The placeholder text stands before the first report, so a card never starts out blank.
        EXPECT_EQ(box.valueLabel()->text(), "Null");
        box.updateUi(report(c.report));
        SCOPED_TRACE(std::string(c.format) + " with " + c.report);
        EXPECT_EQ(box.valueLabel()->text(), c.shown);
        EXPECT_EQ(box.lamp()->styleSheet(), c.lit ? blue : gray);
    }
}

TEST_F(DiagnosisCards, HeaderShowsIconTitleAndHelpOnlyWithADescription)
{
    JsonItemConfig item = element("st_temp", "T:0");
    item.icon = QStringLiteral("temp.svg");
    item.title = QStringLiteral("Temperature");
    JsonUiStateBox plain(item);
    EXPECT_EQ(plain.objectName(), "CardWidget");
    EXPECT_EQ(plain.height(), 48);
    // Child widgets are named by a prefix plus the item's id, and these lookups depend on that
    // pattern.
    EXPECT_EQ(plain.findChild<QLabel*>("icon_st_temp")->styleSheet(),
              " image:url(:/images/diagnose/temp.svg);");
    EXPECT_EQ(plain.findChild<QLabel*>("label_title_st_temp")->text(), "Temperature");
    // isHidden tells whether the icon itself was hidden. isVisible would be false here in any
    // case, because the card was never shown.
    EXPECT_TRUE(plain.findChild<InfoTooltipIcon*>()->isHidden());

    item.description = QStringLiteral("Spindle motor temperature");
    JsonUiStateBox helped(item);
    // A child counts as visible only when its parents are shown, so the card must be shown before
    // isVisible can mean anything.
    helped.show();
    InfoTooltipIcon* icon = helped.findChild<InfoTooltipIcon*>();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->helpText(), "Spindle motor temperature");
}

// The level slider card of its own: its labels, the command on release
// raised to the default value, the hold-off, and the related switch.
class JsonUiSliderCard : public DiagnosisCards
{
protected:
    // The slider reads index 1 of S, so "S:1,450" sets it to 450. The default of 200 acts as the
    // lowest value a release sends.
    static JsonItemConfig levelElement()
    {
        JsonItemConfig item = element("sl_spindle", "S:1", QStringLiteral("int"));
        item.minValue = 0;
        item.maxValue = 1000;
        item.cmd = QStringLiteral("M3 S{value}");
        item.defaultValue = 200;
        return item;
    }
    // Sets the value first, so the release handler finds it in place, then presses and lets go
    // once, giving exactly one release signal.
    static void release(JsonUiSlider& card, int value)
    {
        card.slider()->setValue(value);
        card.slider()->setSliderDown(true);
        card.slider()->setSliderDown(false);
    }
};

TEST_F(JsonUiSliderCard, ReleasesSendTheValueRaisedToTheDefault)
{
    const struct
    {
        int released;
        const char* command;
    } cases[] = {{600, "M3 S600"}, {200, "M3 S200"}, {50, "M3 S200"}, {0, "M3 S200"}};
    for (const auto& c : cases) {
        JsonUiSlider card(levelElement());
        QSignalSpy commands(&card, &AbstractJsonWidget::sendCommand);
        release(card, c.released);
        ASSERT_EQ(commands.count(), 1) << c.released;
        EXPECT_EQ(commands.at(0).at(0).toString(), c.command);
        // Only the command is raised: released at 50, the card shows "50" while "M3 S200" is sent.
        EXPECT_EQ(card.valueLabel()->text(), QString::number(c.released));
    }
    // Without a default value the slider's own value goes.
    JsonItemConfig plain = levelElement();
    // An invalid QVariant stands for no default at all, which differs from a default of 0; 30 then
    // passes although it lies below 200.
    plain.defaultValue = QVariant();
    JsonUiSlider card(plain);
    QSignalSpy commands(&card, &AbstractJsonWidget::sendCommand);
    release(card, 30);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), "M3 S30");
}

TEST_F(JsonUiSliderCard, ReportsSetTheSliderAndItsLabelsUnlessHeld)
{
    JsonUiSlider card(levelElement());
    EXPECT_EQ(card.minimumLabel()->text(), "0");
    // The range labels are filled in by a report, so the maximum reads "0" at first although the
    // item's maximum is 1000.
    EXPECT_EQ(card.maximumLabel()->text(), "0");
    EXPECT_EQ(card.rowSpan(), 1);
    // Before any report the card has no current value, which an invalid QVariant expresses and a 0
    // could not.
    EXPECT_FALSE(card.getCurrentValue().isValid());

    card.updateUi(report("{S:1,450}"));
    EXPECT_EQ(card.slider()->value(), 450);
    EXPECT_EQ(card.valueLabel()->text(), "450");
    EXPECT_EQ(card.minimumLabel()->text(), "0");
    EXPECT_EQ(card.maximumLabel()->text(), "1000");

    // Held down, then 1.5 s after the release, reports leave it alone.
    card.slider()->setSliderDown(true);
    card.updateUi(report("{S:1,100}"));
    EXPECT_EQ(card.slider()->value(), 450);
    card.slider()->setSliderDown(false);
    // The release starts the hold, and the card reports itself busy during it.
    EXPECT_TRUE(card.isBusy());
    card.updateUi(report("{S:1,100}"));
    EXPECT_EQ(card.slider()->value(), 450);
    clock->advance(1499);
    card.updateUi(report("{S:1,100}"));
    EXPECT_EQ(card.slider()->value(), 450);
    // This completes 1500 ms since the release, the first moment at which a report is applied
    // again.
    clock->advance(1);
    card.updateUi(report("{S:1,100}"));
    EXPECT_EQ(card.slider()->value(), 100);

    // No value keeps the slider; the disabled reference disables the card.
    card.updateUi(report("{Q:1}"));
    EXPECT_EQ(card.slider()->value(), 100);
    JsonItemConfig guarded = levelElement();
    guarded.disabledKey = QStringLiteral("D");
    guarded.disabledIndex = 0;
    JsonUiSlider locked(guarded);
    // The slider's value is present too, so only the D reference can be what disables the card.
    locked.updateUi(report("{D:1|S:1,300}"));
    EXPECT_FALSE(locked.isEnabled());
    locked.updateUi(report("{D:0|S:1,300}"));
    EXPECT_TRUE(locked.isEnabled());
}

TEST_F(JsonUiSliderCard, ARelatedSwitchGatesTheSlider)
{
    // Declared before the slider card, so it is destroyed after it and the pointer handed over
    // below stays valid for the card's whole life.
    JsonUiSwitch power(element("sw_spindle", "P:0"));
    JsonUiSlider card(levelElement());
    card.setRelatedSwitch(&power);
    QSignalSpy commands(&card, &AbstractJsonWidget::sendCommand);
    release(card, 500);
    EXPECT_EQ(commands.count(), 0) << "the switch is off";

    // The switch sends its own command from its own card, which the spy on the slider card does
    // not see; the single command counted below is the slider's.
    power.checkBox()->click();
    EXPECT_TRUE(card.slider()->isEnabled());
    release(card, 500);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), "M3 S500");

    power.updateUi(report("{P:0}")); // held: the user's click stands
    // Once the click's hold has passed, the report turns the switch off, and the linked slider is
    // disabled without a report of its own.
    clock->advance(1500);
    power.updateUi(report("{P:0}"));
    EXPECT_FALSE(card.slider()->isEnabled()) << "the machine turned it off";

    // The switch is still off, so the release at 700 goes out only because the link is gone. The
    // total of two is 500 and 700.
    card.setRelatedSwitch(nullptr);
    release(card, 700);
    EXPECT_EQ(commands.count(), 2) << "unlinked, it sends again";
}
