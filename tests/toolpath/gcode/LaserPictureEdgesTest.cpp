// The laser picture burnt as it is drawn, over generated black-and-white
// pictures: every move at power runs along the middle of one row (or
// column), every change of row is made with the laser off, and each pixel,
// at the picture's four edges as inside it, is burnt over its whole width
// when dark and not at all when white.
#include "scene/PlaneGeometry.h"
#include "tests/support/ProgramMoveLines.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

struct Burn
{
    double fromX, fromY, toX, toY;
};

// The moves of a program made at power (G1 with S above 0); G0 never burns.
std::vector<Burn> burns(const std::string& program)
{
    std::vector<Burn> out;
    double x = 0.0, y = 0.0, power = 0.0;
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(program)) {
        const double toX = move.word('X').value_or(x), toY = move.word('Y').value_or(y);
        // Power is updated before the test, since an S word already applies to the move on its own
        // line.
        power = move.word('S').value_or(power);
        if (move.feed() && power > 0.0)
            out.push_back({x, y, toX, toY});
        // The position advances on travels too; otherwise the next burn would seem to start where
        // the last one ended.
        x = toX;
        y = toY;
    }
    return out;
}

struct Picture
{
    int width, height;
    std::vector<bool> dark; // row-major
    bool at(int c, int r) const { return dark[static_cast<std::size_t>(r * width + c)]; }
};

// The density is drawn once per picture, so the seeds range from nearly white to nearly black.
// Sizes start at 1, which gives pictures whose single row or column is an edge on both sides.
Picture generatedPicture(std::mt19937& random)
{
    std::uniform_int_distribution<int> size(1, 9);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Picture p{size(random), size(random), {}};
    const double density = unit(random);
    for (int i = 0; i < p.width * p.height; ++i)
        p.dark.push_back(unit(random) < density);
    return p;
}

QImage image(const Picture& p)
{
    QImage out(p.width, p.height, QImage::Format_RGB32);
    for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c)
            out.setPixel(c, r, p.at(c, r) ? qRgb(40, 40, 40) : qRgb(255, 255, 255));
    return out;
}

// x0 and y0 are the picture's top left corner and pitch is the side of one pixel; rows run down
// from y0 towards smaller Y.
struct Job
{
    double x0, y0, pitch;
    int contourType; // 2 one direction, 3 back and forth
    float angle;     // 0 rows, 90 columns
};

std::string program(const Picture& picture, const Job& job)
{
    const glm::vec3 origin(static_cast<float>(job.x0), static_cast<float>(job.y0), 0.0f);
    const float w = static_cast<float>(picture.width * job.pitch);
    const float h = static_cast<float>(picture.height * job.pitch);
    PlaneGeometry plane(origin + glm::vec3(0, -h, 0), origin, origin + glm::vec3(w, 0, 0),
                        origin + glm::vec3(w, -h, 0));
    ContourParam param;
    param.toolType = -1;
    param.toolRadius = static_cast<float>(job.pitch);
    param.contourType = job.contourType;
    param.parallelAngle = job.angle;
    param.feedRate = 1500.0f;
    // Has to stay above 0, because burns() counts a move only when its S is positive.
    param.spindleSpeed = 0.3f;
    GCodeGenerator writer;
    return writer.getGCode(&plane, param, image(picture), false);
}

// Whole-number corners with these pitches put the line middles, half a pitch in (0.05, 0.1 or
// 0.25), exactly on the 0.01 grid.
std::vector<Job> jobs(std::mt19937& random)
{
    std::uniform_int_distribution<int> corner(-40, 40);
    const double x0 = corner(random), y0 = corner(random);
    return {{x0, y0, 0.1, 2, 0.0f},
            {x0, y0, 0.1, 3, 0.0f},
            {x0, y0, 0.2, 2, 90.0f},
            {x0, y0, 0.2, 3, 90.0f},
            {x0, y0, 0.5, 3, 0.0f}};
}

