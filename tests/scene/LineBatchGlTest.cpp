// A node with many outline children of one look draws them in one batch:
// the pixels are those of the children drawn one by one, their materials
// make no buffers of their own, and a change to a child shows in the next
// frame.
#include "tests/scene/ShadingFixtures.h"

#include "render/core/LineBatch.h"
#include "render/core/LineBatchTiles.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/TextureManager.h"
#include "scene/AxisGeometry.h"
#include "scene/MeshType.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using shading::Rgba;

class LayerLineBatch : public shading::ShadingTest
{
protected:
    // Four columns of twenty short strokes, three pixels apart: no two touch.
    static constexpr int kOutlines = 80;

    static std::vector<glm::vec3> stroke(int column, int row)
    {
        const float x0 = -0.95f + 0.5f * float(column);
        const float y = shading::rowCentre(2 + 3 * row);
        return {{x0, y, 0.0f}, {x0 + 0.4f, y, 0.0f}};
    }

    static std::unique_ptr<Mesh> layer()
    {
        auto group = std::make_unique<Mesh>("basic", nullptr, MeshType::Model);
        for (int k = 0; k < kOutlines; ++k) {
            auto* outline = new Mesh(std::string(), nullptr, MeshType::Vector2D);
            outline->geometry = new AxisGeometry(stroke(k / 20, k % 20), glm::vec3(1, 0, 0));
            outline->material = new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
            group->add(outline);
        }
        return group;
    }

    static std::vector<Rgba> frame(GlTestContext& in, const std::function<void()>& draw)
    {
        in.clear();
        draw();
        std::vector<Rgba> pixels;
        for (int y = 0; y < GlTestContext::kSize; ++y)
            for (int x = 0; x < GlTestContext::kSize; ++x)
                pixels.push_back(in.pixel(x, y));
        return pixels;
    }

    // The layer drawn whole, and each child drawn on its own.
    static std::vector<Rgba> drawnIn(GlTestContext& in, Mesh& group)
    {
        return frame(in, [&] { group.draw(&in.camera, false, 0); });
    }
    std::vector<Rgba> drawn(Mesh& group) { return drawnIn(gl, group); }
    std::vector<Rgba> oneByOne(Mesh& group)
    {
        return frame(gl, [&] {
            for (Mesh* child : group.children)
                child->draw(&gl.camera, false, 0);
        });
    }

    static int lit(const std::vector<Rgba>& pixels)
    {
        int count = 0;
        for (const Rgba& p : pixels)
            count += p[0] > 0 || p[1] > 0 || p[2] > 0;
        return count;
    }

    static int outlinesWithOwnBuffers(const Mesh& group)
    {
        int count = 0;
        for (const Mesh* child : group.children)
            count += static_cast<MeshInstanceLineMaterial*>(child->material.get())->lineVao != 0;
        return count;
    }
};

} // namespace

TEST_F(LayerLineBatch, ManyOutlinesOfOneLookDrawAsOneWithTheirOwnPixels)
{
    std::unique_ptr<Mesh> group = layer();
    const std::vector<Rgba> whole = drawn(*group);
    ASSERT_TRUE(group->lineBatch());
    EXPECT_EQ(group->lineBatch()->segmentCount(), std::size_t(kOutlines));
    EXPECT_EQ(outlinesWithOwnBuffers(*group), 0);
    EXPECT_GT(lit(whole), kOutlines * 12);
    EXPECT_EQ(whole, oneByOne(*group));
    // A frame after it draws the same from what the batch holds.
    EXPECT_EQ(drawn(*group), whole);
}

