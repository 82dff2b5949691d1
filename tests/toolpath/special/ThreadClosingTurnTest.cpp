// The last part turn of a thread helix keeps the pitch: every step of the
// helix, the closing one included, rises P/360 a degree, so the helix ends
// at the start depth without flattening and recutting the top turn.
// Checked over seeded families of pitches, depth spans and hands.

#include "geometry/MathConstants.h"

#include "toolpath/special/ThreadPasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using SpecialPaths::ThreadShape;

// Angle swept from point a to point b round the centre, in degrees, in the
// helix's own sense (a step is never more than a degree or so).
double sweptDegrees(const glm::vec3& a, const glm::vec3& b, double sense)
{
    double d = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
    while (d > Math::kPi)
        d -= 2.0 * Math::kPi;
    while (d < -Math::kPi)
        d += 2.0 * Math::kPi;
    return sense * d * 180.0 / Math::kPi;
}

TEST(ThreadClosingTurn, EveryStepRisesAtThePitchUpToTheStartDepth)
{
    std::mt19937 random(188);
    std::uniform_real_distribution<double> pitchOf(0.25, 3.0);
    std::uniform_real_distribution<double> spanOf(0.3, 20.0);
    std::uniform_real_distribution<double> startOf(0.0, 5.0);
    for (int c = 0; c < 60; ++c) {
        ThreadShape shape;
        shape.pitch = pitchOf(random);
        shape.startDepth = static_cast<float>(startOf(random));
        shape.endDepth = shape.startDepth + static_cast<float>(spanOf(random));
        shape.leftHand = c % 2 == 1;
        // The M4: 0.7 pitch over spans that leave a part turn.
        if (c == 0) {
            shape.pitch = 0.7;
            shape.startDepth = 0.0f;
            shape.endDepth = 6.0f; // 8 turns and 0.4
        }
        const double radius = 3.0;
        const std::vector<glm::vec3> helix = SpecialPaths::helixPoints(0.0, 0.0, radius, shape);
        ASSERT_GE(helix.size(), 2u) << c;
        EXPECT_NEAR(helix.front().z, -shape.endDepth, 1e-4) << c;
        EXPECT_NEAR(helix.back().z, -shape.startDepth, 1e-4) << c;
        const double sense = shape.leftHand ? -1.0 : 1.0;
        double turned = 0.0;
        for (size_t k = 1; k < helix.size(); ++k) {
            const double degrees = sweptDegrees(helix[k - 1], helix[k], sense);
            turned += degrees;
            ASSERT_GE(degrees, -1e-6) << c << " at " << k;
            ASSERT_LE(degrees, 1.0 + 1e-3) << c << " at " << k;
            const double rise = helix[k].z - helix[k - 1].z;
            ASSERT_NEAR(rise, degrees * shape.pitch / 360.0, 2e-4)
                << "case " << c << " pitch " << shape.pitch << " step " << k;
            ASSERT_LE(helix[k].z, -shape.startDepth + 1e-4) << c;
        }
        // The whole helix turns exactly as far as the depth asks at the pitch.
        const double span = static_cast<double>(shape.endDepth - shape.startDepth);
        EXPECT_NEAR(turned, 360.0 * span / shape.pitch, 0.05) << c;
        EXPECT_EQ(static_cast<double>(helix.size()), SpecialPaths::helixPointCount(shape)) << c;
    }
}

} // namespace
