// A large line batch's tiles and levels: every segment in exactly one tile,
// each level within its tolerance of the exact outlines both ways, and the
// level a view chooses the coarsest under its share of a pixel.
#include "render/core/LineBatchTiles.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

namespace {

// Segment k runs from ends[2k] to ends[2k + 1]. starts holds segment numbers, not point numbers:
// outline o covers the segments from starts[o] up to starts[o + 1], and the last outline runs to
// the end of the batch.
struct Outlines
{
    std::vector<glm::vec3> ends;
    std::vector<std::uint32_t> starts;
};

// Closed rings of `sides` segments over a square of side `board`: circles,
// thin stadiums (a track's two sides) and open wiggles, from a fixed seed.
Outlines randomOutlines(int count, float board)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, board), radius(0.01f, 0.4f), turn(0.0f, 6.3f);
    Outlines out;
    for (int o = 0; o < count; ++o) {
        // Taken before the outline's own points are added, so it is the number of segments already
        // stored.
        out.starts.push_back(std::uint32_t(out.ends.size() / 2));
        const glm::vec3 centre(at(random), at(random), 0.0f);
        std::vector<glm::vec3> ring;
        switch (o % 3) {
        case 0: // a circle of twelve sides
            for (int k = 0; k <= 12; ++k) {
                const float a = 6.2831853f * float(k % 12) / 12.0f;
                ring.push_back(centre + radius(random) * glm::vec3(std::cos(a), std::sin(a), 0));
            }
            break;
        case 1: { // a stadium 2 long and 0.2 wide, with round ends
            const float a = turn(random);
            // along is a unit vector and across is the same vector turned by a quarter, so the two
            // can serve as axes for the round ends.
            const glm::vec3 along(std::cos(a), std::sin(a), 0), across(-along.y, along.x, 0);
            // The first eight points go round the end at +along, the next eight round the end at
            // -along, and the sides arise where the centre switches. At k = 4 the angle is a
            // quarter turn and the point lies 1.1 along from the centre. k = 16 wraps to 0 and
            // repeats the first point exactly, which closes the ring.
            for (int k = 0; k <= 16; ++k) {
                const float b = 3.14159265f * float(k % 16) / 8.0f;
                const glm::vec3 end = centre + (k % 16 < 8 ? 1.0f : -1.0f) * along;
                ring.push_back(end + 0.1f * (std::cos(b) * across + std::sin(b) * along));
            }
            break;
        }
        default: // an open polyline of small steps
            ring.push_back(centre);
            // The two components draw separate angles, so a step moves at most 0.05 along either
            // axis but has no fixed length.
            for (int k = 0; k < 10; ++k)
                ring.push_back(ring.back() + glm::vec3(0.05f * std::cos(turn(random)),
                                                       0.05f * std::sin(turn(random)), 0));
        }
        // A ring of n points gives n - 1 segments, and inner points are stored twice, once as an
        // end and once as a start. The three kinds give 12, 16 and 10 segments.
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            out.ends.push_back(ring[k]);
            out.ends.push_back(ring[k + 1]);
        }
    }
    return out;
}

float segmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 ab = b - a;
    const float length = glm::dot(ab, ab);
    // length is the squared length, which is what the projection divides by. The clamp keeps the
    // nearest point on the segment: for a = 0, b = 2 and p = 3 on one axis, 6 / 4 = 1.5 becomes 1
    // and the distance is 1. A segment of no length counts as its point a, which avoids dividing
    // by zero.
    const float t = length > 0.0f ? std::clamp(glm::dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// The largest distance of a point on `from`'s segments (sampled finely)
// from the nearest segment of `to`.
float farthest(const std::vector<glm::vec3>& from, std::size_t fromFirst, std::size_t fromLast,
               const std::vector<glm::vec3>& to, std::size_t toFirst, std::size_t toLast)
{
    // The measure goes one way only, so callers ask twice with the sides swapped. An empty `from`
    // gives 0, while an empty `to` leaves the huge starting value of nearest as the result.
    float worst = 0.0f;
    for (std::size_t s = fromFirst; s < fromLast; ++s)
        for (int step = 0; step <= 8; ++step) {
            const glm::vec3 p = glm::mix(from[2 * s], from[2 * s + 1], float(step) / 8.0f);
            float nearest = 1e30f;
            for (std::size_t q = toFirst; q < toLast; ++q)
                nearest = std::min(nearest, segmentDistance(p, to[2 * q], to[2 * q + 1]));
            worst = std::max(worst, nearest);
        }
    return worst;
}

std::vector<std::tuple<float, float, float, float, float, float>>
sortedSegments(const std::vector<glm::vec3>& ends)
{
    // Tuples compare element by element, which gives the segments an order to sort by. Two batches
    // then compare equal whatever order their segments are in, but a segment with its ends swapped
    // counts as different.
    std::vector<std::tuple<float, float, float, float, float, float>> all;
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2)
        all.emplace_back(ends[k].x, ends[k].y, ends[k].z, ends[k + 1].x, ends[k + 1].y,
                         ends[k + 1].z);
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace

TEST(LineBatchTiles, EverySegmentLiesInExactlyOneTile)
{
    const Outlines outlines = randomOutlines(3000, 100.0f);
    const LineBatchTiles tiles(outlines.ends, outlines.starts);
    const LineBatchTiles::Level& exact = tiles.exact();
    // tileFirst has one entry more than there are tiles, so tile t covers the segments from
    // tileFirst[t] up to tileFirst[t + 1], and an empty tile has two equal entries.
    ASSERT_EQ(exact.tileFirst.size(), tiles.tileCount() + 1);
    EXPECT_EQ(exact.tileFirst.front(), 0u);
    EXPECT_EQ(exact.tileFirst.back(), outlines.ends.size() / 2);
    EXPECT_TRUE(std::is_sorted(exact.tileFirst.begin(), exact.tileFirst.end()));
    // Equal sorted lists mean that no segment was lost, doubled or moved. With the rising ranges
    // checked above, this places each one in a single tile.
    EXPECT_EQ(sortedSegments(exact.ends), sortedSegments(outlines.ends));
    // More than one tile holds segments: the board is cut.
    int used = 0;
    for (std::size_t t = 0; t < tiles.tileCount(); ++t)
        used += exact.tileFirst[t + 1] > exact.tileFirst[t];
    EXPECT_GT(used, 100);
}

TEST(LineBatchTiles, ALevelStaysWithinItsToleranceOfEachOutlineBothWays)
{
    // Few outlines over a small board: the walk of the check is quadratic.
    const Outlines outlines = randomOutlines(90, 4.0f);
    const LineBatchTiles tiles(outlines.ends, outlines.starts);
    const LineBatchTiles::Level& exact = tiles.exact();
    // The steps run from far below the outlines' details to above the stadiums' whole width of
    // 0.2; 0.09 is just under their half width.
    for (double tolerance : {0.001, 0.02, 0.09, 0.3}) {
        const LineBatchTiles::Level level = tiles.simplified(exact.ends, tolerance);
        // Fatal, because the loop below uses the exact level's tile numbers to index this level.
        ASSERT_EQ(level.tileFirst.size(), exact.tileFirst.size()) << tolerance;
        std::size_t exactCount = 0, levelCount = 0;
        for (std::size_t t = 0; t < tiles.tileCount(); ++t) {
            const std::size_t a = exact.tileFirst[t], b = exact.tileFirst[t + 1];
            const std::size_t c = level.tileFirst[t], d = level.tileFirst[t + 1];
            exactCount += b - a;
            levelCount += d - c;
            if (a == b) {
                EXPECT_EQ(c, d);
                continue;
            }
            // Fatal, because with nothing to measure against, the distance from the exact outlines
            // would come out as the huge starting value.
            ASSERT_LT(c, d) << "a tile with outlines draws something";
            // Float rounding of the walk's squared distances.
            const float allowed = float(tolerance) * 1.001f + 1e-6f;
            // The first direction catches lines drawn where no outline is, the second catches
            // outlines that were dropped or cut short. Neither finds the other's fault.
            EXPECT_LE(farthest(level.ends, c, d, exact.ends, a, b), allowed) << tolerance;
            EXPECT_LE(farthest(exact.ends, a, b, level.ends, c, d), allowed) << tolerance;
        }
        EXPECT_LE(levelCount, exactCount) << tolerance;
        // Staying within the tolerance could be met by copying everything, so the coarser levels
        // must also drop more than half of the segments.
        if (tolerance >= 0.09) {
            EXPECT_LT(2 * levelCount, exactCount) << tolerance;
        }
    }
}

TEST(LineBatchTiles, AViewDrawsTilesInSightAtTheCoarsestLevelUnderItsShareOfAPixel)
{
    const Outlines outlines = randomOutlines(3000, 100.0f);
    const LineBatchTiles tiles(outlines.ends, outlines.starts);
    constexpr float kWidth = 1000.0f, kHeight = 800.0f;
    constexpr double kShare = 0.45;
    struct Case
    {
        const char* label;
        glm::vec3 eye;
        float fieldDegrees;
    };
    const Case cases[] = {
        {"the whole board from far", {50.0f, 50.0f, 400.0f}, 45.0f},
        {"the whole board from nearer", {50.0f, 50.0f, 130.0f}, 45.0f},
        {"a corner from close by", {5.0f, 5.0f, 2.0f}, 45.0f},
        {"a narrow field at the centre", {50.0f, 50.0f, 300.0f}, 2.0f},
    };
    for (const Case& c : cases) {
        // The eye looks straight down, so y has to serve as the up direction; z would be parallel
        // to the line of sight.
        const glm::mat4 view =
            glm::lookAt(c.eye, glm::vec3(c.eye.x, c.eye.y, 0.0f), glm::vec3(0, 1, 0));
        const glm::mat4 projection =
            glm::perspective(glm::radians(c.fieldDegrees), kWidth / kHeight, 0.1f, 1000.0f);
        const std::vector<int> chosen =
            tiles.chooseLevels(view, projection, kWidth, kHeight, 2.0f, kShare);
        ASSERT_EQ(chosen.size(), tiles.tileCount());
        // The pixel's size on the board (which is flat, at distance eye.z).
        const double pixel = 2.0 * c.eye.z * std::tan(glm::radians(c.fieldDegrees) / 2.0) / kHeight;
        int inView = 0, outOfView = 0;
        for (std::size_t t = 0; t < chosen.size(); ++t) {
            // Empty tiles draw nothing at any level, so the choice made for them is not checked.
            if (tiles.exact().tileFirst[t + 1] == tiles.exact().tileFirst[t])
                continue;
            // A negative entry marks a tile that is not drawn, 0 the exact level, and higher
            // numbers the simplified levels, coarser as they rise.
            if (chosen[t] < 0) {
                ++outOfView;
                continue;
            }
            ++inView;
            if (chosen[t] == 0) {
                // The exact level is accepted even where level 1 would just fit, but not where
                // level 2 would.
                EXPECT_LT(kShare * pixel, tiles.levelTolerance(2)) << c.label;
                continue;
            }
            // The choice is checked from both sides: its own tolerance fits the share, and that of
            // the next coarser level does not. The small factors leave room for rounding in the
            // matrices. The last level has no coarser neighbour, so only the first check applies
            // to it.
            EXPECT_LE(tiles.levelTolerance(chosen[t]), kShare * pixel * 1.0001) << c.label;
            if (chosen[t] < LineBatchTiles::kMostLevels) {
                EXPECT_GT(tiles.levelTolerance(chosen[t] + 1), kShare * pixel * 0.9999) << c.label;
            }
        }
        EXPECT_GT(inView, 0) << c.label;
        // From 2 away the view is about 1.7 high, and the 2-degree field sees about 10.5, both
        // small parts of a board of 100. The other two see at least 107 and so take in the whole
        // board.
        if (c.eye.z < 10.0f || c.fieldDegrees < 10.0f) {
            EXPECT_GT(outOfView, inView) << c.label << ": most tiles are out of sight";
        } else {
            EXPECT_EQ(outOfView, 0) << c.label;
        }
    }
}

// A batch that knows its outlines only by their boxes (it writes their
// points straight into its buffer) places them as one given every point:
// the same tiles, the same fill order, the same levels and choices.
TEST(LineBatchTiles, OutlinesGivenByTheirBoxesAreTiledAsTheirPointsAre)
{
    Outlines outlines = randomOutlines(3000, 100.0f);
    // An outline without segments among them, and one at the very end.
    outlines.starts.insert(outlines.starts.begin() + 10, outlines.starts[10]);
    outlines.starts.push_back(std::uint32_t(outlines.ends.size() / 2));
    const LineBatchTiles fromPoints(outlines.ends, outlines.starts);

    // For an outline without segments the inner loop does not run, so its box keeps its default
    // bounds and a count of 0.
    std::vector<LineBatchTiles::OutlineBox> boxes(outlines.starts.size());
    for (std::size_t o = 0; o < boxes.size(); ++o) {
        const std::size_t first = outlines.starts[o];
        const std::size_t last =
            o + 1 < boxes.size() ? outlines.starts[o + 1] : outlines.ends.size() / 2;
        boxes[o].segments = std::uint32_t(last - first);
        // Segment numbers are doubled to reach the points, since each segment has two ends.
        for (std::size_t k = 2 * first; k < 2 * last; ++k) {
            boxes[o].low = glm::min(boxes[o].low, outlines.ends[k]);
            boxes[o].high = glm::max(boxes[o].high, outlines.ends[k]);
        }
    }
    const LineBatchTiles fromBoxes(boxes);
    // Boxes carry no points, so ends stays empty, yet the tile ranges can still be worked out from
    // the segment counts.
    EXPECT_TRUE(fromBoxes.exact().ends.empty());
    EXPECT_EQ(fromBoxes.exact().tileFirst, fromPoints.exact().tileFirst);
    EXPECT_EQ(fromBoxes.fillOrder(), fromPoints.fillOrder());
    EXPECT_EQ(fromBoxes.outlineFirsts(), fromPoints.outlineFirsts());

    // The points written in the fill order are the exact level's.
    std::vector<glm::vec3> written;
    // Outlines are copied whole, one after another in the fill order, which is how a batch has to
    // write its buffer for the tile ranges to match it.
    for (const std::uint32_t o : fromBoxes.fillOrder()) {
        const std::size_t first = outlines.starts[o];
        const std::size_t last =
            o + 1 < boxes.size() ? outlines.starts[o + 1] : outlines.ends.size() / 2;
        written.insert(written.end(), outlines.ends.begin() + 2 * std::ptrdiff_t(first),
                       outlines.ends.begin() + 2 * std::ptrdiff_t(last));
    }
    // Fatal, because these points are the input of the simplification below.
    ASSERT_EQ(written, fromPoints.exact().ends);
    for (int index : {1, 6, 12}) {
        EXPECT_EQ(fromBoxes.levelTolerance(index), fromPoints.levelTolerance(index));
        // The points are handed in because the tiles built from boxes hold none of their own.
        const LineBatchTiles::Level a =
            fromBoxes.simplified(written, fromBoxes.levelTolerance(index));
        const LineBatchTiles::Level b =
            fromPoints.simplified(fromPoints.exact().ends, fromPoints.levelTolerance(index));
        EXPECT_EQ(a.ends, b.ends) << index;
        EXPECT_EQ(a.tileFirst, b.tileFirst) << index;
    }
    // From 80 above, the view is about 66 high and 83 wide, less than the board, so the comparison
    // covers tiles out of sight as well as chosen levels.
    const glm::mat4 view = glm::lookAt(glm::vec3(50, 50, 80), glm::vec3(50, 50, 0), {0, 1, 0});
    const glm::mat4 projection = glm::perspective(glm::radians(45.0f), 1.25f, 0.1f, 1000.0f);
    EXPECT_EQ(fromBoxes.chooseLevels(view, projection, 1280, 1024, 2.0f, 0.45),
              fromPoints.chooseLevels(view, projection, 1280, 1024, 2.0f, 0.45));
}
