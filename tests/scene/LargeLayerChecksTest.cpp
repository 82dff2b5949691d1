// A layer large enough that a frame's checks of its children are shared
// among threads: a change to any one child, at the first or last child of
// a thread's run as anywhere else, is seen as it is in a small layer.
#include "scene/AxisGeometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/BatchedChildren.h"
#include "scene/ChildRuns.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include "render/core/DrawnValue.h"
#include "render/core/Geometry.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/SharedLineLooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Twice the size from which the checks go parallel, so every thread the
// machine gives takes a run.
constexpr std::size_t kOutlines = 2 * child_runs::kParallelFrom;
const glm::vec3 kLayerLook(0.25f, 0.5f, 0.75f);
const glm::vec3 kOtherLook(0.75f, 0.5f, 0.25f);

Geometry* stroke(std::size_t k)
{
    const float y = 0.001f * float(k);
    return new AxisGeometry({{0.0f, y, 0.0f}, {1.0f, y, 0.0f}}, glm::vec3(1.0f));
}

// A layer of `kOutlines` outlines of one shared look, as a board layer is
// read, drawn once without a context: its record of which children went
// into the batch is made.
std::unique_ptr<Mesh> drawnLayer()
{
    auto layer = std::make_unique<Mesh>("layer", nullptr, MeshType::ModelLayer);
    layer->children.reserve(kOutlines);
    for (std::size_t k = 0; k < kOutlines; ++k) {
        auto* outline = new Mesh(std::string(), nullptr, MeshType::Vector2D);
        outline->geometry = stroke(k);
        outline->material = SharedLineLooks::plain(kLayerLook);
        layer->add(outline);
    }
    Mesh::setActiveStockBoundaryState(nullptr);
    layer->draw(nullptr, false, 1);
    return layer;
}

bool stillHolds(const Mesh& layer)
{
    return layer.batchedChildren()->stillHolds(layer, false, 1, nullptr);
}

// The first and last child overall, and those around where the runs of
// two, four and eight threads meet.
std::vector<std::size_t> edgeChildren()
{
    std::vector<std::size_t> at{0, kOutlines / 2, kOutlines - 1};
    for (std::size_t runs : {2, 4, 8})
        for (std::size_t run = 1; run < runs; ++run) {
            at.push_back(kOutlines * run / runs - 1);
            at.push_back(kOutlines * run / runs);
        }
    return at;
}

// A change to the child at an index, and what puts it back.
struct Change
{
    const char* label;
    std::function<std::function<void()>(Mesh& child)> apply;
};

} // namespace

TEST(LargeLayerRecord, EveryChildIsBatchedAndTheRecordHoldsUntouched)
{
    std::unique_ptr<Mesh> layer = drawnLayer();
    ASSERT_TRUE(layer->batchedChildren());
    for (std::size_t k : edgeChildren())
        EXPECT_TRUE(layer->batchedChildren()->batched(k)) << k;
    EXPECT_TRUE(stillHolds(*layer));
    EXPECT_TRUE(layer->batchedChildren()->stillLineLeaves(*layer));
    EXPECT_FALSE(layer->batchedChildren()->stillHolds(*layer, true, 1, nullptr)) << "other pick";
    EXPECT_FALSE(layer->batchedChildren()->stillHolds(*layer, false, 0, nullptr)) << "other pass";
}