// Half a grid step is 0.005, the largest rounding error of one coordinate; the rest is slack for
// floating point.
const double kTolerance = 0.0051; // the job's numbers lie on a 0.01 mm grid

TEST(LaserRowChanges, EveryMoveAtPowerStaysOnTheMiddleOfItsLine)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        const Picture picture = generatedPicture(random);
        for (const Job& job : jobs(random)) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " type " << job.contourType
                                              << " angle " << job.angle);
            const bool rows = job.angle == 0.0f;
            const int lines = rows ? picture.height : picture.width;
            for (const Burn& b : burns(program(picture, job))) {
                const double fromCross = rows ? b.fromY : b.fromX;
                const double toCross = rows ? b.toY : b.toX;
                ASSERT_NEAR(fromCross, toCross, 1e-9) << "a row change at power";
                // Inverts the middle of line k. With y0 = 10 and pitch 0.5, a burn at Y8.75 gives
                // 1.25 / 0.5 - 0.5 = 2, the third row. A result off a whole number means the burn
                // missed the middle.
                const double k = rows ? (job.y0 - fromCross) / job.pitch - 0.5
                                      : (fromCross - job.x0) / job.pitch - 0.5;
                EXPECT_NEAR(k, std::round(k), kTolerance / job.pitch);
                EXPECT_GE(std::round(k), 0);
                EXPECT_LT(std::round(k), lines);
            }
        }
    }
}

// How much of pixel (c, r), along its line, the burns cover: 0 to 1.
double burntShare(const std::vector<Burn>& all, const Job& job, int c, int r)
{
    const bool rows = job.angle == 0.0f;
    const double cross = rows ? job.y0 - (r + 0.5) * job.pitch : job.x0 + (c + 0.5) * job.pitch;
    // Y falls as r grows, so in a column the pixel's lower end belongs to r + 1.
    const double low = rows ? job.x0 + c * job.pitch : job.y0 - (r + 1) * job.pitch;
    const double high = low + job.pitch;
    double covered = 0.0;
    for (const Burn& b : all) {
        // Neighbouring lines lie at least 0.1 apart, far beyond the tolerance, so a burn is never
        // credited to the wrong line.
        if (std::fabs((rows ? b.fromY : b.fromX) - cross) > kTolerance)
            continue;
        const double a = rows ? b.fromX : b.fromY, e = rows ? b.toX : b.toY;
        // Ordering the ends first makes the direction of travel irrelevant, which back and forth
        // jobs need. For a pixel from 1 to 1.5, a burn from 3 to 1.2 covers 0.3, a share of 0.6; a
        // burn that misses the pixel adds 0.
        covered += std::max(0.0, std::min(high, std::max(a, e)) - std::max(low, std::min(a, e)));
    }
    return covered / job.pitch;
}

TEST(LaserPictureEdges, EveryPixelBurntAsThePictureSaysEdgesIncluded)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        const Picture picture = generatedPicture(random);
        for (const Job& job : jobs(random)) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " type " << job.contourType
                                              << " angle " << job.angle);
            const std::vector<Burn> all = burns(program(picture, job));
            double burnt = 0.0;
            for (const Burn& b : all)
                burnt += std::hypot(b.toX - b.fromX, b.toY - b.fromY);
            double darkLength = 0.0;
            for (int r = 0; r < picture.height; ++r)
                for (int c = 0; c < picture.width; ++c) {
                    const double share = burntShare(all, job, c, r);
                    // Both ends of a burn may be rounded, hence twice the tolerance; at pitch 0.1
                    // that allows about a tenth of a pixel.
                    EXPECT_NEAR(share, picture.at(c, r) ? 1.0 : 0.0, 2 * kTolerance / job.pitch)
                        << "pixel " << c << ", " << r << " of " << picture.width << " x "
                        << picture.height;
                    darkLength += picture.at(c, r) ? job.pitch : 0.0;
                }
            // Nothing burnt beside the pixels' lines, nor twice.
            EXPECT_NEAR(burnt, darkLength, kTolerance * (1 + all.size()));
        }
    }
}

} // namespace
