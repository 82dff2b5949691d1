/*
 * Drives the unit input widgets through setters, keys, wheel and mouse, and checks the values,
 * texts, signals and inner labels that follow. The helpers reach the inner fields and labels by
 * object name, so renaming a child breaks the tests even if behaviour stays the same. Each test
 * builds its own widgets; those that depend on focus first show the window, activate it and wait
 * until it is active. The typed suite runs one body over both the decimal and the whole-number
 * box, with a small traits struct telling it which type and field name to use.
 */
#include "tests/support/WaitForWindow.h"
#include "widgets/UnitClickableSlider.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "widgets/UnitLineEdit.h"
#include "widgets/UnitSpinBox.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The search is recursive and goes by object name and type; it gives null when nothing matches.
// The field stays owned by the box, so the pointer must not outlive it.
QDoubleSpinBox* decimalField(const UnitDoubleSpinBox& box)
{
    return box.findChild<QDoubleSpinBox*>("doubleSpinBox");
}

QLabel* labelOf(const QWidget& box, const char* name)
{
    return box.findChild<QLabel*>(name);
}

// Takes the text by value because validate() may rewrite both the string and the cursor position.
// Only Invalid counts as a refusal: a lone "-" that could still grow into a number is Intermediate
// and passes as not refused.
bool refusesText(QAbstractSpinBox* field, QString text)
{
    int pos = text.size();
    return field->validate(text, pos) == QValidator::Invalid;
}

// Records the value signals of a decimal box in the order they arrive.
struct SignalLog
{
    // The lambdas hold the address of this log and no receiver object ends the connections with
    // it, so the log must not be copied or moved, and the box must emit nothing once the log is
    // gone.
    explicit SignalLog(UnitDoubleSpinBox& box)
    {
        // QString::number ignores the locale, so the entry reads "double 2.9" under de_DE as well.
        QObject::connect(&box, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged),
                         [this](double v) { entries << "double " + QString::number(v); });
        QObject::connect(&box, &UnitDoubleSpinBox::textChanged,
                         [this](const QString& t) { entries << "text " + t; });
        QObject::connect(&box, QOverload<int>::of(&UnitDoubleSpinBox::valueChanged),
                         [this](int v) { entries << "int " + QString::number(v); });
    }
    QStringList entries;
};

