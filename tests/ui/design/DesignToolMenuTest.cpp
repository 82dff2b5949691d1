// The Design page's left tool menu: when the scroll buttons appear, the
// press-and-hold scroll on a fake clock, releasing buttons by name, the
// positions the clicks report, and the hover icon of a checked button.

#include "tests/support/FakeUiClock.h"
#include "tests/support/WaitFor.h"
#include "ui/design/MenuListWidget.h"

#include <QButtonGroup>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct DesignToolMenu : testing::Test
{
    DesignToolMenu()
    {
        // Handed over before any press, so that the hold scroll runs on the fake clock and moves
        // only when a test advances it.
        menu.setClock(clock);
        QObject::connect(&menu, &MenuListWidget::sigMenubuttonClickedById,
                         [this](int id, QPoint at) { clicks << qMakePair(id, at); });
    }

    QPushButton* thin(const char* name) const
    {
        return menu.findChild<QPushButton*>(QLatin1String(name));
    }
    // The height at which the whole menu fits without scrolling: the object button plus the size
    // the button column asks for.
    int neededHeight() const
    {
        return menu.objectButton()->height() +
               menu.findChild<QWidget*>(QStringLiteral("widget_menuWdg"))->sizeHint().height();
    }
    QScrollBar* bar() const
    {
        return menu.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->verticalScrollBar();
    }
    // Two icons cannot be compared by file name, so both are rendered at the same size and
    // compared pixel by pixel.
    static bool shows(const QToolButton* button, const char* icon)
    {
        return button->icon().pixmap(24, 24).toImage() ==
               QIcon(QLatin1String(icon)).pixmap(24, 24).toImage();
    }

    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    // Declared before the menu, so it is destroyed after it. The other way round, the page would
    // delete its child, which is a member here and not on the heap.
    QWidget page;
    MenuListWidget menu{&page};
    QList<QPair<int, QPoint>> clicks;
};

TEST_F(DesignToolMenu, ScrollButtonsAppearOnlyWhenThePageIsTooLow)
{
    page.resize(200, 900);
    page.show();
    EXPECT_TRUE(thin("pushButton_Up")->isHidden());
    const int needed = neededHeight();
    ASSERT_GT(needed, 11 * 56);

    // The limit is tested from both sides. At exactly the needed height the buttons stay hidden
    // and the menu is 20 taller than asked; one pixel less shows both buttons and the menu takes
    // the height it was given.
    menu.checkScrollButtonsVisibility(needed);
    EXPECT_TRUE(thin("pushButton_Up")->isHidden());
    EXPECT_TRUE(thin("pushButton_Down")->isHidden());
    EXPECT_EQ(menu.height(), needed + 20);

    menu.checkScrollButtonsVisibility(needed - 1);
    EXPECT_TRUE(thin("pushButton_Up")->isVisible());
    EXPECT_TRUE(thin("pushButton_Down")->isVisible());
    EXPECT_EQ(menu.height(), needed - 1);
    EXPECT_EQ(thin("pushButton_Up")->text(), QStringLiteral("向上"));
}

TEST_F(DesignToolMenu, HoldingAScrollButtonScrollsThirtyThenTenEveryFiftyMilliseconds)
{
    page.resize(200, 900);
    page.show();
    // Low enough that the content has to scroll. The wait below wants a range above 200, so that
    // the first steps, up to 60, are not cut off by the end of the bar.
    menu.checkScrollButtonsVisibility(300);
    // The scroll area's range follows the layout, which settles in the loop.
    ASSERT_TRUE(
        testwait::pumpUntil("the menu's scroll range", [&] { return bar()->maximum() > 200; }));
    QPushButton* down = thin("pushButton_Down");

    // The press itself moves 30 at once. Nothing happens at 49 ms, the tick at 50 ms gives 40, and
    // two more ticks in the next 100 ms give 60.
    QTest::mousePress(down, Qt::LeftButton);
    EXPECT_EQ(bar()->value(), 30);
    clock->advance(49);
    EXPECT_EQ(bar()->value(), 30);
    clock->advance(1);
    EXPECT_EQ(bar()->value(), 40);
    clock->advance(100);
    EXPECT_EQ(bar()->value(), 60);
    QTest::mouseRelease(down, Qt::LeftButton);
    // After the release a long advance changes nothing, and no timer may be left running on the
    // clock.
    clock->advance(1000);
    EXPECT_EQ(bar()->value(), 60);
    EXPECT_EQ(clock->running(), 0);

    // Held to the end, it stops there.
    QTest::mousePress(down, Qt::LeftButton);
    // A hundred ticks ask for far more than is left; the scroll bar keeps its value within its
    // maximum.
    clock->advance(50 * 100);
    EXPECT_EQ(bar()->value(), bar()->maximum());
    QTest::mouseRelease(down, Qt::LeftButton);

    QPushButton* up = thin("pushButton_Up");
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_EQ(bar()->value(), bar()->maximum() - 30);
    clock->advance(50);
    EXPECT_EQ(bar()->value(), bar()->maximum() - 40);
    QTest::mouseRelease(up, Qt::LeftButton);
}