// A look with a texture takes the batch's other program, which reads the
// texture along each stroke: its pixels too are the outlines' own.
TEST_F(LayerLineBatch, OutlinesOfATexturedLookDrawAsOneWithTheirOwnPixels)
{
    // Red at the start of each stroke, green at its end.
    const unsigned char texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    TextureItem* texture = TextureManager::get()->creatTexture(texels, 2, 1, 4);
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<Mesh> group = layer();
    for (Mesh* child : group->children)
        static_cast<MeshInstanceLineMaterial*>(child->material.get())->texture = texture;
    const std::vector<Rgba> whole = drawn(*group);
    ASSERT_TRUE(group->lineBatch());
    EXPECT_EQ(outlinesWithOwnBuffers(*group), 0);
    int red = 0, green = 0;
    for (const Rgba& p : whole) {
        red += p[0] > 128 && p[1] < 64;
        green += p[1] > 128 && p[0] < 64;
    }
    EXPECT_GT(red, kOutlines * 2);
    EXPECT_GT(green, kOutlines * 2);
    EXPECT_EQ(whole, oneByOne(*group));
}

TEST_F(LayerLineBatch, AChangedOutlineShowsInTheNextFrame)
{
    struct Case
    {
        const char* label;
        std::function<void(Mesh&)> change;
        // How many outlines then draw on their own.
        int alone;
    };
    const Case cases[] = {
        {"one outline red",
         [](Mesh& g) {
             g.children[5]->setColor({1, 0, 0}, true);
         },
         1},
        {"every outline red",
         [](Mesh& g) {
             for (Mesh* child : g.children)
                 child->setColor({1, 0, 0}, true);
         },
         0},
        {"one outline hidden", [](Mesh& g) { g.children[7]->visible = false; }, 0},
        {"one outline refilled elsewhere",
         [](Mesh& g) {
             auto* geometry = static_cast<AxisGeometry*>(g.children[9]->geometry.get());
             geometry->position.setData(
                 {{-0.95f, shading::rowCentre(62), 0.0f}, {0.95f, shading::rowCentre(62), 0.0f}});
             geometry->generate(true, false);
         },
         0},
        {"one outline moved",
         [](Mesh& g) {
             g.children[11]->setPosLocal({0.0f, 0.03f, 0.0f});
         },
         1},
        {"one outline dotted",
         [](Mesh& g) {
             auto* look = static_cast<MeshInstanceLineMaterial*>(g.children[13]->material.get());
             look->dotted = true;
             look->dashSize = look->gapSize = 2.0f;
         },
         1},
        {"one outline taken out",
         [](Mesh& g) {
             Mesh* gone = g.children[15];
             g.remove(gone);
             delete gone;
         },
         0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> group = layer();
        const std::vector<Rgba> before = drawn(*group);
        c.change(*group);
        const std::vector<Rgba> after = drawn(*group);
        EXPECT_NE(after, before) << c.label;
        EXPECT_EQ(outlinesWithOwnBuffers(*group), c.alone) << c.label;
        EXPECT_EQ(after, oneByOne(*group)) << c.label;
    }
}

TEST_F(LayerLineBatch, ALayerDrawsInAnotherContextAndAfterItsContextWent)
{
    std::unique_ptr<Mesh> group = layer();
    const std::vector<Rgba> whole = drawn(*group);
    {
        GlTestContext other;
        ASSERT_TRUE(other.makeCurrent());
        EXPECT_EQ(drawnIn(other, *group), whole) << "a second context";
    }
    // The batch's names went with the other context; a context made now may
    // take its address and must not take its names.
    {
        GlTestContext later;
        ASSERT_TRUE(later.makeCurrent());
        EXPECT_EQ(drawnIn(later, *group), whole) << "a context made after the other went";
    }
    ASSERT_TRUE(gl.makeCurrent());
    EXPECT_EQ(drawn(*group), whole) << "back in the first";
}

// Once frames have settled the batch checks its children against what it
// gathered instead of sorting them again: a change written straight into a
// child, its material or its parent, with no call that could tell the
// batch, still shows in the next frame.
TEST_F(LayerLineBatch, AChangeAfterSettledFramesShowsInTheNextFrame)
{
    struct Case
    {
        const char* label;
        std::function<void(Mesh&)> change;
    };
    auto look = [](Mesh& g, int k) {
        return static_cast<MeshInstanceLineMaterial*>(g.children[k]->material.get());
    };
    const Case cases[] = {
        {"every colour written into the materials",
         [&](Mesh& g) {
             for (int k = 0; k < kOutlines; ++k)
                 look(g, k)->currentColor = {0.0f, 1.0f, 0.0f};
         }},
        {"one colour written into its material",
         [&](Mesh& g) {
             look(g, 30)->currentColor = {0.0f, 0.0f, 1.0f};
         }},
        {"the first outline's colour, the batch's look",
         [&](Mesh& g) {
             look(g, 0)->currentColor = {0.0f, 0.0f, 1.0f};
         }},
        {"every line width",
         [&](Mesh& g) {
             for (int k = 0; k < kOutlines; ++k)
                 look(g, k)->lineWidth = 3.0f;
         }},
        {"the last outline hidden", [](Mesh& g) { g.children.back()->visible = false; }},
        {"an outline's matrix written without a sync",
         [](Mesh& g) {
             glm::mat4 moved = g.children[21]->localMatrix;
             moved[3][1] = 0.05f;
             g.children[21]->localMatrix = moved;
         }},
        {"the layer moved",
         [](Mesh& g) {
             g.setPosLocal({0.1f, 0.0f, 0.0f});
         }},
        {"an outline's points written in place",
         [](Mesh& g) {
             auto& points = g.children[40]->geometry->position.data;
             points[1].x -= 0.2f;
             g.children[40]->geometry->generate(true, false);
         }},
        {"an outline added",
         [](Mesh& g) {
             auto* outline = new Mesh(std::string(), nullptr, MeshType::Vector2D);
             outline->geometry = new AxisGeometry(
                 {{-0.95f, shading::rowCentre(63), 0.0f}, {0.9f, shading::rowCentre(63), 0.0f}},
                 glm::vec3(1, 0, 0));
             outline->material = new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
             g.add(outline);
         }},
        {"an outline given a child of its own",
         [](Mesh& g) {
             auto* inner = new Mesh(std::string(), nullptr, MeshType::Vector2D);
             inner->geometry = new AxisGeometry(
                 {{-0.95f, shading::rowCentre(63), 0.0f}, {0.9f, shading::rowCentre(63), 0.0f}},
                 glm::vec3(1, 0, 0));
             inner->material = new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
             g.children[50]->add(inner);
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> group = layer();
        const std::vector<Rgba> before = drawn(*group);
        ASSERT_EQ(drawn(*group), before) << c.label;
        c.change(*group);
        const std::vector<Rgba> after = drawn(*group);
        EXPECT_NE(after, before) << c.label;
        EXPECT_EQ(after, oneByOne(*group)) << c.label;
        // And the frame after that, from the batch gathered anew.
        EXPECT_EQ(drawn(*group), after) << c.label;
    }
}

TEST_F(LayerLineBatch, AnOutlineHiddenAndShownAgainDrawsAsBefore)
{
    std::unique_ptr<Mesh> group = layer();
    const std::vector<Rgba> whole = drawn(*group);
    drawn(*group);
    group->children[33]->visible = false;
    const std::vector<Rgba> without = drawn(*group);
    EXPECT_NE(without, whole);
    EXPECT_EQ(drawn(*group), without);
    group->children[33]->visible = true;
    EXPECT_EQ(drawn(*group), whole);
    EXPECT_EQ(group->lineBatch()->segmentCount(), std::size_t(kOutlines));
}

// The occlusion pass skips the batch's outlines while they are line
// leaves; one that became triangles, or took triangles as a child, after
// the frames settled is drawn by the next occlusion pass.
TEST_F(LayerLineBatch, AnOutlineThatTookTrianglesShowsInTheNextOcclusionPass)
{
    struct Case
    {
        const char* label;
        std::function<void(Mesh&, Geometry*)> change;
    };
    const Case cases[] = {
        {"an outline's geometry replaced by a quad",
         [](Mesh& g, Geometry* quad) { g.children[12]->setGeometry(quad); }},
        {"a quad added under an outline",
         [](Mesh& g, Geometry* quad) {
             g.children[12]->add(
                 new Mesh(quad, new MeshBasicMaterial({1, 1, 1}, ""), MeshType::Model));
         }},
    };
    MeshBasicMaterial occlusion({1, 1, 1}, "");
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> group = layer();
        drawn(*group);
        drawn(*group);
        c.change(*group, shading::quads({{0.5f, -0.9f, 0.9f, -0.7f, 0.0f}}));
        gl.clear();
        occlusion.apply(&gl.camera);
        group->drawAO(&gl.camera, &occlusion, 0);
        EXPECT_NE(gl.pixelAt(0.7f, -0.8f)[0], 0) << c.label;
    }
}

// A child that draws itself beside the batch is drawn by every pass once
// the frames have settled: the colour pass and the occlusion pass visit it
// while the batch's record holds.
TEST_F(LayerLineBatch, AChildBesideTheBatchDrawsInEveryPassOnceSettled)
{
    std::unique_ptr<Mesh> group = layer();
    group->add(new Mesh(shading::quads({{0.5f, -0.9f, 0.9f, -0.7f, 0.0f}}),
                        new MeshBasicMaterial({1, 1, 1}, ""), MeshType::Model));
    MeshBasicMaterial occlusion({1, 1, 1}, "");
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<Rgba> pixels = drawn(*group);
        EXPECT_NE(gl.pixelAt(0.7f, -0.8f)[0], 0) << "colour pass of frame " << frame;
        EXPECT_GT(lit(pixels), kOutlines * 12) << "colour pass of frame " << frame;
        gl.clear();
        occlusion.apply(&gl.camera);
        group->drawAO(&gl.camera, &occlusion, 0);
        EXPECT_NE(gl.pixelAt(0.7f, -0.8f)[0], 0) << "occlusion pass of frame " << frame;
    }
}

namespace {

// A layer too dense for its pixels: 80 strokes, each of 1 700 pieces a
// tenth of a pixel long that wander a tenth of a pixel off their line, so
// the batch draws them by tiles and simplified levels.
class DenseLayerLineBatch : public LayerLineBatch
{
protected:
    static constexpr int kPieces = 1700;

    // Stroke k lies at height `lift` + `rise` * (k % 7).
    static std::unique_ptr<Mesh> denseLayer(float rise = 0.0f, float lift = 0.0f)
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> wander(-0.003f, 0.003f);
        auto group = std::make_unique<Mesh>("basic", nullptr, MeshType::Model);
        for (int k = 0; k < kOutlines; ++k) {
            const std::vector<glm::vec3> line = stroke(k / 20, k % 20);
            std::vector<glm::vec3> ends;
            const glm::vec3 up(0.0f, 0.0f, lift + rise * float(k % 7));
            glm::vec3 from = line[0] + up;
            for (int piece = 1; piece <= kPieces; ++piece) {
                glm::vec3 to = glm::mix(line[0], line[1], float(piece) / kPieces) + up;
                if (piece < kPieces)
                    to.y += wander(random);
                ends.push_back(from);
                ends.push_back(to);
                from = to;
            }
            auto* outline = new Mesh(std::string(), nullptr, MeshType::Vector2D);
            outline->geometry = new AxisGeometry(ends, glm::vec3(1, 0, 0));
            outline->material = new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
            group->add(outline);
        }
        return group;
    }

    // Whether every lit pixel of `a` has a lit pixel of `b` at most one
    // pixel away: strokes moved by under half a pixel light no pixel
    // farther off.
    static ::testing::AssertionResult litNear(const std::vector<Rgba>& a,
                                              const std::vector<Rgba>& b)
    {
        constexpr int n = GlTestContext::kSize;
        auto litAt = [&](const std::vector<Rgba>& p, int x, int y) {
            if (x < 0 || y < 0 || x >= n || y >= n)
                return false;
            const Rgba& c = p[std::size_t(y * n + x)];
            return c[0] > 8 || c[1] > 8 || c[2] > 8;
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (!litAt(a, x, y))
                    continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = litAt(b, x + dx, y + dy);
                if (!near)
                    return ::testing::AssertionFailure() << "pixel " << x << ", " << y;
            }
        return ::testing::AssertionSuccess();
    }

    void zoomTo(float left, float bottom, float side)
    {
        gl.camera.orthoLeft = left;
        gl.camera.orthoRight = left + side;
        gl.camera.orthoBottom = bottom;
        gl.camera.orthoTop = bottom + side;
    }

    // The pixels of the layer at `lift` drawn as one, in the first
    // `viewCount` of views that take tiles of several levels (the whole
    // layer first), against its levels' segments drawn alone.
    void tiledDrawMatchesItsLevels(float lift, std::size_t viewCount);
};

} // namespace

