// The Device page in the program's window at its narrowest usual width,
// 1000 pixels, with and without a machine: every caption, read-out and
// button shows its whole text and nothing reaches past the window's edge. Only input events reach
// the widgets; the window's picture is saved.
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>

#include <string>

namespace {

using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

class DevicePageFits : public FakeMillRoad
{
protected:
    // The texts on the Device page that do not show whole: a label or
    // button narrower than its text needs, or anything on the page that
    // reaches past the window's right edge; empty when all fit.
    std::string clipped(QWidget* page) const
    {
        std::string found;
        const int right = window->width();
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (!byhand::onScreen(widget) || widget->isWindow())
                continue;
            const QString text = shownText(widget);
            const int edge = widget->mapTo(window, QPoint(widget->width(), 0)).x();
            if (edge > right && widget->width() > 0)
                found += " \"" + widget->objectName().toStdString() + "\" reaches " +
                         std::to_string(edge) + " px;";
            if (text.isEmpty())
                continue;
            // A button's text needs its width and the style's margins;
            // a label's its whole size hint.
            const int needs =
                qobject_cast<QAbstractButton*>(widget)
                    ? widget->fontMetrics().horizontalAdvance(text) +
                          2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget)
                    : widget->minimumSizeHint().width();
            if (widget->width() < needs)
                found += " \"" + text.toStdString() + "\" needs " + std::to_string(needs) +
                         " px, has " + std::to_string(widget->width()) + ";";
        }
        return found;
    }
    static QString shownText(QWidget* widget)
    {
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->wordWrap() ? QString() : label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text();
        return {};
    }
};

} // namespace

TEST_F(DevicePageFits, NothingClipsAt1000Pixels)
{
    machine.withCore([](FakeMachineCore& core) {
        devicelist::answerAsFakeMill(core, "OV1,3,0");
        core.setReply("?",
                      {devicelist::textFrame(
                          0x81, "<Idle|MPos:-375.158,-249.568,-110,0|WPos:0,0,0,0|C:3,0,0,0>")});
    });
    ASSERT_TRUE(showProgramWindow(1000, 720));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    QWidget* elapsed = byhand::find(window, QStringLiteral("label_elatime"));
    ASSERT_TRUE(pumpUntil("the progress captions", [&] { return byhand::onScreen(elapsed); }));
    EXPECT_EQ(window->width(), 1000);
    EXPECT_EQ(clipped(page), "") << "without a machine";
    byhand::saveGrab(window, QStringLiteral("device-page-1000-unconnected"));

    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    ASSERT_TRUE(pumpUntil("the progress captions", [&] { return byhand::onScreen(elapsed); }));
    EXPECT_EQ(window->width(), 1000) << "the page widens the window";
    EXPECT_EQ(clipped(page), "") << "with the machine";
    byhand::saveGrab(window, QStringLiteral("device-page-1000-connected"));
}