// Names have to match exactly, including case, so "movedlg" releases nothing. A dialog whose
// button is not the checked one leaves the checked button alone.
TEST_F(DesignToolMenu, AClosingDialogReleasesOnlyItsOwnButton)
{
    page.show();
    const struct
    {
        MenuBtnType checked;
        const char* name;
        bool released;
    } cases[] = {
        {MenuBtnType::Move, "MoveDlg", true},     {MenuBtnType::Rotation, "MoveDlg", false},
        {MenuBtnType::Move, "DesignWgt", false},  {MenuBtnType::Move, "movedlg", false},
        {MenuBtnType::Track, "TraceDlg", true},   {MenuBtnType::Undo, "Undo", true},
        {MenuBtnType::Object, "ObjectDlg", true}, {MenuBtnType::Add, "Unknown", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one menu, so a button that was not released is still checked in the next
        // row. Move is clicked again in that state and has to stay checked, not toggle off.
        QTest::mouseClick(menu.button(c.checked), Qt::LeftButton);
        ASSERT_TRUE(menu.button(c.checked)->isChecked());
        menu.sltCloseMenuCheckable(QLatin1String(c.name));
        EXPECT_EQ(menu.button(c.checked)->isChecked(), !c.released);
        EXPECT_EQ(menu.getButtonGroup()->checkedButton() == nullptr, c.released);
    }
}

TEST_F(DesignToolMenu, ClicksReportTheButtonAndItsCornerUndoAndRedoTheOrigin)
{
    page.resize(200, 900);
    page.show();
    for (int id = 1; id <= 11; ++id) {
        QToolButton* button = menu.button(MenuBtnType(id));
        ASSERT_NE(button, nullptr);
        // Two numberings meet here: the button types run from 1 to 11, while getButtonById counts
        // from 0.
        EXPECT_EQ(menu.getButtonById(id - 1), button);
        // A hidden button cannot be clicked like a user would, so only its lookup is checked.
        if (!button->isVisible())
            continue;
        clicks.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(clicks.size(), 1) << id;
        EXPECT_EQ(clicks[0].first, id);
        // Types 10 and 11 report (0, 0); the others report their top left corner in screen
        // coordinates.
        const bool origin = id == 10 || id == 11;
        EXPECT_EQ(clicks[0].second, origin ? QPoint(0, 0) : button->mapToGlobal(QPoint(0, 0)))
            << id;
    }

    // Disabled, nothing reports; numbers outside 1 to 11 change nothing.
    menu.setAllBtnsEnabled(false);
    clicks.clear();
    for (int id = 1; id <= 11; ++id)
        QTest::mouseClick(menu.button(MenuBtnType(id)), Qt::LeftButton);
    EXPECT_TRUE(clicks.isEmpty());
    // The numbers just outside the range at both ends. The loop after them shows that no button
    // was enabled by mistake, and Move then shows that a valid number does work.
    menu.setBtnEnable(MenuBtnType(0), true);
    menu.setBtnEnable(MenuBtnType(12), true);
    for (int id = 1; id <= 11; ++id)
        EXPECT_FALSE(menu.button(MenuBtnType(id))->isEnabled()) << id;
    menu.setBtnEnable(MenuBtnType::Move, true);
    EXPECT_TRUE(menu.button(MenuBtnType::Move)->isEnabled());
}

TEST_F(DesignToolMenu, ACheckedButtonKeepsItsHoverIcon)
{
    page.show();
    QToolButton* move = menu.button(MenuBtnType::Move);
    const char* normal = ":/images/MenuImage/MenuImage_Move_normal.svg";
    const char* hover = ":/images/MenuImage/MenuImage_Move_hover.svg";
    // If the hover image could not be loaded, empty images would compare as equal and the checks
    // below would prove nothing.
    ASSERT_FALSE(QIcon(QLatin1String(hover)).pixmap(24, 24).isNull());
    EXPECT_TRUE(shows(move, normal));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(move, &enter);
    EXPECT_TRUE(shows(move, hover));
    QTest::mouseClick(move, Qt::LeftButton);
    // The pointer leaves while the button is checked, so the hover icon stays. Once the dialog's
    // close releases the button, the normal icon has to come back without another mouse event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(move, &leave);
    EXPECT_TRUE(shows(move, hover));

    menu.sltCloseMenuCheckable(QStringLiteral("MoveDlg"));
    EXPECT_TRUE(shows(move, normal));
}

} // namespace
