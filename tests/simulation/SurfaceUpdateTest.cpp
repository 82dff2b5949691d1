#include "simulation/SurfaceUpdate.h"
#include "simulation/DualContour.h"
#include "simulation/MillingTridexel.h"
#include "simulation/TriDexelStock.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

using tridexel::MillingTridexel;
using tridexel::Region;
using tridexel::SurfaceMesh;
using tridexel::SurfaceUpdate;
using tridexel::TriDexelStock;
using UpdateStatus = tridexel::MillingTridexel::Status;

namespace {

const std::chrono::milliseconds kUpdateLimit{20000};

// A 12 x 12 x 6 stock at cell 0.2: 60 x 60 Z dexels and 30 rows of X
// dexels, so 2 x 2 x 1 bricks. Move 1 is a plunge; the others run along
// X, the last one above the stock.
const char* const kBrickProgram = ";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\n"
                                  "G0 X1 Y6 Z10\n"
                                  "G1 Z-1\n"
                                  "G1 X11\n"
                                  "G1 Z10\n"
                                  "G1 X1\n";

testing::AssertionResult waitUntilSettled(const MillingTridexel& sim)
{
    return testwait::pollUntil(
        "settled",
        [&] {
            const UpdateStatus s = sim.status();
            return s.failed || (s.ready && !s.seeking && !s.playing);
        },
        kUpdateLimit);
}

std::size_t triangleCount(const SurfaceMesh& mesh)
{
    return mesh.indices.size() / 3;
}

TriDexelStock::Options incrementalOptions(bool tracking)
{
    TriDexelStock::Options options;
    options.incrementalSurface = true;
    options.collisionTracking = tracking;
    return options;
}

tridexel::ProgramMove lineMove(const glm::dvec3& from, const glm::dvec3& to)
{
    tridexel::ProgramMove move;
    move.startPosition = from;
    move.endPosition = to;
    return move;
}

// What publishing does to the stock: the carried bricks are clean again.
void markPublished(TriDexelStock& stock, const SurfaceUpdate& update)
{
    for (const tridexel::BrickMesh& brick : update.bricks) {
        stock.brickDirty[brick.brickIndex] = 0;
    }
}

} // namespace

TEST(SurfaceUpdate, FirstUpdateAfterALoadReplacesEverything)
{
    MillingTridexel sim;
    MillingTridexel::LoadOptions options;
    options.incrementalSurface = true;
    options.pcb = true;
    options.collisionTracking = true;
    sim.load(kBrickProgram, 0.2, options);
    ASSERT_TRUE(waitUntilSettled(sim));
    SurfaceUpdate update;
    UpdateStatus status;
    ASSERT_TRUE(sim.consumeSurfaceUpdate(update, status));
    EXPECT_EQ(status.message, "Simulation ready");
    EXPECT_TRUE(update.fullReset);
    ASSERT_EQ(update.bricks.size(), 4u);
    std::size_t triangles = 0;
    for (std::size_t b = 0; b < update.bricks.size(); ++b) {
        EXPECT_EQ(update.bricks[b].brickIndex, b);
        triangles += triangleCount(update.bricks[b].mesh);
    }
    // The bricks together are the whole stock's surface.
    const TriDexelStock fresh(glm::dvec3(0.0), glm::dvec3(12.0, 12.0, 6.0), 0.2, {});
    EXPECT_EQ(triangles, triangleCount(tridexel::buildDualContourMesh(fresh, nullptr)));
    ASSERT_TRUE(update.pcbMap.has_value());
    EXPECT_EQ(update.pcbMap->countX, 240u);
    ASSERT_NE(update.collisionFrame, nullptr);
    EXPECT_EQ(update.collisionFrame->columnsX, 60u);
    for (const auto& column : update.collisionFrame->columns) {
        EXPECT_TRUE(column.empty());
    }
    ASSERT_NE(update.removedRegions, nullptr);
    EXPECT_TRUE(update.removedRegions->shank.vertices.empty() &&
                update.removedRegions->collar.vertices.empty() &&
                update.removedRegions->holder.vertices.empty());

    // Taken once; cutting then lists only the bricks near the cut.
    SurfaceUpdate untouched;
    untouched.fullReset = true;
    EXPECT_FALSE(sim.consumeSurfaceUpdate(untouched, status));
    EXPECT_TRUE(untouched.fullReset);
    sim.seek(0.6f); // the plunge and the cut along X
    ASSERT_TRUE(waitUntilSettled(sim));
    ASSERT_TRUE(sim.consumeSurfaceUpdate(update, status));
    EXPECT_FALSE(update.fullReset);
    EXPECT_EQ(status.currentMove, 3u);
    EXPECT_FALSE(update.bricks.empty());
    EXPECT_TRUE(update.pcbMap.has_value());
}

