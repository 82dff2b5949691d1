// The model's top as seen from above, on its fine grid: the lowest top a
// dropped cutter could reach if it were thin enough, and the lowest point
// a relief's cutter reaches, its floor inside an opening the model leaves.

#include "toolpath/heightmap/relief/ModelTopDepth.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// A box's twelve triangles from its low to its high corner.
std::vector<glm::vec3> box(const glm::vec3& low, const glm::vec3& high)
{
    const auto at = [&](int i) {
        return glm::vec3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<glm::vec3> out;
    for (const auto& f : faces)
        out.insert(out.end(), {at(f[0]), at(f[1]), at(f[2]), at(f[0]), at(f[2]), at(f[3])});
    return out;
}

std::vector<glm::vec3> joined(std::vector<glm::vec3> a, const std::vector<glm::vec3>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ModelTopDepth, TheLowestTopSeenFromAbove)
{
    const std::vector<glm::vec3> plate = box({0, 0, -14}, {54, 48, -8.4f});
    struct Case
    {
        std::string what;
        std::vector<glm::vec3> triangles;
        std::optional<float> lowest;
    };
    const Case cases[] = {
        {"a cap over a plate that shows around it", joined(plate, box({5, 5, -3}, {49, 43, 0})),
         -8.4f},
        {"a cap wider than its plate hides it", joined(plate, box({-1, -1, -3}, {55, 49, 0})),
         0.0f},
        {"a ledge of 0.3 mm beside a block",
         joined(box({0, 0, -10}, {20, 20, -6}), box({0.3f, 0, -6}, {20, 20, 0})), -6.0f},
        {"one block", box({0, 0, -5}, {10, 10, -1}), -1.0f},
        {"a ramp from -4 up to 0",
         {{0, 0, -4}, {10, 0, 0}, {10, 10, 0}, {0, 0, -4}, {10, 10, 0}, {0, 10, -4}},
         -4.0f},
        {"walls only, nothing seen from above",
         {{0, 0, 0}, {10, 0, 0}, {10, 0, -5}, {0, 0, 0}, {0, 10, 0}, {0, 10, -5}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> lowest = relieftop::lowestTop(c.triangles, 0.1f);
        ASSERT_EQ(lowest.has_value(), c.lowest.has_value()) << c.what;
        if (lowest) {
            // Within the slope over half a cell.
            EXPECT_NEAR(*lowest, *c.lowest, 0.03) << c.what;
        }
    }
}

// A square frame round an opening from `inner` to `outer` (half widths
// about the origin), from z `low` to `high`.
std::vector<glm::vec3> frame(float inner, float outer, float low, float high)
{
    std::vector<glm::vec3> out = box({-outer, -outer, low}, {outer, -inner, high});
    out = joined(out, box({-outer, inner, low}, {outer, outer, high}));
    out = joined(out, box({-outer, -inner, low}, {-inner, inner, high}));
    return joined(out, box({inner, -inner, low}, {outer, inner, high}));
}

TEST(ModelTopDepth, TheLowestPointAReliefReaches)
{
    const std::vector<glm::vec3> plate = box({0, 0, -14}, {54, 48, -8.4f});
    struct Case
    {
        std::string what;
        std::vector<glm::vec3> triangles;
        float floor;
        float lowest;
    };
    const Case cases[] = {
        // No opening: the lowest top, as seen from above.
        {"a cap over a plate that shows around it", joined(plate, box({5, 5, -3}, {49, 43, 0})),
         -14.0f, -8.4f},
        {"a cap wider than its plate hides it", joined(plate, box({-1, -1, -3}, {55, 49, 0})),
         -14.0f, 0.0f},
        // Round the part, outside its outline, the relief does not go.
        {"two blocks side by side with air between",
         joined(box({0, 0, -10}, {10, 10, -1}), box({20, 0, -10}, {30, 10, -1})), -10.0f, -1.0f},
        // Inside it, the cutter goes down to the floor the relief stops at.
        {"a frame round a 4 mm opening", frame(2.0f, 10.0f, -12.0f, -1.0f), -12.0f, -12.0f},
        {"the same, the relief stopping at a last layer", frame(2.0f, 10.0f, -12.0f, -1.0f), -11.2f,
         -11.2f},
        {"the same, the relief stopping at the frame's top", frame(2.0f, 10.0f, -12.0f, -1.0f),
         -1.0f, -1.0f},
        {"a frame round a 0.6 mm opening", frame(0.3f, 10.0f, -12.0f, 0.0f), -12.0f, -12.0f},
        // A crack between triangles no cutter enters: as deep as its width.
        {"a frame round a 0.2 mm crack", frame(0.1f, 10.0f, -12.0f, 0.0f), -12.0f, -0.2f},
        {"a cap over a frame hides its opening",
         joined(frame(2.0f, 10.0f, -12.0f, -4.0f), box({-10, -10, -4}, {10, 10, 0})), -12.0f, 0.0f},
        // Never below the floor, even where the top lies lower.
        {"a plate under a last layer", plate, -6.0f, -6.0f},
    };
    for (const Case& c : cases) {
        const std::optional<float> lowest = relieftop::lowestReach(c.triangles, c.floor, 0.1f);
        ASSERT_TRUE(lowest.has_value()) << c.what;
        EXPECT_NEAR(*lowest, c.lowest, 0.03) << c.what;
        // Never above the top seen from above, but for a floor above it.
        EXPECT_LE(*lowest, std::max(c.floor, *relieftop::lowestTop(c.triangles, 0.1f)) + 1e-4f)
            << c.what;
    }
    EXPECT_FALSE(relieftop::lowestReach({}, 0.0f, 0.1f).has_value());
}

// Seeded triangles, one to three a family: corners on round numbers and
// half cells, so that cell centres fall exactly on edges and on the edge
// two of them share, and anywhere.
std::vector<glm::vec3> seededTopTriangles(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % std::uint32_t(n)); };
    const auto coordinate = [&]() {
        const int k = pick(7);
        switch (pick(3)) {
        case 0:
            return static_cast<float>(k);
        case 1:
            return k + 0.5f;
        default:
            return k + static_cast<float>(random() % 65536u) / 65536.0f;
        }
    };
    // Drawn one by one, last coordinate first: the order in which a call's
    // arguments are evaluated is the compiler's, and the families must not
    // depend on it.
    const auto corner = [&]() {
        const float z = static_cast<float>(pick(40)) * 0.25f - 3.0f;
        const float y = coordinate();
        const float x = coordinate();
        return glm::vec3(x, y, z);
    };
    std::vector<glm::vec3> out{glm::vec3(0.0f, 0.0f, 9.0f)};
    out.insert(out.end(), {corner(), corner()});
    for (int t = pick(3); t > 0; --t) {
        const glm::vec3 a = out[out.size() - 1], b = out[out.size() - 2];
        out.insert(out.end(), {a, b, corner()});
    }
    return out;
}

std::uint64_t mixTop(std::uint64_t h, const std::optional<float>& z)
{
    std::uint32_t bits = 0xffffffffu;
    if (z)
        std::memcpy(&bits, &*z, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

// The grid's tops stay what they were, bit for bit: the lowest top of a
// tilted triangle is the height at the lowest cell centre it covers, so a
// centre on an edge taken or left shows.
TEST(ModelTopDepth, TheTopsStayBitForBitOnSeededTriangles)
{
    const struct
    {
        float cell;
        std::uint64_t expected;
    } cases[] = {{1.0f, 14146534620955374314ull},
                 {0.5f, 17648607152067085522ull},
                 {0.3f, 6751228624767279236ull}};
    for (const auto& c : cases) {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint32_t seed = 0; seed < 600; ++seed) {
            const std::vector<glm::vec3> triangles = seededTopTriangles(seed);
            h = mixTop(h, relieftop::lowestTop(triangles, c.cell));
            h = mixTop(h, relieftop::lowestReach(triangles, -2.0f, c.cell));
        }
        EXPECT_EQ(h, c.expected) << "cell " << c.cell;
    }
}

} // namespace
