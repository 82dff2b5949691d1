// The rule that keeps a job off an origin the machine no longer holds,
// over seeded generated histories: a link lost and back with the same
// origin or another (thousandths apart or far), lost again before the
// machine answered, the origin set again by a command or by a new value.
#include "ui/device/WorkOriginWatch.h"

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

TEST(OriginAfterReconnect, TheWatchRefusesExactlyWhileTheMachineHoldsAnotherOrigin)
{
    std::mt19937 random(1019);
    std::uniform_real_distribution<double> place(-400.0, 0.0);
    std::uniform_int_distribution<int> count(1, 4);
    const double steps[] = {0.0, 0.0004, 0.001, 0.5, 120.0};
    for (int family = 0; family < 400; ++family) {
        SCOPED_TRACE("family " + std::to_string(family));
        WorkOriginWatch watch;
        const double x = std::round(place(random) * 1000) / 1000;
        const double y = std::round(place(random) * 1000) / 1000;
        // A first link, whatever its origin, is refused nothing.
        for (int i = count(random); i > 0; --i)
            watch.onOrigin(x, y, -40, 0);
        ASSERT_FALSE(watch.lost());
        ASSERT_FALSE(watch.awaitingReport());

        // Lost, perhaps several times before the machine answers, and
        // back with an origin a step away on one axis or both.
        const double dx = steps[random() % 5], dy = steps[random() % 5];
        for (int i = count(random); i > 0; --i)
            watch.onLinkLost();
        // Until the machine reports, its origin is not known: Run waits.
        ASSERT_TRUE(watch.awaitingReport());
        const double backX = x + dx, backY = y - dy;
        watch.onOrigin(backX, backY, -40, 0);
        ASSERT_FALSE(watch.awaitingReport());
        const bool moved = dx >= 0.001 || dy >= 0.001;
        ASSERT_EQ(watch.lost(), moved) << dx << " " << dy;
        if (!moved)
            continue;
        EXPECT_EQ(watch.beforeX(), x);
        EXPECT_EQ(watch.beforeY(), y);
        EXPECT_EQ(watch.nowX(), backX);
        EXPECT_EQ(watch.nowY(), backY);

        // More reports of that origin, and another loss and return to it,
        // change nothing: the origin the job was set up on is still gone.
        for (int i = count(random); i > 0; --i)
            watch.onOrigin(backX, backY, -40, 0);
        watch.onLinkLost();
        watch.onOrigin(backX, backY, -40, 0);
        ASSERT_TRUE(watch.lost());
        EXPECT_EQ(watch.beforeX(), x) << "compared with the origin before the first loss";

        // An origin set: by a command the next report confirms, or by a
        // report of a new origin.
        if (random() % 2) {
            watch.onOriginSent();
            watch.onOrigin(backX, backY, -40, 0);
        } else {
            watch.onOrigin(backX + 10.0, backY, -40, 0);
        }
        EXPECT_FALSE(watch.lost());
    }
}

// Every axis of the origin counts: over seeded histories in which the
// machine comes back with X, Y, Z and A each a step away or not (Z's
// offset lost while X and Y stayed among them), the watch refuses exactly
// when some axis moved, says which, and keeps the origin before the loss.
TEST(OriginWatchEveryAxis, AnAxisTheMachineLostRefusesWhicheverItIs)
{
    std::mt19937 random(3301);
    std::uniform_real_distribution<double> place(-400.0, 0.0);
    const double steps[] = {0.0, 0.0004, 0.001, 0.5, 120.0};
    for (int family = 0; family < 400; ++family) {
        SCOPED_TRACE("family " + std::to_string(family));
        WorkOriginWatch watch;
        WorkOrigin held;
        for (double& value : held.axis)
            value = std::round(place(random) * 1000) / 1000;
        watch.onOrigin(held);
        watch.onLinkLost();

        // Most families move one axis alone, the others any of them.
        WorkOrigin back = held;
        bool moved[WorkOrigin::kAxes] = {false, false, false, false};
        const bool alone = random() % 3 != 0;
        const int only = static_cast<int>(random() % WorkOrigin::kAxes);
        for (int i = 0; i < WorkOrigin::kAxes; ++i) {
            if (alone && i != only)
                continue;
            const double step = steps[random() % 5];
            back.axis[i] += random() % 2 ? step : -step;
            moved[i] = step >= 0.001;
        }
        watch.onOrigin(back);
        const bool any = moved[0] || moved[1] || moved[2] || moved[3];
        ASSERT_EQ(watch.lost(), any);
        for (int i = 0; i < WorkOrigin::kAxes; ++i) {
            EXPECT_EQ(watch.axisMoved(i), moved[i]) << "axis "
                                                    << "XYZA"[i];
            EXPECT_EQ(watch.before().axis[i], held.axis[i]);
            EXPECT_EQ(watch.now().axis[i], back.axis[i]);
        }
        if (!any)
            continue;
        // Set again, the origin the machine holds is the job's.
        watch.onOriginSent();
        watch.onOrigin(back);
        EXPECT_FALSE(watch.lost());
    }
}
