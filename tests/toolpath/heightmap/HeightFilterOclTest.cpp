// The max-height filter and the image filter on PoCL beside their processor
// twins, and the footprint query of the safe-height projection on the
// device. Skipped with a message where no OpenCL platform is found.
#include "geometry/Bvh.h"
#include "tests/support/OpenClDevice.h"
#include "toolpath/heightmap/engine/BallContact.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/ImageMaxFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using fbvh::FBVH;
using fbvh::HeightMap;

namespace {

// The height callback is a plain function pointer, so only lambdas without captures fit. It gets
// the column first and then the row, while the cells are stored row by row.
HeightMap<glm::vec3> mapOf(int w, int h, float (*z)(int, int))
{
    HeightMap<glm::vec3> map(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            map.data[std::size_t(r * w + c)] = glm::vec3(float(c) * 0.1f, float(r) * 0.1f, z(c, r));
    return map;
}

// The index is not checked: a column past the width silently reads from the next row.
float zAt(const HeightMap<glm::vec3>& m, int c, int r)
{
    return m.data[std::size_t(r * m.width + c)].z;
}

// The device result, or a skip when there is no platform.
struct Filtered
{
    HeightMap<glm::vec3> device;
    HeightMap<glm::vec3> twin;
    int code = 0;
};

// The processor form runs whatever the device returned, so a test can check the twin before it
// skips. The device map means something only when the code is 0.
Filtered filterBoth(const HeightMap<glm::vec3>& in, const HeightMap<float>& knife, float kh)
{
    Filtered f;
    testing::internal::CaptureStdout();
    f.code = FBVH::runCLTest2(&in, &knife, f.device, kh);
    testing::internal::GetCapturedStdout();
    fbvh::maxHeightFilter(in, knife, f.twin, kh);
    return f;
}

// Expands to a bare if, so it must stand as a statement of its own. Tests with checks on the twin
// alone place it after them, so that those still run without a device.
#define SKIP_WITHOUT_PLATFORM(code)                                                                \
    if ((code) == -1)                                                                              \
    BRENWICK_NO_OPENCL_DEVICE("no OpenCL platform found: the device half of this test did not "    \
                              "run")

// The sizes are compared first because memcmp reads the length of a from both maps. Comparing
// bytes is stricter than comparing floats: 0.0 and -0.0 differ here.
bool bitwiseEqual(const HeightMap<glm::vec3>& a, const HeightMap<glm::vec3>& b)
{
    return a.width == b.width && a.height == b.height && a.data.size() == b.data.size() &&
           std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(glm::vec3)) == 0;
}

} // namespace

// With one footprint cell of 0 and a knife height of 0, each result is the cell's own height, so
// x, y and z must all come back unchanged.
TEST(PlanarFilterOcl, OneZeroCellReproducesTheMap)
{
    const auto in =
        mapOf(37, 23, [](int c, int r) { return std::sin(float(c)) + float(r) * 0.3f; });
    const HeightMap<float> knife(1, 1);
    const Filtered f = filterBoth(in, knife, 0.0f);
    EXPECT_TRUE(bitwiseEqual(f.twin, in));
    SKIP_WITHOUT_PLATFORM(f.code);
    ASSERT_EQ(f.code, 0);
    EXPECT_TRUE(bitwiseEqual(f.device, in));
}

// A result is the largest sum of map height and footprint value under the footprint, less the
// knife height. Here the values run from 0 to 4 in steps of 0.5, so a fully covered cell gives 3 +
// 4 - 1 = 6.
TEST(PlanarFilterOcl, FlatMapRisesByTheLargestOverlappingFootprintCell)
{
    const auto in = mapOf(12, 10, [](int, int) { return 3.0f; });
    // A 3 x 3 footprint whose largest value sits at its top right corner.
    HeightMap<float> knife(3, 3);
    for (int k = 0; k < 9; ++k)
        knife.data[std::size_t(k)] = float(k) * 0.5f;
    const Filtered f = filterBoth(in, knife, 1.0f);
    SCOPED_TRACE(f.code);
    for (const HeightMap<glm::vec3>* out : {&f.twin, &f.device}) {
        // A failed device run leaves nothing to read at these cells, so only the twin is checked
        // then.
        if (out == &f.device && f.code != 0)
            break;
        EXPECT_FLOAT_EQ(zAt(*out, 5, 5), 3.0f + 4.0f - 1.0f);  // away from the border
        // Column 12 and row 10 lie off the map, which leaves footprint cell 4 with value 2 as the
        // largest. At (0, 0) the cells lost are the low ones, so the 4 still counts.
        EXPECT_FLOAT_EQ(zAt(*out, 11, 9), 3.0f + 2.0f - 1.0f); // only cells 0, 1, 3, 4 overlap
        EXPECT_FLOAT_EQ(zAt(*out, 0, 0), 3.0f + 4.0f - 1.0f);
        // Cell 17 is column 5 of row 1; the filter may change z only.
        EXPECT_EQ(out->data[17].x, in.data[17].x);
        EXPECT_EQ(out->data[17].y, in.data[17].y);
    }
    SKIP_WITHOUT_PLATFORM(f.code);
    EXPECT_EQ(f.code, 0);
    EXPECT_TRUE(bitwiseEqual(f.device, f.twin));
}

