// The round jog pad, clicked: each direction button jogs by the selected
// step with its own direction text, and the zero button homes.
#include "ui/device/CircularControlWidget.h"
#include "widgets/CusComboBox.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

// Shows a real CircularControlWidget, presses its buttons with synthetic clicks and reads the
// emitted signals back through QSignalSpy. A jog carries the direction as a std::string, then the
// step and a flag; the spy keeps arguments as QVariant, so the type is declared to Qt here and
// registered in each test before a spy is made. Every test builds its own pad, so the step starts
// again at 10.
Q_DECLARE_METATYPE(std::string)

namespace {

QPushButton* padButton(CircularControlWidget& pad, const char* name)
{
    auto* button = pad.findChild<QPushButton*>(QString::fromLatin1(name));
    // EXPECT and not ASSERT, since ASSERT returns no value; a missing button comes back as null
    // for the caller to check.
    EXPECT_NE(button, nullptr) << name;
    return button;
}

} // namespace

TEST(JogPad, EachDirectionButtonJogsByTheSelectedStep)
{
    qRegisterMetaType<std::string>("std::string");
    CircularControlWidget pad;
    pad.show();
    auto* steps = pad.findChild<CusComboBox*>(QStringLiteral("comboBox"));
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->currentText(), "10");
    // This step differs from the initial 10, so the 0.01 read below proves that the selection is
    // used.
    steps->setCurrentIndex(steps->findText(QStringLiteral("0.01")));
    QSignalSpy jogs(&pad, &CircularControlWidget::sigSetJog);

    struct Case
    {
        const char* button;
        const char* label;
        const char* direction;
    };
    // The positive directions drop the sign that the label shows: X+ sends X, while X- sends X-.
    const Case cases[] = {{"CoordinateDirectionBtnSubX", "X-", "X-"},
                          {"CoordinateDirectionBtnAddX", "X+", "X"},
                          {"CoordinateDirectionBtnSubY", "Y-", "Y-"},
                          {"CoordinateDirectionBtnAddY", "Y+", "Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton* button = padButton(pad, c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.label);
        jogs.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(jogs.count(), 1);
        EXPECT_EQ(jogs[0][0].value<std::string>(), c.direction);
        EXPECT_DOUBLE_EQ(jogs[0][1].toDouble(), 0.01);
        EXPECT_FALSE(jogs[0][2].toBool());
    }
}

TEST(JogPad, TheTopButtonJogsMinusY)
{
    qRegisterMetaType<std::string>("std::string");
    CircularControlWidget pad;
    pad.show();
    EXPECT_EQ(pad.size(), QSize(180, 180));
    // On a pad 180 wide, x = 91 is about the middle and y = 20 is near the top edge; the lookup by
    // position catches a layout that puts another button there.
    QWidget* top = pad.childAt(91, 20);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->objectName(), "CoordinateDirectionBtnSubY");
    QSignalSpy jogs(&pad, &CircularControlWidget::sigSetJog);
    // The press lands on whatever lies under the pad's point.
    QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(&pad, QPoint(91, 20)));
    ASSERT_EQ(jogs.count(), 1);
    EXPECT_EQ(jogs[0][0].value<std::string>(), "Y-");
    EXPECT_DOUBLE_EQ(jogs[0][1].toDouble(), 10.0);
}

TEST(JogPad, ADisabledZeroButtonEmitsNothingAndTheDirectionsStayUsable)
{
    qRegisterMetaType<std::string>("std::string");
    CircularControlWidget pad;
    pad.show();
    QSignalSpy homes(&pad, &CircularControlWidget::sigSetHomeAllAxes);
    QSignalSpy jogs(&pad, &CircularControlWidget::sigSetJog);
    QPushButton* zero = padButton(pad, "zeroBtn");
    ASSERT_NE(zero, nullptr);
    QTest::mouseClick(zero, Qt::LeftButton);
    // This first click shows that the button works, so a count still at 1 after disabling it means
    // that the second click sent nothing.
    EXPECT_EQ(homes.count(), 1);

    pad.setZeroBtnEnabled(false);
    QTest::mouseClick(zero, Qt::LeftButton);
    EXPECT_EQ(homes.count(), 1);
    QTest::mouseClick(padButton(pad, "CoordinateDirectionBtnAddX"), Qt::LeftButton);
    EXPECT_EQ(jogs.count(), 1);
}