TEST(LargeLayerRecord, AChangeToAnyOneChildIsSeen)
{
    const Change changes[] = {
        {"hidden",
         [](Mesh& c) -> std::function<void()> {
             c.visible = false;
             return [&c] { c.visible = true; };
         }},
        {"given another look",
         [](Mesh& c) -> std::function<void()> {
             c.material = SharedLineLooks::plain(kOtherLook);
             return [&c] { c.material = SharedLineLooks::plain(kLayerLook); };
         }},
        {"given a material of its own of the same look",
         [](Mesh& c) -> std::function<void()> {
             auto* own = new MeshInstanceLineMaterial(kLayerLook, std::string());
             c.material = own;
             return [&c, own] {
                 c.material = SharedLineLooks::plain(kLayerLook);
                 delete own;
             };
         }},
        {"its points filled anew",
         [](Mesh& c) -> std::function<void()> {
             c.geometry->position.data[1].x = 2.0f;
             c.geometry->generate(true, false);
             return [] {};
         }},
        {"its points grown without a fill",
         [](Mesh& c) -> std::function<void()> {
             c.geometry->position.data.push_back(glm::vec3(3.0f));
             return [&c] { c.geometry->position.data.pop_back(); };
         }},
        {"another geometry",
         [](Mesh& c) -> std::function<void()> {
             Geometry* kept = c.geometry;
             c.geometry = stroke(0);
             return [&c, kept] {
                 delete c.geometry;
                 c.geometry = kept;
             };
         }},
        {"its matrix written without a sync",
         [](Mesh& c) -> std::function<void()> {
             glm::mat4 moved = c.localMatrix;
             moved[3][1] = 0.05f;
             c.localMatrix = moved;
             return [&c] { c.localMatrix = glm::mat4(1.0f); };
         }},
        {"drawn as triangles",
         [](Mesh& c) -> std::function<void()> {
             c.geometry->drawMode = Geometry::kTriangles;
             return [&c] { c.geometry->drawMode = Geometry::kLines; };
         }},
        {"made an image",
         [](Mesh& c) -> std::function<void()> {
             c.kind = MeshType::Image;
             return [&c] { c.kind = MeshType::Vector2D; };
         }},
        {"given a child",
         [](Mesh& c) -> std::function<void()> {
             c.children.push_back(nullptr);
             return [&c] { c.children.pop_back(); };
         }},
        {"put in another's place",
         [](Mesh& c) -> std::function<void()> {
             Mesh* parent = c.parent;
             auto* other = new Mesh(std::string(), nullptr, MeshType::Vector2D);
             other->geometry = stroke(0);
             other->material = SharedLineLooks::plain(kLayerLook);
             auto at = std::find(parent->children.begin(), parent->children.end(), &c);
             *at = other;
             return [parent, at, other, &c] {
                 *at = &c;
                 delete other;
             };
         }},
    };
    std::unique_ptr<Mesh> layer = drawnLayer();
    ASSERT_TRUE(stillHolds(*layer));
    for (const Change& change : changes)
        for (std::size_t k : edgeChildren()) {
            const std::function<void()> undo = change.apply(*layer->children[k]);
            EXPECT_FALSE(stillHolds(*layer)) << change.label << " at " << k;
            undo();
            // The next frame sorts the children anew (a fill cannot be
            // taken back).
            layer->draw(nullptr, false, 1);
            ASSERT_TRUE(stillHolds(*layer)) << change.label << " at " << k << ", put back";
        }
}

// The occlusion pass asks less: a hidden outline draws nothing in it, one
// that draws triangles or holds a child may.
TEST(LargeLayerRecord, TheOcclusionPassSeesAnyOneChildThatMayDrawTriangles)
{
    std::unique_ptr<Mesh> layer = drawnLayer();
    const BatchedChildren& record = *layer->batchedChildren();
    for (std::size_t k : edgeChildren()) {
        Mesh& child = *layer->children[k];
        child.visible = false;
        EXPECT_TRUE(record.stillLineLeaves(*layer)) << "hidden at " << k;
        child.visible = true;
        child.geometry->drawMode = Geometry::kTriangles;
        EXPECT_FALSE(record.stillLineLeaves(*layer)) << "triangles at " << k;
        child.geometry->drawMode = Geometry::kLines;
        child.children.push_back(nullptr);
        EXPECT_FALSE(record.stillLineLeaves(*layer)) << "a child at " << k;
        child.children.pop_back();
        EXPECT_TRUE(record.stillLineLeaves(*layer)) << "put back at " << k;
    }
}

// The children that draw themselves are checked after the batched ones:
// one that could join the batch (of its look, or of any batchable look
// before the look's first child) is seen wherever it stands.
TEST(LargeLayerRecord, AChildOutsideTheBatchThatCouldJoinItIsSeen)
{
    std::unique_ptr<Mesh> layer = drawnLayer();
    for (std::size_t k : edgeChildren()) {
        Mesh& child = *layer->children[k];
        child.visible = false;
        layer->draw(nullptr, false, 1);
        ASSERT_FALSE(layer->batchedChildren()->batched(k)) << k;
        ASSERT_TRUE(stillHolds(*layer)) << "hidden at " << k;
        child.visible = true;
        EXPECT_FALSE(stillHolds(*layer)) << "shown at " << k;
        // The first child's look would be the batch's.
        if (k > 0) {
            child.material = SharedLineLooks::plain(kOtherLook);
            layer->draw(nullptr, false, 1);
            ASSERT_FALSE(layer->batchedChildren()->batched(k)) << k;
            ASSERT_TRUE(stillHolds(*layer)) << "of another look at " << k;
            child.material = SharedLineLooks::plain(kLayerLook);
            EXPECT_FALSE(stillHolds(*layer)) << "given the layer's look at " << k;
        }
        layer->draw(nullptr, false, 1);
        ASSERT_TRUE(stillHolds(*layer)) << "put back at " << k;
    }
}