// Delivers a wheel step to `target` and tells whether someone took it.
bool wheelAccepted(QWidget* target, int delta = 120)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // A delta of 120 is one ordinary wheel notch, which a focused field turns into a single step.
    QWheelEvent wheel(at, target->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Clearing the flag first makes a true result mean that a handler accepted the event, not that
    // it merely started out accepted.
    wheel.setAccepted(false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}

// A slider thickness of 20 pixels, whatever the platform's style says.
class SliderThickness20 : public QProxyStyle
{
public:
    // Pinning this one metric makes the slider positions computable by hand; the other metrics
    // still come from the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_SliderThickness)
            return 20;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

TEST(UnitInputs, NegativeBanClampsRefusesMinusAndRestoresTheMinimum)
{
    UnitDoubleSpinBox box;
    QDoubleSpinBox* field = decimalField(box);
    box.setValue(-3);
    box.setAllowNegative(false);
    EXPECT_EQ(box.getValue(), 0.0);
    EXPECT_TRUE(refusesText(field, "-"));
    EXPECT_TRUE(refusesText(field, "-1"));
    // The locale's minus sign need not be the ASCII hyphen, so it is checked separately.
    EXPECT_TRUE(refusesText(field, QLocale().negativeSign()));
    box.setAllowNegative(true);
    // No range was set yet, so lifting the ban brings back the default lower bound.
    EXPECT_EQ(field->minimum(), -1e39);
    EXPECT_FALSE(refusesText(field, "-"));

    box.setAllowNegative(false);
    // The range arrives while negatives are banned: the field shows 0..10, yet -10 must be
    // remembered, because lifting the ban below has to bring it back.
    box.setRange(-10, 10);
    EXPECT_EQ(field->minimum(), 0.0);
    EXPECT_EQ(field->maximum(), 10.0);
    box.setAllowNegative(true);
    EXPECT_EQ(field->minimum(), -10.0);
    box.setValue(-50);
    EXPECT_EQ(box.getValue(), -10.0);
}

// The field holds at most +-1e39 (its bounds are written out in full at
// every range or decimals change, which at the double's own limits is a
// 309-digit number); it must measure as wide as a field holding every double.
TEST(UnitInputs, ADecimalFieldIsAsWideAsOneHoldingEveryDouble)
{
    for (const bool checked : {false, true}) {
        for (const int decimals : {0, 2, 4}) {
            UnitDoubleSpinBox box;
            box.setRangeChecked(checked);
            box.setDecimals(decimals);
            QDoubleSpinBox* field = decimalField(box);
            // Both hints must be read before setRange() below, since Qt measures a spin box by the
            // text of its bounds.
            const int width = field->sizeHint().width();
            const int least = field->minimumSizeHint().width();
            field->setRange(std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::max());
            EXPECT_EQ(width, field->sizeHint().width()) << checked << " " << decimals;
            EXPECT_EQ(least, field->minimumSizeHint().width()) << checked << " " << decimals;
        }
    }
}

TEST(UnitInputs, ValueChangeEmitsDoubleTextAndTruncatedInt)
{
    for (const char* localeName : {"C", "de_DE"}) {
        // The default locale is shared by the whole process, so it is put back at the end of each
        // round. The checks in between are EXPECT, not ASSERT, because an early return would leave
        // the changed locale to later tests.
        const QLocale previous;
        QLocale::setDefault(QLocale(localeName));
        UnitDoubleSpinBox box;
        SignalLog log(box);
        box.setValue(2.9);
        box.setValue(-2.9);
        // The order is fixed: double, text, int. The text has two decimals and a point even under
        // de_DE, and the int is cut towards zero: -2.9 gives -2, where rounding or flooring would
        // give -3.
        EXPECT_EQ(log.entries, (QStringList{"double 2.9", "text 2.90", "int 2", "double -2.9",
                                            "text -2.90", "int -2"}))
            << localeName;
        EXPECT_EQ(box.text(), "-2.90") << localeName;
        box.setText("4.25");
        EXPECT_EQ(box.getValue(), 4.25) << localeName;

        box.setDecimals(3);
        box.setValue(1.5);
        EXPECT_EQ(box.text(), "1.500") << localeName;
        // Neither 10 nor -1 is accepted as a number of decimals, so the 3 set before stays.
        box.setDecimals(10);
        box.setDecimals(-1);
        EXPECT_EQ(box.getDecimals(), 3) << localeName;

        // Values beyond int stay inside int instead of overflowing the cast.
        log.entries.clear();
        box.setValue(1e300);
        // Index 2 is the int entry of the triple. value() returns an empty string if the entry is
        // absent, so a missing signal fails the comparison instead of stopping the run.
        EXPECT_EQ(log.entries.value(2), "int " + QString::number(std::numeric_limits<int>::max()))
            << localeName;
        QLocale::setDefault(previous);
    }
}

TEST(UnitInputs, DashTextShowsAMarkAndKeepsTheValue)
{
    UnitDoubleSpinBox box;
    // isVisible() is true only when the ancestors are shown too, so the label checks below need a
    // shown box.
    box.show();
    box.setValue(7);
    box.setText("-");
    EXPECT_EQ(box.getValue(), 7.0);
    EXPECT_TRUE(decimalField(box)->findChild<QLineEdit*>()->text().isEmpty());
    EXPECT_TRUE(labelOf(box, "directionLabel")->isVisible());
    EXPECT_EQ(labelOf(box, "directionLabel")->text(), "-");
    box.setText("5");
    EXPECT_EQ(box.getValue(), 5.0);
    EXPECT_FALSE(labelOf(box, "directionLabel")->isVisible());
    // Text that is neither a number nor the dash sets 0, whereas the dash left 7 in place.
    box.setText("five");
    EXPECT_EQ(box.getValue(), 0.0);
}

TEST(UnitInputs, UnitTextsAndTheirPlacement)
{
    UnitDoubleSpinBox box;
    EXPECT_EQ(box.getUnit(), "mm");
    box.setUnit(UnitDoubleSpinBox::Centimeter);
    EXPECT_EQ(box.getUnit(), "cm");
    // The value 3 matches none of the named units, so both the unit and its label become empty.
    box.setUnit(static_cast<UnitDoubleSpinBox::UnitType>(3));
    EXPECT_EQ(box.getUnit(), "");
    EXPECT_EQ(labelOf(box, "unitLabel")->text(), "");
    box.setCustomUnit("mm/min");
    // Called without an argument, setCustomUnit() reads the text back.
    EXPECT_EQ(box.setCustomUnit(), "mm/min");

    QDoubleSpinBox* field = decimalField(box);
    QLabel* unit = labelOf(box, "unitLabel");
    box.resize(200, 34);
    box.show();
    // The first resize lets the layout size the field, so its frame can be measured as width minus
    // contents. Adding that to 122 gives contents of exactly 120, which the expected positions
    // rely on.
    box.resize(122 + field->width() - field->contentsRect().width(), 34);
    box.layout()->activate();
    ASSERT_EQ(field->contentsRect().width(), 120);
    const int frame = field->style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth);
    struct Case
    {
        int labelWidth;
        bool arrows;
        int x;
    };
    // Without arrows a 20 wide label sits at 120 - 20 - 13 = 87; arrows take 12 more, giving 75. A
    // 110 wide label would land at -3, so it stops at the frame width instead.
    const Case cases[] = {{20, false, 87}, {20, true, 75}, {110, false, frame}};
    for (const Case& c : cases) {
        unit->setFixedWidth(c.labelWidth);
        box.SetDoubleSpinBoxSymbols(c.arrows);
        box.adjustUnitLabelPosition();
        EXPECT_EQ(unit->parentWidget(), field);
        EXPECT_EQ(unit->x(), c.x) << c.labelWidth << " " << c.arrows;
    }
}

TEST(UnitInputs, WheelActsOnlyOnAFocusedField)
{
    QScrollArea page;
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    auto* layout = new QVBoxLayout(content);
    auto* box = new UnitDoubleSpinBox;
    auto* counter = new UnitSpinBox;
    layout->addWidget(box);
    layout->addWidget(counter);
    // The layout is installed before this call, as QScrollArea requires; the page then owns the
    // content and both boxes.
    page.setWidget(content);
    page.resize(300, 200);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(testwait::windowActive(&page));

    auto* intField = counter->findChild<QSpinBox*>("spinBox");
    QAbstractSpinBox* fields[] = {decimalField(*box), intField};
    for (QAbstractSpinBox* field : fields) {
        // Without focus the event still counts as taken, though neither value changes.
        EXPECT_TRUE(wheelAccepted(field));
        EXPECT_EQ(box->getValue(), 0.0);
        EXPECT_EQ(counter->getValue(), 0);
        EXPECT_EQ(page.verticalScrollBar()->value(), 0);
    }
    for (QAbstractSpinBox* field : fields) {
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        wheelAccepted(field);
    }
    EXPECT_EQ(box->getValue(), 1.0);
    EXPECT_EQ(counter->getValue(), 1);
}

TEST(UnitInputs, ReturnKeyTakesTheTypedValueAndLetsGoOfFocus)
{
    UnitDoubleSpinBox box;
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(testwait::windowActive(&box));
    QDoubleSpinBox* field = decimalField(box);
    field->setFocus();
    QSignalSpy values(&box, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged));
    QSignalSpy returns(&box, &UnitDoubleSpinBox::returnPress);
    // Selecting everything makes the typed 7 replace the shown text instead of joining it.
    field->selectAll();
    QTest::keyClicks(field, "7");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(box.getValue(), 7.0);
    // Typing and Return may each report a value, so the number of signals is left open, while
    // returnPress must come exactly once.
    EXPECT_FALSE(values.isEmpty());
    EXPECT_EQ(returns.count(), 1);
    EXPECT_FALSE(field->hasFocus());
}

