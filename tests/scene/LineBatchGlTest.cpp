// A node with many outline children of one look draws them in one batch:
// the pixels are those of the children drawn one by one, their materials
// make no buffers of their own, and a change to a child shows in the next
// frame.
#include "tests/scene/ShadingFixtures.h"

#include "render/core/LineBatch.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "scene/AxisGeometry.h"
#include "scene/MeshType.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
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
            count += static_cast<MeshInstanceLineMaterial*>(child->material)->lineVao != 0;
        return count;
    }
};

} // namespace

TEST_F(LayerLineBatch, ManyOutlinesOfOneLookDrawAsOneWithTheirOwnPixels)
{
    std::unique_ptr<Mesh> group = layer();
    const std::vector<Rgba> whole = drawn(*group);
    ASSERT_TRUE(group->lineBatch);
    EXPECT_EQ(group->lineBatch->segmentCount(), std::size_t(kOutlines));
    EXPECT_EQ(outlinesWithOwnBuffers(*group), 0);
    EXPECT_GT(lit(whole), kOutlines * 12);
    EXPECT_EQ(whole, oneByOne(*group));
    // A frame after it draws the same from what the batch holds.
    EXPECT_EQ(drawn(*group), whole);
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
             auto* geometry = static_cast<AxisGeometry*>(g.children[9]->geometry);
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
             auto* look = static_cast<MeshInstanceLineMaterial*>(g.children[13]->material);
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
        return static_cast<MeshInstanceLineMaterial*>(g.children[k]->material);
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
         [](Mesh& g) { g.children[21]->localMatrix[3][1] = 0.05f; }},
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
    EXPECT_EQ(group->lineBatch->segmentCount(), std::size_t(kOutlines));
}