namespace {

// A node of a class of its own that notes the passes it is drawn in.
class NotedNode : public Mesh
{
public:
    NotedNode(int kind, std::vector<std::pair<const Mesh*, int>>& notes)
        : Mesh(std::string(), nullptr, kind), m_notes(notes)
    {
    }
    void draw(Camera* camera, bool onlyPickable, MeshRenderPass pass) override
    {
        m_notes.emplace_back(this, pass);
        Mesh::draw(camera, onlyPickable, pass);
    }

private:
    std::vector<std::pair<const Mesh*, int>>& m_notes;
};

} // namespace

// The scene seeks the transparent images of every layer each frame; among a
// large layer's outlines it finds each, in the order of the layer.
TEST(LargeLayerImages, TheImagesAmongALayersOutlinesDrawInTheirOrder)
{
    std::vector<std::pair<const Mesh*, int>> notes;
    Scene scene;
    std::unique_ptr<Mesh> owned = drawnLayer();
    Mesh* layer = owned.release();
    std::vector<const Mesh*> images;
    for (std::size_t k : {std::size_t(0), kOutlines / 4 - 1, kOutlines / 4, kOutlines - 1}) {
        auto* image = new NotedNode(MeshType::Image, notes);
        delete layer->children[k];
        layer->children[k] = image;
        image->parent = layer;
        images.push_back(image);
    }
    // An image under a plain node among the outlines, and a node of a class
    // of its own that is no image.
    auto* holder = new Mesh(std::string(), nullptr, MeshType::Vector2D);
    auto* inner = new NotedNode(MeshType::Image, notes);
    holder->add(inner);
    delete layer->children[kOutlines / 2];
    layer->children[kOutlines / 2] = holder;
    holder->parent = layer;
    images.insert(images.begin() + 3, inner);
    auto* plain = new NotedNode(MeshType::Vector2D, notes);
    delete layer->children[kOutlines / 2 + 1];
    layer->children[kOutlines / 2 + 1] = plain;
    plain->parent = layer;
    ASSERT_TRUE(scene.add("layer", layer));
    scene.draw(nullptr);
    std::vector<const Mesh*> drawnAsImages;
    for (const auto& [node, pass] : notes)
        if (pass == 2)
            drawnAsImages.push_back(node);
    EXPECT_EQ(drawnAsImages, images);
}

// An inactive coordinate system's model layers are drawn once more in front
// of the rest, once for each model among their children: a large layer
// with one model anywhere among its outlines is, one without is not.
TEST(LargeLayerInFront, ALayerHoldingAModelAnywhereIsDrawnInFrontOnce)
{
    std::vector<std::pair<const Mesh*, int>> notes;
    Scene scene;
    const std::string frame = scene.addCoordinate(glm::vec3(0.0f), {0, 1, 0}, {0, 0, 1}, "frame");
    ASSERT_EQ(scene.getCoordinateById(frame)->active, 0);
    auto* layer = new NotedNode(MeshType::ModelLayer, notes);
    for (std::size_t k = 0; k < kOutlines; ++k) {
        auto* outline = new Mesh(std::string(), nullptr, MeshType::Vector2D);
        outline->geometry = stroke(k);
        outline->material = SharedLineLooks::plain(kLayerLook);
        layer->add(outline);
    }
    ASSERT_EQ(scene.addToCoordinate(layer), layer);
    auto colourPassDraws = [&] {
        notes.clear();
        scene.draw(nullptr);
        return std::count(notes.begin(), notes.end(), std::pair<const Mesh*, int>(layer, 1));
    };
    EXPECT_EQ(colourPassDraws(), 1) << "no model";
    for (std::size_t k : edgeChildren()) {
        layer->children[k]->kind = MeshType::Model;
        EXPECT_EQ(colourPassDraws(), 2) << "a model at " << k;
        layer->children[k]->kind = MeshType::Vector2D;
    }
}