TEST_F(DenseLayerLineBatch, ADenseLayerDrawsSimplifiedWithinHalfAPixel)
{
    std::unique_ptr<Mesh> group = denseLayer();
    const std::vector<Rgba> batched = drawn(*group);
    ASSERT_TRUE(group->lineBatch());
    const std::size_t held = group->lineBatch()->segmentCount();
    ASSERT_GE(held, LineBatch::kLeastTiledSegments);
    EXPECT_LT(group->lineBatch()->drawnSegmentCount() * 20, held);
    const std::vector<Rgba> exact = oneByOne(*group);
    EXPECT_GT(lit(batched), kOutlines * 12);
    EXPECT_TRUE(litNear(batched, exact));
    EXPECT_TRUE(litNear(exact, batched));
    // The next frame draws the same from the levels kept.
    EXPECT_EQ(drawn(*group), batched);
}

TEST_F(DenseLayerLineBatch, AViewOfPartOfTheLayerDrawsOnlyItsTilesAndFinerLevels)
{
    std::unique_ptr<Mesh> group = denseLayer();
    const std::vector<Rgba> whole = drawn(*group);
    const std::size_t wholeDrawn = group->lineBatch()->drawnSegmentCount();
    // A sixteenth of the layer's width across: the pixels are finer, and
    // most of the layer is out of sight.
    zoomTo(-0.95f, shading::rowCentre(2) - 0.03f, 0.125f);
    const std::vector<Rgba> part = drawn(*group);
    const std::size_t partDrawn = group->lineBatch()->drawnSegmentCount();
    EXPECT_LT(partDrawn, group->lineBatch()->segmentCount() / 4);
    EXPECT_GT(partDrawn, wholeDrawn / 16) << "the part in sight is drawn finer";
    const std::vector<Rgba> exact = oneByOne(*group);
    EXPECT_GT(lit(part), 100);
    EXPECT_TRUE(litNear(part, exact));
    EXPECT_TRUE(litNear(exact, part));
}