// In a comma-decimal locale the point is the group separator, so "1.5"
// typed into a depth would read as 15 mm: the field takes either mark as the
// decimal one and shows the locale's.
TEST(UnitInputs, TypedPointIsTheDecimalMarkInACommaLocale)
{
    struct Case
    {
        const char* locale;
        const char* typed;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"de_DE", "1.5", 1.5, "1,500"},      {"de_DE", "1,5", 1.5, "1,500"},
        {"de_DE", "-0.25", -0.25, "-0,250"}, {"de_DE", "12", 12.0, "12,000"},
        {"C", "1.5", 1.5, "1.500"},          {"C", "2.125", 2.125, "2.125"},
    };
    for (const Case& c : cases) {
        UnitDoubleSpinBox box;
        // Set on the box, the locale passes down to the inner field.
        box.setLocale(QLocale(c.locale));
        box.setDecimals(3);
        box.setRange(-100.0, 100.0);
        box.show();
        QApplication::setActiveWindow(&box);
        ASSERT_TRUE(testwait::windowActive(&box));
        QDoubleSpinBox* field = decimalField(box);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(box.getValue(), c.value) << c.locale << " " << c.typed;
        // Reads the inner line edit because it holds what the user sees, with the locale's own
        // mark: "1.5" typed under de_DE shows as "1,500".
        EXPECT_EQ(field->findChild<QLineEdit*>()->text().toStdString(), c.shown)
            << c.locale << " " << c.typed;
    }
}