TEST(PlanarFilterOcl, EvenWidthReachesOneCellFurtherLeft)
{
    // A spike at column 3 under a footprint two cells wide.
    const auto in = mapOf(8, 1, [](int c, int) { return c == 3 ? 10.0f : 0.0f; });
    // At column c the value 0.5 lies over column c - 1 and 0.25 over column c. The spike therefore
    // gives 10 + 0.25 at column 3 and 10 + 0.5 at column 4, and a footprint shifted by one cell
    // would fail.
    HeightMap<float> knife(2, 1);
    knife.data = {0.5f, 0.25f};
    const Filtered f = filterBoth(in, knife, 0.0f);
    for (const HeightMap<glm::vec3>* out : {&f.twin, &f.device}) {
        if (out == &f.device && f.code != 0)
            break;
        EXPECT_FLOAT_EQ(zAt(*out, 2, 0), 0.5f);   // columns 1 and 2
        EXPECT_FLOAT_EQ(zAt(*out, 3, 0), 10.25f); // columns 2 and 3
        EXPECT_FLOAT_EQ(zAt(*out, 4, 0), 10.5f);  // columns 3 and 4
        EXPECT_FLOAT_EQ(zAt(*out, 5, 0), 0.5f);
    }
    SKIP_WITHOUT_PLATFORM(f.code);
    EXPECT_TRUE(bitwiseEqual(f.device, f.twin));
}

TEST(PlanarFilterOcl, WallUnderACornerOutsideTheCircleChangesNothing)
{
    FBVH e;
    e.cellSize = 0.1f;
    e.genKnifeHeightMap(2, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f); // 11 x 11, centre 5
    // The test rests on this corner being marked by a negative value. With centre 5, the footprint
    // at (20, 20) has its cell 0 exactly over the wall at (15, 15).
    ASSERT_LT(e.knifeHeightMap->data[0], 0.0f);
    // A 100 mm wall two cells under the footprint's corner at (20, 20).
    const auto in = mapOf(41, 41, [](int c, int r) { return c == 15 && r == 15 ? 100.0f : 0.0f; });
    const Filtered f = filterBoth(in, *e.knifeHeightMap, e.knifeHeight);
    EXPECT_NEAR(zAt(f.twin, 20, 20), 0.0f, 1e-6f);
    // Guards against a filter that ignores the wall everywhere: from (17, 17) it is two cells away
    // in each direction, well inside the circle.
    EXPECT_GT(zAt(f.twin, 17, 17), 50.0f); // where the wall is under the ball
    SKIP_WITHOUT_PLATFORM(f.code);
    EXPECT_NEAR(zAt(f.device, 20, 20), 0.0f, 1e-6f);
    EXPECT_TRUE(bitwiseEqual(f.device, f.twin));
}

TEST(PlanarFilterOcl, DeviceAndTwinAreBitwiseEqualForABall)
{
    FBVH e;
    e.cellSize = 0.1f;
    e.genKnifeHeightMap(2, 4.0f, 4.0f, 0.0f, 0.05f, 0.0f, 10.0f);
    // Smooth waves plus a step of 3 in one corner region, so both gentle slopes and a sharp edge
    // pass under the ball.
    const auto in = mapOf(160, 130, [](int c, int r) {
        return 2.0f * std::sin(float(c) * 0.07f) * std::cos(float(r) * 0.05f) +
               (c > 80 && r < 40 ? 3.0f : 0.0f);
    });
    const Filtered f = filterBoth(in, *e.knifeHeightMap, e.knifeHeight);
    SKIP_WITHOUT_PLATFORM(f.code);
    ASSERT_EQ(f.code, 0);
    EXPECT_TRUE(bitwiseEqual(f.device, f.twin));
}

