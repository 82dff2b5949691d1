// The ball contact's kept answers: asked again, or asked with anything
// changed (the model, the radius, a point, how many), over seeded jittered
// terrains with upright steps, the answers are those of the ball dropped
// on each point alone, bit for bit.
#include "toolpath/heightmap/engine/BallContact.h"

#include "geometry/Bvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A jittered grid of random heights, every fourth row raised as a step
// with upright walls between.
std::vector<glm::vec3> terrain(std::mt19937& rng)
{
    // Ten cells a side need 11 x 11 = 121 points. A cell adds three triangles, nine vertices, so
    // the mesh holds 900 vertices in all.
    constexpr int n = 10;
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f), height(0.0f, 2.0f);
    std::vector<glm::vec3> p;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            p.push_back({float(x) + jitter(rng) + 40.0f, float(y) + jitter(rng) - 70.0f,
                         height(rng) + (y % 4 == 0 ? 1.5f : 0.0f)});
    std::vector<glm::vec3> v;
    // Points lie row by row, n + 1 to a row: at(3, 2) is p[2 * 11 + 3] = p[25].
    const auto at = [&](int x, int y) { return p[std::size_t(y * (n + 1) + x)]; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            v.insert(v.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            v.insert(v.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
            glm::vec3 a = at(x, y), b = at(x + 1, y);
            // The lowered copies keep their x and y, so the triangle has no area seen from above.
            a.z -= 1.5f, b.z -= 1.5f;
            v.insert(v.end(), {a, b, at(x + 1, y)}); // an upright wall below the row
        }
    return v;
}

// Only the first `count` points are asked for, so count must not exceed points.size().
struct Ask
{
    std::vector<glm::vec3> mesh, points;
    double radius;
    std::size_t count;
};

// The reference answers: one query per point, up to count rather than points.size(), so a
// shortened question gets a list of equal length.
std::vector<double> eachAlone(const Ask& a)
{
    const BVHImp::BVH tree(a.mesh);
    std::vector<double> out;
    for (std::size_t k = 0; k < a.count; ++k)
        out.push_back(
            fbvh::ballCentreHeight(tree, glm::dvec2(a.points[k].x, a.points[k].y), a.radius));
    return out;
}

// A new tree is built on every call, so a repeated question brings equal triangles in a different
// tree object.
std::vector<double> asked(const Ask& a)
{
    const BVHImp::BVH tree(a.mesh);
    return fbvh::ballCentreHeights(tree, a.points, a.count, a.radius);
}

// Stricter than comparing doubles: 0.0 and -0.0 differ here, and NaNs with equal bits match. The
// sizes are compared first so that memcmp never reads past the shorter list.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

TEST(BallContactKept, AnswersAsEachPointAloneWhateverWasAskedBefore)
{
    struct Change
    {
        const char* what;
        void (*apply)(Ask&);
    };
    const Change changes[] = {
        {"nothing", [](Ask&) {}},
        {"a corner raised", [](Ask& a) { a.mesh[a.mesh.size() / 2].z += 0.4f; }},
        {"the radius", [](Ask& a) { a.radius *= 1.5; }},
        {"a point moved a float step",
         [](Ask& a) {
             float& x = a.points[a.points.size() / 2].x;
             // The smallest change a float can hold: near x = 45 it is about 0.000004 mm, which a
             // comparison with a tolerance would miss.
             x = std::nextafter(x, 1e30f);
         }},
        {"a point's height only", [](Ask& a) { a.points.front().z += 3.0f; }},
        {"fewer points", [](Ask& a) { a.count -= 7; }},
    };
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed * 7727u);
        // Seeds 1 to 4 give radii 0.5, 0.7, 0.9 and 1.1. The terrain draws from rng before the
        // points do, so reordering the draws changes both.
        Ask first{terrain(rng), {}, 0.3 + 0.2 * seed, 0};
        // The range reaches 1 past the nominal grid on every side, so points beside the terrain
        // are asked for too.
        std::uniform_real_distribution<float> x(39.0f, 51.0f), y(-71.0f, -59.0f);
        for (int k = 0; k < 400; ++k)
            first.points.push_back({x(rng), y(rng), 0.0f});
        first.count = first.points.size();
        // Without this, a seed's first question would start with answers kept from the seed
        // before.
        fbvh::forgetBallCentres();
        EXPECT_TRUE(sameBits(asked(first), eachAlone(first))) << "seed " << seed;
        for (const Change& change : changes) {
            // Copied from `first`, not from the previous change, so that exactly one thing differs
            // at a time.
            Ask changed = first;
            change.apply(changed);
            EXPECT_TRUE(sameBits(asked(changed), eachAlone(changed)))
                << "seed " << seed << ": " << change.what;
            // By now the changed question has been asked, so answers kept from it must not be
            // returned for the original.
            EXPECT_TRUE(sameBits(asked(first), eachAlone(first)))
                << "seed " << seed << ", the first again after " << change.what;
        }
    }
}