TEST(UnitInputs, IntegerBoxTextRangeAndDirectionMark)
{
    UnitSpinBox box;
    box.show();
    QSignalSpy texts(&box, &UnitSpinBox::textChanged);
    box.setValue(-5);
    // Negatives are refused from the start, so -5 becomes 0.
    EXPECT_EQ(box.getValue(), 0);
    box.setText("42");
    EXPECT_EQ(box.text(), "42");
    EXPECT_EQ(texts.takeLast().at(0).toString(), "42");
    // The text must be a number as a whole: "4x" gives 0, not 4.
    box.setText("4x");
    EXPECT_EQ(box.getValue(), 0);
    box.setRange(-10, 10);
    box.setAllowNegative(true);
    box.setValue(-20);
    EXPECT_EQ(box.getValue(), -10);
    // Banning negatives corrects a value already held, here from -10 to 0.
    box.setAllowNegative(false);
    EXPECT_EQ(box.getValue(), 0);

    box.setDirectionText("X");
    EXPECT_EQ(box.getDirectionText(), "X");
    EXPECT_TRUE(labelOf(box, "directionLabel")->isVisible());
    EXPECT_EQ(labelOf(box, "directionLabel")->x(), 10);
    box.setDirectionText("");
    EXPECT_FALSE(labelOf(box, "directionLabel")->isVisible());
}

TEST(UnitInputs, LineEditKeepsTextClearOfItsUnit)
{
    UnitLineEdit edit;
    edit.resize(150, 30);
    edit.show();
    EXPECT_EQ(edit.unitText(), "mm");
    edit.setUnitText("mm/s");
    auto* label = edit.findChild<QLabel*>();
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    EXPECT_EQ(label->width(), QFontMetrics(edit.font()).horizontalAdvance("mm/s") + 12);
    // The label sits against the inner right edge. With a frame of 1 and a label 40 wide it would
    // start at 109 and be 28 high, and the text margin below would be 41.
    EXPECT_EQ(label->geometry(),
              QRect(150 - label->width() - frame, frame, label->width(), 30 - 2 * frame));
    EXPECT_EQ(edit.textMargins().right(), label->width() + frame);
}

