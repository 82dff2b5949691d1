// Nodes that share a line look (the outlines of an imported board layer):
// a node's colour, highlight or paleness moves that node alone to the
// shared look of its new state; deleting or copying nodes leaves the look
// to the others.
#include "scene/Mesh.h"
#include "scene/MeshLook.h"
#include "scene/MeshType.h"

#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/SharedLineLooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const glm::vec3 kWhite(1.0f);
const glm::vec3 kCopper(0.85f, 0.45f, 0.15f);

// A layer of `count` outlines of the shared white look.
std::unique_ptr<Mesh> sharedLayer(int count)
{
    auto layer = std::make_unique<Mesh>("layer", nullptr, MeshType::ModelLayer);
    for (int k = 0; k < count; ++k) {
        auto* outline = new Mesh(std::string(), nullptr, MeshType::Vector2D);
        outline->material = SharedLineLooks::plain(kWhite);
        layer->add(outline);
    }
    return layer;
}

TEST(NodeSharedLook, AChangeMovesOnlyTheNodeThatChanges)
{
    Material* const white = SharedLineLooks::plain(kWhite);
    const struct
    {
        const char* what;
        std::function<void(Mesh&)> change;
        std::function<bool(const Material&)> shows;
    } cases[] = {
        {"coloured", [](Mesh& node) { node.setColor(kCopper, true); },
         [](const Material& look) {
             return look.color == kCopper && look.currentColor == kCopper;
         }},
        {"dimmed", [](Mesh& node) { node.highlight(-1, true); },
         [](const Material& look) { return look.currentColor == look.dimColor; }},
        {"made pale",
         [](Mesh& node) { changeMeshLook(node, [](Material& look) { look.setOpacity(0.2f); }); },
         [](const Material& look) { return look.opacity == 0.2f && look.transparent; }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Mesh> layer = sharedLayer(3);
        Mesh& first = *layer->children[0];
        Mesh& second = *layer->children[1];
        c.change(first);
        ASSERT_NE(first.material, white) << c.what;
        EXPECT_TRUE(SharedLineLooks::isShared(first.material)) << c.what;
        EXPECT_TRUE(c.shows(*first.material)) << c.what;
        // The others keep the start look, which did not change.
        EXPECT_EQ(second.material, white) << c.what;
        EXPECT_EQ(layer->children[2]->material, white) << c.what;
        EXPECT_EQ(white->currentColor, kWhite) << c.what;
        EXPECT_EQ(white->opacity, 1.0f) << c.what;
        // The same change of another node lands on the same look.
        c.change(second);
        EXPECT_EQ(second.material, first.material) << c.what;
    }
}

TEST(NodeSharedLook, HighlightComesBackToTheLookItLeft)
{
    std::unique_ptr<Mesh> layer = sharedLayer(2);
    Mesh& node = *layer->children[0];
    node.setColor(kCopper, true);
    Material* const copper = node.material;
    node.hover(true);
    EXPECT_NE(node.material, copper);
    node.hover(false);
    EXPECT_EQ(node.material, copper);
    node.highlight(-1, true);
    EXPECT_EQ(node.material->currentColor, node.material->dimColor);
    node.highlight(10, true);
    EXPECT_EQ(node.material, copper);
    // A highlight changes the drawn material, not the stashed one.
    node.stashedMaterial = SharedLineLooks::plain(kWhite);
    node.highlight(-1, true);
    EXPECT_EQ(node.stashedMaterial, SharedLineLooks::plain(kWhite));
    node.stashedMaterial = nullptr;
}

TEST(NodeSharedLook, OwnMaterialsStillChangeInPlace)
{
    Mesh node(std::string(), nullptr, MeshType::Vector2D);
    auto* own = new MeshInstanceLineMaterial(kWhite, std::string());
    node.material = own;
    node.setColor(kCopper, true);
    changeMeshLook(node, [](Material& look) { look.setOpacity(0.5f); });
    EXPECT_EQ(node.material, own);
    EXPECT_EQ(own->currentColor, kCopper);
    EXPECT_EQ(own->opacity, 0.5f);
    EXPECT_FALSE(SharedLineLooks::isShared(own));
}

TEST(NodeSharedLook, CopiesShareAndDeletionsLeaveTheLook)
{
    Material* const white = SharedLineLooks::plain(kWhite);
    std::unique_ptr<Mesh> layer = sharedLayer(4);
    std::unique_ptr<Mesh> copy(layer->clone());
    ASSERT_EQ(copy->children.size(), 4u);
    for (const Mesh* outline : copy->children)
        EXPECT_EQ(outline->material, white);
    // A node taken out with its stash on the shared look, then all deleted.
    Mesh* taken = layer->children[0];
    layer->remove(taken);
    taken->stashedMaterial = white;
    delete taken;
    layer.reset();
    copy.reset();
    EXPECT_EQ(SharedLineLooks::plain(kWhite), white);
    EXPECT_EQ(white->currentColor, kWhite);
    EXPECT_EQ(white->name, "MeshInstanceLineMaterial");
}

} // namespace