// A settled view of a large batch keeps the depth its depth pass wrote and
// puts it back instead of drawing the pass: the depth buffer and the
// pixels are the drawn pass's, bit for bit, over a depth already there.
TEST_F(DenseLayerLineBatch, ASettledViewPutsBackTheDepthItsDepthPassWrote)
{
    std::unique_ptr<Mesh> group = denseLayer(0.2f);
    // Strokes at the lower three heights lie behind the cleared depth.
    const double behind = 0.5 + 0.00025 * (10.0 - 0.5);
    auto frameWithDepth = [&](std::vector<GLuint>& depth) {
        gl.clear();
        gl.gl->glClearDepth(behind);
        gl.gl->glClear(GL_DEPTH_BUFFER_BIT);
        gl.gl->glClearDepth(1.0);
        group->draw(&gl.camera, false, 0);
        depth.assign(std::size_t(GlTestContext::kSize) * GlTestContext::kSize, 0);
        gl.gl->glReadPixels(0, 0, GlTestContext::kSize, GlTestContext::kSize, GL_DEPTH_COMPONENT,
                            GL_UNSIGNED_INT, depth.data());
        std::vector<Rgba> pixels;
        for (int y = 0; y < GlTestContext::kSize; ++y)
            for (int x = 0; x < GlTestContext::kSize; ++x)
                pixels.push_back(gl.pixel(x, y));
        return pixels;
    };
    std::vector<GLuint> drawnDepth, recordedDepth, keptDepth;
    const std::vector<Rgba> drawnPixels = frameWithDepth(drawnDepth);
    EXPECT_FALSE(group->lineBatch()->depthWasKept());
    const std::vector<Rgba> recordedPixels = frameWithDepth(recordedDepth);
    EXPECT_FALSE(group->lineBatch()->depthWasKept());
    const std::vector<Rgba> keptPixels = frameWithDepth(keptDepth);
    EXPECT_TRUE(group->lineBatch()->depthWasKept());
    const GLuint cleared = drawnDepth.front();
    EXPECT_GT(
        std::count_if(drawnDepth.begin(), drawnDepth.end(), [&](GLuint d) { return d < cleared; }),
        400)
        << "the strokes in front wrote their depth";
    EXPECT_EQ(recordedDepth, drawnDepth);
    EXPECT_EQ(keptDepth, drawnDepth);
    EXPECT_EQ(recordedPixels, drawnPixels);
    EXPECT_EQ(keptPixels, drawnPixels);
    // Another view draws its depth pass again, and keeps it once settled.
    zoomTo(-0.9f, -0.9f, 1.0f);
    std::vector<GLuint> movedDepth, movedKeptDepth;
    frameWithDepth(movedDepth);
    EXPECT_FALSE(group->lineBatch()->depthWasKept());
    EXPECT_NE(movedDepth, drawnDepth);
    frameWithDepth(movedKeptDepth);
    frameWithDepth(movedKeptDepth);
    EXPECT_TRUE(group->lineBatch()->depthWasKept());
    EXPECT_EQ(movedKeptDepth, movedDepth);
}