TEST(UnitInputs, SliderJumpsToTheClickAndReportsAtRelease)
{
    // setStyle() does not take ownership, so the style is declared ahead of the sliders and
    // outlives them.
    SliderThickness20 style;
    struct Case
    {
        Qt::Orientation orientation;
        int min, max;
        int at;
        int value;
    };
    // A 220 long slider with a 20 handle has 200 of travel starting at 10: position 110 is halfway
    // and gives 50, while 5 and 400 are held to the ends. Vertical sliders have their maximum at
    // the top. In the wide range 160 gives 3/4 of 4000000000, less 2000000000, so the intermediate
    // results exceed a 32-bit int.
    const Case cases[] = {
        {Qt::Horizontal, 0, 100, 5, 0},
        {Qt::Horizontal, 0, 100, 10, 0},
        {Qt::Horizontal, 0, 100, 110, 50},
        {Qt::Horizontal, 0, 100, 210, 100},
        {Qt::Horizontal, 0, 100, 400, 100},
        {Qt::Vertical, 0, 100, 10, 100},
        {Qt::Vertical, 0, 100, 210, 0},
        {Qt::Horizontal, -2000000000, 2000000000, 110, 0},
        {Qt::Horizontal, -2000000000, 2000000000, 210, 2000000000},
        {Qt::Horizontal, -2000000000, 2000000000, 160, 1000000000},
    };
    for (const Case& c : cases) {
        UnitClickableSlider slider(c.orientation);
        slider.setStyle(&style);
        slider.setRange(c.min, c.max);
        slider.resize(c.orientation == Qt::Horizontal ? QSize(220, 24) : QSize(24, 220));
        slider.show();
        QSignalSpy changed(&slider, &QSlider::valueChanged);
        QSignalSpy user(&slider, &UnitClickableSlider::userValueChanged);
        const QPoint at = c.orientation == Qt::Horizontal ? QPoint(c.at, 12) : QPoint(12, c.at);
        QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(slider.value(), c.value) << c.at;
        // The press already moves the value, but the user signal waits for the release, and
        // valueChanged stays silent throughout.
        EXPECT_TRUE(user.isEmpty());
        QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(changed.isEmpty()) << c.at;
        ASSERT_EQ(user.count(), 1);
        EXPECT_EQ(user.at(0).at(0).toInt(), c.value) << c.at;
    }

    UnitClickableSlider narrow(Qt::Horizontal);
    narrow.setStyle(&style);
    narrow.setRange(5, 100);
    // At 15 wide the 20 handle leaves no travel to divide by, and the result must be the minimum.
    narrow.resize(15, 24);
    EXPECT_EQ(narrow.valueFromPosition(QPoint(14, 5)), 5);
}

namespace {

// What the decimal and the whole-number box hold once, seen through each.
template <typename Box> class UnitBoxesAlike : public ::testing::Test
{
};

// The traits let the shared test body name the box type and find its inner field.
struct DecimalBox
{
    using Box = UnitDoubleSpinBox;
    static const char* fieldName() { return "doubleSpinBox"; }
};
struct WholeBox
{
    using Box = UnitSpinBox;
    static const char* fieldName() { return "spinBox"; }
};
using UnitBoxKinds = ::testing::Types<DecimalBox, WholeBox>;

} // namespace

TYPED_TEST_SUITE(UnitBoxesAlike, UnitBoxKinds);

TYPED_TEST(UnitBoxesAlike, UnitNamesTheCheckedRangeAndTheOwnersFinding)
{
    using Box = typename TypeParam::Box;
    Box box;
    struct Unit
    {
        typename Box::UnitType type;
        const char* text;
    };
    for (const Unit& u :
         {Unit{Box::Meter, "m"}, Unit{Box::Centimeter, "cm"}, Unit{Box::Millimeter, "mm"}}) {
        box.setUnit(u.type);
        EXPECT_EQ(box.getUnit(), u.text);
        EXPECT_EQ(labelOf(box, "unitLabel")->text(), u.text);
    }
    EXPECT_TRUE(box.unitToString(static_cast<typename Box::UnitType>(3)).isEmpty());

    // Checked: a value below a refused 0 is kept and reported; within the
    // range the owner's finding shows; unchecked, nothing is reported.
    box.setRangeChecked(true);
    box.setFieldLabel("Passes");
    box.setRange(-5, 10);
    box.setAllowNegative(false);
    box.setValue(-2);
    EXPECT_EQ(box.getValue(), -2);
    // The message names 0, the bound in force under the ban, not the -5 passed to setRange(), and
    // begins with the field label.
    EXPECT_TRUE(box.rangeError().startsWith("Passes: enter a value from 0"))
        << box.rangeError().toStdString();
    EXPECT_TRUE(box.property("invalid").toBool());
    box.setValue(3);
    // With 3 inside the range, the owner's text is returned as given, without the label in front.
    box.setCheckError("Passes exceed the stock.");
    EXPECT_EQ(box.rangeError(), "Passes exceed the stock.");
    box.setCheckError(QString());
    EXPECT_TRUE(box.rangeError().isEmpty());
    EXPECT_FALSE(box.property("invalid").toBool());
    box.setRangeChecked(false);
    box.setValue(20);
    EXPECT_EQ(box.getValue(), 10) << "unchecked, the range clamps";
    EXPECT_TRUE(box.rangeError().isEmpty());
    // The type of box depends on the template parameter, so the template keyword is needed for the
    // call to parse.
    EXPECT_NE(box.template findChild<QAbstractSpinBox*>(TypeParam::fieldName()), nullptr);
}