// A batch that removes nothing: only a stock that tracks collisions
// still hands out its (unchanged) collision data, so only it publishes.
TEST(SurfaceUpdate, BatchWithoutChangesIsPublishedOnlyWithCollisionTracking)
{
    for (const bool tracking : {false, true}) {
        MillingTridexel sim;
        MillingTridexel::LoadOptions options;
        options.incrementalSurface = true;
        options.collisionTracking = tracking;
        sim.load(kBrickProgram, 0.2, options);
        ASSERT_TRUE(waitUntilSettled(sim));
        SurfaceUpdate first;
        UpdateStatus status;
        ASSERT_TRUE(sim.consumeSurfaceUpdate(first, status));
        sim.step(); // the rapid above the stock
        ASSERT_TRUE(testwait::pollUntil(
            "one move", [&] { return sim.status().currentMove == 1 && !sim.status().seeking; },
            kUpdateLimit));
        SurfaceUpdate update;
        EXPECT_EQ(sim.consumeSurfaceUpdate(update, status), tracking) << tracking;
        if (tracking) {
            EXPECT_TRUE(update.bricks.empty());
            EXPECT_FALSE(update.pcbMap.has_value());
            EXPECT_EQ(update.collisionFrame, first.collisionFrame) << "the very same snapshot";
            EXPECT_EQ(update.removedRegions, first.removedRegions);
        }
    }
}

TEST(SurfaceUpdate, BrickCutAwayIsListedEmpty)
{
    TriDexelStock stock(glm::dvec3(0.0), glm::dvec3(4.0, 4.0, 2.0), 0.5, incrementalOptions(false));
    ASSERT_EQ(stock.brickDirty.size(), 1u);
    SurfaceUpdate update;
    tridexel::buildSurfaceUpdate(update, stock, true);
    ASSERT_EQ(update.bricks.size(), 1u);
    EXPECT_FALSE(update.bricks[0].mesh.indices.empty());
    markPublished(stock, update);

    tridexel::buildSurfaceUpdate(update, stock, false);
    EXPECT_TRUE(update.bricks.empty()) << "nothing changed";

    tridexel::ParsedProgram program;
    program.activeTool.radius = 10.0;
    program.activeTool.fluteLength = 10.0;
    program.moves.push_back(lineMove(glm::dvec3(2.0, 2.0, -1.0), glm::dvec3(2.0, 2.0, -1.0)));
    stock.cutMoves(program, 0, 1);
    tridexel::buildSurfaceUpdate(update, stock, false);
    ASSERT_EQ(update.bricks.size(), 1u);
    EXPECT_EQ(update.bricks[0].brickIndex, 0u);
    EXPECT_TRUE(update.bricks[0].mesh.indices.empty());
    EXPECT_TRUE(update.bricks[0].mesh.vertices.empty());
}