// A tiled batch draws each tile's level from its own buffers in indexed
// draws: its frame is, pixel for pixel, that of one line mesh of the same
// segments (each tile's chosen level, out-of-view tiles exact) drawn by
// its own instanced material. The strokes do not touch, so the order of
// whole outlines leaves the frame as it is.
TEST_F(DenseLayerLineBatch, ATiledDrawGivesThePixelsOfItsLevelsDrawnOneByOne)
{
    // A layer in the plane z = 0 and one lifted off it, seen at a slant
    // where its height moves it on screen: the batch keeps a plane's
    // points as (x, y) and draws them back at its height.
    tiledDrawMatchesItsLevels(0.0f, 3);
    gl.camera.eye = {0.0f, -4.0f, 10.0f};
    tiledDrawMatchesItsLevels(0.3f, 1);
}

void DenseLayerLineBatch::tiledDrawMatchesItsLevels(float lift, std::size_t viewCount)
{
    SCOPED_TRACE(lift);
    zoomTo(-1.0f, -1.0f, 2.0f);
    std::unique_ptr<Mesh> group = denseLayer(0.0f, lift);
    std::vector<glm::vec3> ends;
    std::vector<std::uint32_t> starts;
    for (const Mesh* child : group->children) {
        starts.push_back(std::uint32_t(ends.size() / 2));
        const std::vector<glm::vec3>& points = child->geometry->position.data;
        ends.insert(ends.end(), points.begin(), points.end());
    }
    const LineBatchTiles tiles(ends, starts);
    const float lineWidth =
        static_cast<MeshInstanceLineMaterial*>(group->children[0]->material.get())->lineWidth;
    struct View
    {
        const char* label;
        float left, bottom, side;
    };
    const View views[] = {
        {"the whole layer", -1.0f, -1.0f, 2.0f},
        {"a sixteenth of its width", -0.95f, shading::rowCentre(2) - 0.03f, 0.125f},
        {"an eighth, across two columns", -0.5f, shading::rowCentre(20) - 0.1f, 0.25f},
    };
    std::map<int, LineBatchTiles::Level> levels;
    for (std::size_t k = 0; k < viewCount && k < std::size(views); ++k) {
        const View& v = views[k];
        zoomTo(v.left, v.bottom, v.side);
        drawn(*group);
        const std::vector<Rgba> batched = drawn(*group);
        ASSERT_EQ(group->lineBatch()->segmentCount(), ends.size() / 2) << v.label;
        const std::vector<int> chosen = tiles.chooseLevels(
            gl.camera.viewMatrix(), gl.camera.projectionMatrix(), gl.camera.viewportWidth,
            gl.camera.viewportHeight, (lineWidth + 1.0f) * 0.5f + 1.0f, LineBatch::kPixelShare);
        std::vector<glm::vec3> chosenEnds;
        std::set<int> used;
        for (std::size_t t = 0; t < chosen.size(); ++t) {
            const int index = std::max(chosen[t], 0);
            used.insert(chosen[t]);
            if (index > 0 && !levels.count(index))
                levels[index] = tiles.simplified(tiles.exact().ends, tiles.levelTolerance(index));
            const LineBatchTiles::Level& level = index == 0 ? tiles.exact() : levels[index];
            chosenEnds.insert(chosenEnds.end(), level.ends.begin() + 2 * level.tileFirst[t],
                              level.ends.begin() + 2 * level.tileFirst[t + 1]);
        }
        EXPECT_GE(used.size(), std::size_t(2)) << v.label << ": tiles of more than one level";
        Mesh alone(std::string(), nullptr, MeshType::Vector2D);
        alone.geometry = new AxisGeometry(chosenEnds, glm::vec3(1, 0, 0));
        alone.material = new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
        const std::vector<Rgba> expected = frame(gl, [&] { alone.draw(&gl.camera, false, 0); });
        EXPECT_GT(lit(expected), 100) << v.label;
        EXPECT_EQ(batched, expected) << v.label;
    }
}