namespace {

// What a sort of the layer's children afresh would batch: the first
// batchable child's look and every child of the same look, and the key of
// those.
struct Sorted
{
    std::vector<bool> batched;
    std::uint64_t key = BatchedChildren::kEmptyKey;
};

Sorted sortedAfresh(Mesh& layer)
{
    Sorted sorted;
    const MeshInstanceLineMaterial* look = nullptr;
    for (Mesh* child : layer.children) {
        bool batched = false;
        if (child) {
            child->syncTransform();
            const MeshInstanceLineMaterial* own =
                BatchedChildren::batchableLook(*child, layer, false, 1, nullptr);
            batched = own && (!look || BatchedChildren::sameLook(*own, *look));
            if (batched && !look)
                look = own;
            if (batched)
                BatchedChildren::foldChild(sorted.key, *child);
        }
        sorted.batched.push_back(batched);
    }
    return sorted;
}

// Edits of one outline of every kind that may change what the layer
// draws, each written as a caller would: straight into the node, its
// material, geometry or arrays, or into the layer's list of children.
using Edit = std::function<void(Mesh& layer, std::size_t k, std::mt19937& random)>;

std::vector<std::pair<const char*, Edit>> outlineEdits()
{
    auto flip = [](std::mt19937& random) { return (random() & 1u) != 0; };
    return {
        {"shown or hidden",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             l.children[k]->visible = !l.children[k]->visible;
         }},
        {"the layer's look or another",
         [flip](Mesh& l, std::size_t k, std::mt19937& random) {
             Mesh& c = *l.children[k];
             if (!SharedLineLooks::isShared(c.material))
                 delete c.material;
             c.material = SharedLineLooks::plain(flip(random) ? kOtherLook : kLayerLook);
         }},
        {"an own material's colour written in place",
         [flip](Mesh& l, std::size_t k, std::mt19937& random) {
             Mesh& c = *l.children[k];
             if (SharedLineLooks::isShared(c.material))
                 c.material = new MeshInstanceLineMaterial(kLayerLook, std::string());
             else
                 static_cast<MeshInstanceLineMaterial*>(c.material.get())->currentColor =
                     flip(random) ? kOtherLook : kLayerLook;
         }},
        {"points grown without a fill",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             l.children[k]->geometry->position.data.push_back(glm::vec3(0.5f));
         }},
        {"points written in place and filled",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             Geometry& g = *l.children[k]->geometry;
             g.position.data[0].x += 0.25f;
             g.generate(true, false);
         }},
        {"another geometry",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             Mesh& c = *l.children[k];
             delete c.geometry;
             c.geometry = stroke(k);
         }},
        {"drawn as triangles or lines",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             Geometry& g = *l.children[k]->geometry;
             g.drawMode = g.drawMode == Geometry::kLines ? Geometry::kTriangles : Geometry::kLines;
         }},
        {"its matrix moved or put back",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             Mesh& c = *l.children[k];
             glm::mat4 moved(1.0f);
             moved[3][1] = c.localMatrix == glm::mat4(1.0f) ? 0.05f : 0.0f;
             c.localMatrix = moved;
         }},
        {"an image or an outline",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             Mesh& c = *l.children[k];
             c.kind = c.kind == MeshType::Image ? MeshType::Vector2D : MeshType::Image;
         }},
        {"given a child or its last taken",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             DrawnVector<Mesh*>& inner = l.children[k]->children;
             if (inner.empty())
                 inner.push_back(nullptr);
             else
                 inner.pop_back();
         }},
        {"another outline in its place",
         [](Mesh& l, std::size_t k, std::mt19937&) {
             auto* other = new Mesh(std::string(), nullptr, MeshType::Vector2D);
             other->geometry = stroke(k);
             other->material = SharedLineLooks::plain(kLayerLook);
             other->parent = &l;
             delete l.children[k];
             l.children[k] = other;
         }},
    };
}

} // namespace

// After any run of edits, each written straight into an outline with no
// call that tells the layer, the next frame's record is the one a sort
// afresh makes: its verdicts and its batch's key; frames without an edit
// keep it.
TEST(LargeLayerRecord, TheFrameAfterAnyEditHoldsWhatASortAfreshMakes)
{
    const auto edits = outlineEdits();
    const std::vector<std::size_t> edges = edgeChildren();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        std::unique_ptr<Mesh> layer = drawnLayer();
        for (int step = 0; step < 40; ++step) {
            // Some frames follow no edit; the others one to three.
            const int count = int(random() % 4);
            std::string done;
            for (int e = 0; e < count; ++e) {
                const auto& [label, edit] = edits[random() % edits.size()];
                const std::size_t k =
                    (random() & 1u) ? edges[random() % edges.size()] : random() % kOutlines;
                edit(*layer, k, random);
                done += std::string(label) + " at " + std::to_string(k) + "; ";
            }
            layer->draw(nullptr, false, 1);
            const Sorted afresh = sortedAfresh(*layer);
            const BatchedChildren& record = *layer->batchedChildren();
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < kOutlines; ++i)
                wrong += record.batched(i) != afresh.batched[i];
            ASSERT_EQ(wrong, 0u) << "seed " << seed << ", step " << step << ": " << done;
            ASSERT_EQ(record.key(), afresh.key)
                << "seed " << seed << ", step " << step << ": " << done;
            ASSERT_TRUE(stillHolds(*layer)) << "seed " << seed << ", step " << step;
        }
    }
}