TEST(SurfaceUpdate, BrickRangesCoverTheLatticeOnce)
{
    // 70 x 40 x 33 dexel counts: the last bricks are partial.
    const TriDexelStock stock(glm::dvec3(0.0), glm::dvec3(7.0, 4.0, 3.3), 0.1,
                              incrementalOptions(false));
    ASSERT_EQ(stock.bricksX, 3u);
    ASSERT_EQ(stock.bricksY, 2u);
    ASSERT_EQ(stock.bricksZ, 2u);
    const tridexel::BrickRange last = tridexel::brickRange(stock, 3 * 2 * 2 - 1);
    EXPECT_EQ(last.x0, 64u);
    EXPECT_EQ(last.x1, 71u);
    EXPECT_EQ(last.y0, 32u);
    EXPECT_EQ(last.y1, 41u);
    EXPECT_EQ(last.z0, 32u);
    EXPECT_EQ(last.z1, 34u);
    const tridexel::BrickRange second = tridexel::brickRange(stock, 1);
    EXPECT_EQ(second.x0, 32u);
    EXPECT_EQ(second.x1, 64u);
    EXPECT_EQ(second.y0, 0u);
    EXPECT_EQ(second.z1, 32u);
}

namespace {

struct Face
{
    glm::vec3 normal;
    glm::vec3 low;
    glm::vec3 high;
};

std::vector<Face> facesOf(const SurfaceMesh& mesh)
{
    std::vector<Face> faces;
    for (std::size_t v = 0; v + 3 < mesh.vertices.size(); v += 4) {
        Face f{mesh.vertices[v].normal, mesh.vertices[v].position, mesh.vertices[v].position};
        for (std::size_t k = 1; k < 4; ++k) {
            f.low = glm::min(f.low, mesh.vertices[v + k].position);
            f.high = glm::max(f.high, mesh.vertices[v + k].position);
        }
        faces.push_back(f);
    }
    return faces;
}

std::size_t countFaces(const SurfaceMesh& mesh, const glm::vec3& normal,
                       const std::function<bool(const Face&)>& where)
{
    std::size_t n = 0;
    for (const Face& f : facesOf(mesh)) {
        if (f.normal == normal && where(f)) {
            ++n;
        }
    }
    return n;
}

// A 1.1 x 0.5 x 4 stock at cell 0.5: three Z dexel columns in a row, the
// last one 0.1 wide. Material and regions are set by hand.
TriDexelStock columnRow()
{
    TriDexelStock stock(glm::dvec3(0.0), glm::dvec3(1.1, 0.5, 4.0), 0.5, incrementalOptions(true));
    stock.hasCollisions = true;
    return stock;
}

} // namespace