// A settled view of a large batch puts back the colour its pass left while
// what lies under it stays: the same colour and the same depth there, bit
// for bit. A change to either, even to the depth alone under an opaque
// square of the same colour, draws the pass again. Each frame is that of a
// fresh layer drawn over the same square.
TEST_F(DenseLayerLineBatch, ASettledViewPutsBackTheColourItsPassLeftWhileWhatIsUnderItStays)
{
    struct Step
    {
        const char* label;
        glm::vec3 colour;
        shading::QuadSpec square;
        bool kept;
    };
    const glm::vec3 grey(0.4f), red(0.8f, 0.1f, 0.1f);
    // The strokes lie at heights 0 to 1.2: a square at 0.5 hides some of
    // them, one at 0.9 more.
    const shading::QuadSpec left{-1.0f, -1.0f, -0.3f, 1.0f, 0.5f};
    const shading::QuadSpec higher{-1.0f, -1.0f, -0.3f, 1.0f, 0.9f};
    const shading::QuadSpec right{-0.2f, -1.0f, 0.6f, 1.0f, 0.5f};
    const Step steps[] = {
        {"the first frame of the view", grey, left, false},
        {"the second, which keeps its colour", grey, left, false},
        {"the third", grey, left, true},
        {"the square red", red, left, false},
        {"the square red again", red, left, true},
        {"the square higher, its colour as before", red, higher, false},
        {"the square higher again", red, higher, true},
        {"the square moved", red, right, false},
    };
    auto frameOver = [&](Mesh& layer, const Step& step) {
        Mesh square(shading::quads({step.square}), new MeshBasicMaterial(step.colour, ""),
                    MeshType::Model);
        return frame(gl, [&] {
            square.draw(&gl.camera, false, 0);
            layer.draw(&gl.camera, false, 0);
        });
    };
    std::unique_ptr<Mesh> group = denseLayer(0.2f);
    for (const Step& step : steps) {
        const std::vector<Rgba> settled = frameOver(*group, step);
        EXPECT_EQ(group->lineBatch()->colourWasKept(), step.kept) << step.label;
        std::unique_ptr<Mesh> fresh = denseLayer(0.2f);
        const std::vector<Rgba> drawnOnce = frameOver(*fresh, step);
        EXPECT_FALSE(fresh->lineBatch()->colourWasKept());
        EXPECT_GT(lit(drawnOnce), 400) << step.label;
        EXPECT_EQ(settled, drawnOnce) << step.label;
    }
}