TEST(PlanarFilterOcl, FootprintQueryOnTheDeviceMatchesTheProcessor)
{
    // A bumpy surface of 40 x 40 cells, 2 triangles a cell.
    std::vector<glm::vec3> v;
    const auto z = [](float x, float y) { return std::sin(x * 0.7f) + 0.5f * std::cos(y * 1.3f); };
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i) {
            // Multiples of 0.5 are exact in float, so neighbouring cells compute identical corners
            // and the surface has no cracks for a ray to slip through.
            const float x0 = float(i) * 0.5f, y0 = float(j) * 0.5f, x1 = x0 + 0.5f, y1 = y0 + 0.5f;
            const glm::vec3 a(x0, y0, z(x0, y0)), b(x1, y0, z(x1, y0)), c(x1, y1, z(x1, y1)),
                d(x0, y1, z(x0, y1));
            v.insert(v.end(), {a, b, c, a, c, d});
        }
    FBVH e;
    e.cellSize = 0.1f;
    e.safeHeight = 50.0f;
    e.genKnifeHeightMap(2, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    e.meshBvh = std::make_shared<BVHImp::BVH>(v);
    testing::internal::CaptureStderr();
    e.meshBvh->initGPU();
    const std::string errors = testing::internal::GetCapturedStderr();
    // The tree reports a missing device through this flag, not through a return code, so the
    // captured error text goes into the skip message.
    if (!e.meshBvh->hasGPU())
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device for the tree: " << errors);
    std::vector<glm::vec3> piece;
    // 60 points a row and 50 rows, x from 1 to 18.7 and y from 1 to 18.15. The surface spans 0 to
    // 20, so each point keeps at least 1 from its edge.
    for (int k = 0; k < 3000; ++k)
        piece.emplace_back(1.0f + float(k % 60) * 0.3f, 1.0f + float(k / 60) * 0.35f, 0.0f);
    const auto dropped = e.getSafeHeightPathVertexNew2({piece});
    std::vector<glm::ray> rays;
    // One ray straight down for each path point, in the same order, so that cpu[i] belongs to
    // piece[i].
    for (const glm::vec3& p : piece)
        rays.push_back({p, glm::vec3(0, 0, -1)});
    std::vector<float> cpu(rays.size());
    const auto& k = *e.knifeHeightMap;
    e.meshBvh->IntersectCPUArray(rays, k.data.data(), k.width, k.height, e.cellSize, e.safeHeight,
                                 e.depthLimit, e.knifeHeight, cpu.data());
    // The engine's drop meets the ball's exact contact after the rays; the
    // processor's answer gets the same, so the rays are what is compared.
    fbvh::raiseToBallContact(e, piece, cpu);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(dropped.at(0).size(), piece.size());
    // This comparison allows 1e-4, unlike the bitwise checks of the planar filter.
    for (std::size_t i = 0; i < piece.size(); ++i)
        EXPECT_NEAR(dropped[0][i].z, cpu[i], 1e-4f) << i;
}

// The expected result is the darkest value of each channel within 20 pixels either way. The pixel
// at (50, 50) therefore spreads over 30 to 70 in x and y, while a border 20 pixels wide is copied
// from the input.
TEST(MaxFilterOcl, DarkPixelDarkensItsWindowAndTheBorderStays)
{
    const int w = 100, h = 100;
    std::vector<uint8_t> image(std::size_t(w * h * 3), 200);
    // The three channels get 10, 11 and 12, so a mix-up between channels would show.
    for (int k = 0; k < 3; ++k)
        image[std::size_t((50 * w + 50) * 3 + k)] = uint8_t(10 + k);
    const auto check = [&](const std::vector<uint8_t>& out) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    const std::size_t i = std::size_t((y * w + x) * 3 + k);
                    const bool border = x < 20 || y < 20 || x >= w - 20 || y >= h - 20;
                    const bool window = x >= 30 && x <= 70 && y >= 30 && y <= 70;
                    const uint8_t expected = border ? image[i] : window ? uint8_t(10 + k) : 200;
                    // A failed assertion leaves only this lambda, so the device half still runs
                    // after a failure in the twin.
                    ASSERT_EQ(out[i], expected) << x << ", " << y << " channel " << k;
                }
    };
    std::vector<uint8_t> twin;
    fbvh::imageMaxFilter(image, w, h, twin);
    check(twin);
    std::vector<uint8_t> device;
    testing::internal::CaptureStdout();
    const int code = fbvh::runImageMaxFilter(image, w, h, device);
    testing::internal::GetCapturedStdout();
    SKIP_WITHOUT_PLATFORM(code);
    ASSERT_EQ(code, 0);
    check(device);
}
