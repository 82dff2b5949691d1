// The busy ring: start and stop are idempotent, the turn follows the clock,
// the ring sits in the left square of a wide widget, and the gradient's
// middle stop keeps its own alpha.

#include "tests/support/ManualClock.h"
#include "ui/device/connection/LoadingSpinner.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QImage grabSpinner(LoadingSpinner& spinner)
{
    QImage image(spinner.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    spinner.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int paintedPixels(const QImage& image, int fromX, int toX)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

} // namespace

TEST(BusySpinner, StartTwiceRunsOneTimerAndStopUnstartedDoesNothing)
{
    LoadingSpinner spinner;
    EXPECT_FALSE(spinner.isRunning());
    EXPECT_EQ(spinner.minimumSize(), QSize(40, 40));
    // A never-started spinner stays as it is: not hidden, blank.
    spinner.show();
    spinner.stop();
    EXPECT_TRUE(spinner.isVisible());
    EXPECT_FALSE(spinner.refreshTimer()->isActive());
    EXPECT_EQ(paintedPixels(grabSpinner(spinner), 0, spinner.width()), 0);

    spinner.start();
    const int firstTimer = spinner.refreshTimer()->timerId();
    spinner.start();
    EXPECT_EQ(spinner.refreshTimer()->timerId(), firstTimer);
    EXPECT_EQ(spinner.refreshTimer()->interval(), LoadingSpinner::kRefreshIntervalMs);
    EXPECT_TRUE(spinner.isVisible());

    spinner.stop();
    EXPECT_FALSE(spinner.isRunning());
    EXPECT_FALSE(spinner.refreshTimer()->isActive());
    EXPECT_FALSE(spinner.isVisible());
}

TEST(BusySpinner, TurnFollowsElapsedTimeAndKeepsTheAngleAcrossStop)
{
    LoadingSpinner spinner;
    const auto clock = std::make_shared<ManualClock>(0);
    spinner.setClock(clock);
    spinner.start();
    clock->set(500);
    spinner.tick();
    EXPECT_DOUBLE_EQ(spinner.angle(), 60.0);
    clock->set(3500); // a late tick turns by all the time it missed
    spinner.tick();
    EXPECT_DOUBLE_EQ(spinner.angle(), 60.0); // 420 degrees on: a whole turn and 60

    spinner.stop();
    clock->set(10000);
    spinner.tick(); // stopped: no turn
    EXPECT_DOUBLE_EQ(spinner.angle(), 60.0);
    spinner.start();
    clock->set(10250); // only the time since the new start counts
    spinner.tick();
    EXPECT_DOUBLE_EQ(spinner.angle(), 90.0);
}

TEST(BusySpinner, WideSpinnerDrawsItsRingInTheLeftSquare)
{
    LoadingSpinner spinner;
    spinner.resize(120, 40);
    spinner.setLineWidth(4);
    spinner.start();
    const QImage image = grabSpinner(spinner);
    EXPECT_GT(paintedPixels(image, 0, 40), 0);
    EXPECT_EQ(paintedPixels(image, 41, 120), 0);
}

TEST(BusySpinner, AlphaStopsKeepTheColourAtTheEndAndOneHundredInTheMiddle)
{
    const QColor faint(10, 20, 30, 180);
    const QGradientStops stops = LoadingSpinner::gradientStops(faint);
    ASSERT_EQ(stops.size(), 5);
    const std::vector<std::pair<double, int>> expected = {
        {0.0, 0}, {0.15, 0}, {0.5, 100}, {0.7, 180}, {1.0, 180}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(stops[int(i)].first, expected[i].first);
        EXPECT_EQ(stops[int(i)].second.alpha(), expected[i].second);
        EXPECT_EQ(stops[int(i)].second.rgb() & 0xffffff, faint.rgb() & 0xffffff);
    }
    LoadingSpinner spinner;
    EXPECT_EQ(spinner.color(), QColor(QStringLiteral("#2196F3")));
    EXPECT_EQ(spinner.lineWidth(), 2);
}