TEST(RemovedRegions, BoxesJoinTouchingPiecesAndClipToTheStock)
{
    TriDexelStock stock = columnRow();
    ASSERT_EQ(stock.columns.size(), 3u);
    for (auto& dexel : stock.gridZ.dexels) {
        dexel = {{0.0, 1.0}};
    }
    stock.columns[0] = {{1.0f, 1}, {2.0f, 2}, {3.0f, 0}}; // shank, then collar on top
    stock.columns[1] = {{1.0f, 1}, {2.0f, 0}};
    stock.columns[2] = {{1.0f, 4}, {1.5f, 0}};
    const tridexel::RemovedRegionMesh mesh = tridexel::buildRemovedRegionMesh(stock);
    const glm::vec3 up(0, 0, 1), down(0, 0, -1), minusX(-1, 0, 0), plusX(1, 0, 0);
    const auto at = [](float z) { return [z](const Face& f) { return f.low.z == z; }; };
    const auto wallAt = [](float x) { return [x](const Face& f) { return f.low.x == x; }; };

    // Column 0: no face where the shank piece meets the collar piece.
    EXPECT_EQ(countFaces(mesh.shank, up, at(2.0f)), 1u) << "column 1's top only";
    EXPECT_EQ(countFaces(mesh.collar, down, at(2.0f)), 0u);
    EXPECT_EQ(countFaces(mesh.collar, up, at(3.0f)), 1u);
    EXPECT_EQ(countFaces(mesh.shank, down, at(1.0f)), 2u);
    // No wall between columns 0 and 1 (both removed over 1..2); the border
    // wall of column 0 is there.
    EXPECT_EQ(countFaces(mesh.shank, plusX, wallAt(0.5f)), 0u);
    EXPECT_EQ(countFaces(mesh.shank, minusX, wallAt(0.5f)), 0u);
    EXPECT_EQ(countFaces(mesh.shank, minusX, wallAt(0.0f)), 1u);
    EXPECT_EQ(countFaces(mesh.collar, minusX, wallAt(0.0f)), 1u);
    // The collar's wall toward column 1, which has nothing above 2.
    EXPECT_EQ(countFaces(mesh.collar, plusX, wallAt(0.5f)), 1u);
    // Column 1 faces column 2's holder piece over 1..1.5 only.
    EXPECT_EQ(countFaces(mesh.shank, plusX,
                         [](const Face& f) { return f.low.x == 1.0f && f.low.z == 1.5f; }),
              1u);
    // Column 2 is clipped to the stock: 1.0 to 1.1, and has its border wall.
    ASSERT_FALSE(mesh.holder.vertices.empty());
    float right = 0.0f;
    for (const auto& v : mesh.holder.vertices) {
        right = std::max(right, v.position.x);
    }
    EXPECT_FLOAT_EQ(right, 1.1f);
    EXPECT_EQ(countFaces(mesh.holder, plusX, wallAt(1.1f)), 1u);
}

TEST(RemovedRegions, PiecesOnlyWhereMaterialIsGone)
{
    struct Case
    {
        const char* what;
        bool hasCollisions;
        std::vector<Region> regions;
        tridexel::DexelIntervalList material;
        std::size_t faces; // of an isolated column: 6 per separate piece
    };
    const Case cases[] = {
        {"region inside the material", true, {{0.2f, 1}, {0.8f, 0}}, {{0.0, 1.0}}, 0},
        {"region reaching above the material", true, {{0.5f, 1}, {1.5f, 0}}, {{0.0, 1.0}}, 6},
        {"material with a gap", true, {{0.0f, 1}, {4.0f, 0}}, {{0.0, 1.0}, {2.0, 3.0}}, 12},
        {"no collisions recorded", false, {{0.5f, 1}, {1.5f, 0}}, {{0.0, 1.0}}, 0},
    };
    for (const Case& c : cases) {
        TriDexelStock stock(glm::dvec3(0.0), glm::dvec3(0.5, 0.5, 4.0), 0.5,
                            incrementalOptions(true));
        stock.hasCollisions = c.hasCollisions;
        stock.columns[0] = c.regions;
        stock.gridZ.dexels[0] = c.material;
        const tridexel::RemovedRegionMesh mesh = tridexel::buildRemovedRegionMesh(stock);
        EXPECT_EQ(mesh.shank.vertices.size(), 4 * c.faces) << c.what;
        EXPECT_EQ(mesh.shank.indices.size(), 6 * c.faces) << c.what;
    }
}

// One isolated piece takes six quads, 24 vertices: a limit of 3 fails at
// the second quad, one of 20 lets the last quad in.
TEST(RemovedRegions, TooManyVerticesFail)
{
    TriDexelStock stock(glm::dvec3(0.0), glm::dvec3(0.5, 0.5, 4.0), 0.5, incrementalOptions(true));
    stock.hasCollisions = true;
    stock.gridZ.dexels[0] = {{0.0, 1.0}};
    stock.columns[0] = {{1.5f, 1}, {2.5f, 0}};
    try {
        tridexel::buildRemovedRegionMesh(stock, 3);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Removed region mesh is too large");
    }
    EXPECT_EQ(tridexel::buildRemovedRegionMesh(stock, 4 * 5).shank.vertices.size(), 24u);
}
