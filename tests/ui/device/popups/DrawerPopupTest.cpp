// The slide-in drawer under a panel field: it opens, closes once, and
// keeps its measured height and place.
#include "tests/support/WaitFor.h"
#include "ui/device/popups/DrawerDialogBase.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A drawer with two rows of content, the second hidden and shown by tests.
class TwoRowDrawer : public DrawerDialogBase
{
public:
    // Fixed sizes make the measured height predictable: rows of 30 and 60 plus margins of 12 above
    // and below give 114, and the layout's spacing comes on top.
    explicit TwoRowDrawer(QWidget* parent) : DrawerDialogBase(parent)
    {
        setFixedWidth(160);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        first = new QLabel(QStringLiteral("first"), this);
        first->setFixedHeight(30);
        second = new QLabel(QStringLiteral("second"), this);
        second->setFixedHeight(60);
        column->addWidget(first);
        column->addWidget(second);
        // Has to come last, because the height is measured from the rows present at this moment
        // and kept from then on.
        initDrawerHeight();
    }
    QLabel* first;
    QLabel* second;
};

struct DrawerPopup : ::testing::Test
{
    QWidget host;
    // Owned by the host widget, which deletes it. Closing only hides the drawer, so tests may go
    // on reading it after the finished signal.
    TwoRowDrawer* drawer = nullptr;

    void SetUp() override
    {
        host.resize(400, 300);
        host.show();
        drawer = new TwoRowDrawer(&host);
    }

    // The drawer grows step by step after openDrawer() returns, so this waits for the full height.
    // The result is returned and not asserted here, so that ASSERT_TRUE in the test stops the test
    // itself.
    testing::AssertionResult openFully(QPoint at = QPoint(40, 50))
    {
        drawer->openDrawer(at);
        return testwait::pumpUntil("the drawer grown to its height", [this] {
            return drawer->height() == drawer->measuredDrawerHeight();
        });
    }
};

} // namespace

// The second Escape arrives while the first close is still running and must not start another. The
// result is Accepted, although QDialog itself answers Escape with Rejected.
TEST_F(DrawerPopup, EscapeClosesOnceAndASecondEscapeDuringTheCloseDoesNothing)
{
    ASSERT_TRUE(openFully());
    QSignalSpy closed(drawer, &DrawerDialogBase::sigDrawerClosed);
    QSignalSpy finished(drawer, &QDialog::finished);
    QTest::keyClick(drawer, Qt::Key_Escape);
    EXPECT_TRUE(drawer->isClosing());
    QTest::keyClick(drawer, Qt::Key_Escape);
    ASSERT_TRUE(testwait::pumpUntil("finished", [&] { return finished.count() > 0; }));
    EXPECT_EQ(closed.count(), 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Accepted);
    EXPECT_FALSE(drawer->isVisible());
    EXPECT_FALSE(drawer->isClosing());
}

// Both signals write to one list, so their order is tested as well as their number. Two calls to
// closeDrawer() must still give just "closed" and then "finished 1", as QDialog::Accepted is 1.
TEST_F(DrawerPopup, ClosedSignalComesOnceBeforeFinishedAccepted)
{
    ASSERT_TRUE(openFully());
    QStringList order;
    QObject::connect(drawer, &DrawerDialogBase::sigDrawerClosed, drawer,
                     [&] { order << QStringLiteral("closed"); });
    QObject::connect(drawer, &QDialog::finished, drawer,
                     [&](int result) { order << QStringLiteral("finished %1").arg(result); });
    drawer->closeDrawer();
    drawer->closeDrawer();
    ASSERT_TRUE(testwait::pumpUntil("finished", [&] { return order.size() >= 2; }));
    EXPECT_EQ(order, QStringList({"closed", QStringLiteral("finished %1").arg(QDialog::Accepted)}));
}

TEST_F(DrawerPopup, AnotherWindowsActivationClosesTheDrawer)
{
    ASSERT_TRUE(openFully());
    // Only an active window can lose its activation, so the drawer must have it before the other
    // window takes it.
    ASSERT_TRUE(
        testwait::pumpUntil("the drawer active", [this] { return drawer->isActiveWindow(); }));
    QSignalSpy closed(drawer, &DrawerDialogBase::sigDrawerClosed);
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(testwait::pumpUntil("the drawer closed", [&] { return closed.count() == 1; }));
    EXPECT_FALSE(drawer->isVisible());
}

TEST_F(DrawerPopup, ClosingAHiddenDrawerEmitsNothing)
{
    QSignalSpy closed(drawer, &DrawerDialogBase::sigDrawerClosed);
    QSignalSpy finished(drawer, &QDialog::finished);
    drawer->closeDrawer();
    // Gives a close that was wrongly queued the chance to emit before the counts are read as 0.
    QCoreApplication::processEvents();
    EXPECT_FALSE(drawer->isClosing());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(DrawerPopup, NoCardIsPaintedBelowTenPixels)
{
    drawer->setDrawerHeight(9);
    QImage low(drawer->size(), QImage::Format_ARGB32);
    low.fill(Qt::transparent);
    // With only DrawChildren set, the window background is left out, so a pixel that the drawer
    // does not paint stays transparent. The sample at x = 80 is the middle of the 160-pixel width.
    drawer->render(&low, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(low.pixel(80, 5)), 0);

    drawer->setDrawerHeight(40);
    QImage card(drawer->size(), QImage::Format_ARGB32);
    card.fill(Qt::transparent);
    drawer->render(&card, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(card.pixel(80, 20), qRgba(255, 255, 255, 255));
    // The card leaves a transparent margin of five pixels for the shadow.
    EXPECT_EQ(qAlpha(card.pixel(80, 2)), 0);
}

TEST_F(DrawerPopup, ReopeningKeepsTheHeightMeasuredAtConstruction)
{
    const int measured = drawer->measuredDrawerHeight();
    // The two rows alone take 90 pixels, so with the margins the height must be greater.
    ASSERT_GT(measured, 90);
    ASSERT_TRUE(openFully());
    drawer->closeDrawer();
    ASSERT_TRUE(testwait::pumpUntil("closed", [this] { return !drawer->isVisible(); }));

    // A new measurement would now come out lower by at least the 60 pixels of this row, so an
    // unchanged height shows that the first value is kept.
    drawer->second->hide();
    ASSERT_TRUE(openFully(QPoint(60, 70)));
    EXPECT_EQ(drawer->height(), measured);
    EXPECT_EQ(drawer->measuredDrawerHeight(), measured);
    EXPECT_EQ(drawer->pos(), QPoint(60, 70));
}

// An open position of (0, 0) counts as none given, so a change of height leaves the drawer where
// it is. This is tested before any opening and again after opening at the origin.
TEST_F(DrawerPopup, TheOriginAsOpenPositionChangesTheHeightWithoutMoving)
{
    drawer->move(30, 40);
    drawer->setDrawerHeight(50);
    EXPECT_EQ(drawer->height(), 50);
    EXPECT_EQ(drawer->pos(), QPoint(30, 40));

    ASSERT_TRUE(openFully(QPoint(0, 0)));
    // Moved away by hand, so a height change that put the drawer back at its open position would
    // show up as (0, 0).
    drawer->move(30, 40);
    drawer->setDrawerHeight(20);
    EXPECT_EQ(drawer->pos(), QPoint(30, 40));
}
