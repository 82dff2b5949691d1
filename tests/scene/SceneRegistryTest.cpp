// The scene registry: layers, uuid checks, removal, lookups in layer order
// and the stock-clip record.
#include "tests/scene/SceneFixtures.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshUuidIndex.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using scenetest::box;

namespace {

// Counts its own destruction.
struct CountedMesh : Mesh
{
    explicit CountedMesh(int& counter) : Mesh("counted", nullptr, MeshType::Model), deaths(counter)
    {
    }
    ~CountedMesh() override { ++deaths; }
    // A reference, so the counter has to outlive the mesh.
    int& deaths;
};

} // namespace

TEST(SceneRegistry, AddRefusesAUuidAlreadyAnywhereInTheScene)
{
    Scene scene;
    Mesh* parent = box("parent");
    Mesh* child = box("child");
    // Attached before the parent enters the scene, so the child's uuid is known only from below
    // the top level.
    parent->add(child);
    ASSERT_TRUE(scene.add("models", parent));

    Mesh* twin = box("twin");
    twin->uuid = child->uuid; // same uuid as a node below the top level
    EXPECT_FALSE(scene.add("other", twin));
    EXPECT_FALSE(scene.add("models", parent));
    // The refused add must not leave an empty "other" layer behind.
    EXPECT_EQ(scene.layers.size(), 1u);
    EXPECT_EQ(scene.layers["models"].size(), 1u);

    // The unnamed form does not test uuids.
    EXPECT_TRUE(scene.add(twin));
    EXPECT_EQ(scene.layers["_unnamed_"].size(), 1u);
}

TEST(SceneRegistry, EmptyLayerNameBecomesTheLayerCount)
{
    Scene scene;
    scene.add("a", box("1"));
    scene.add("b", box("2"));
    scene.add("c", box("3"));
    Mesh* mesh = box("4");
    scene.add("", mesh);
    // Three layers exist when the nameless add arrives, so the new one is called "3".
    ASSERT_EQ(scene.layers.count("3"), 1u);
    EXPECT_EQ(scene.layers["3"].front(), mesh);
}

TEST(SceneRegistry, RemoveTakesMeshOutOfLayerOrParent)
{
    Scene scene;
    Mesh* only = box("only");
    Mesh* first = box("first");
    Mesh* second = box("second");
    Mesh* child = box("child");
    second->add(child);
    scene.add("single", only);
    scene.add("pair", first);
    scene.add("pair", second);

    scene.remove(only); // the only entry: the layer goes
    EXPECT_EQ(scene.layers.count("single"), 0u);
    scene.remove(child); // a child: only its parent changes
    EXPECT_TRUE(second->children.empty());
    EXPECT_EQ(scene.layers["pair"].size(), 2u);
    scene.remove(first);
    // The layer stays as long as a mesh is left in it.
    ASSERT_EQ(scene.layers["pair"].size(), 1u);
    EXPECT_EQ(scene.layers["pair"].front(), second);

    // Removed meshes belong to the caller.
    delete only;
    delete child;
    delete first;
}

TEST(SceneRegistry, LookupsSearchLayersInNameOrder)
{
    Scene scene;
    Mesh* parent = box("parent");
    Mesh* child = box("child");
    parent->add(child);
    scene.add("m", parent);
    // The name search looks at the top meshes of a layer, whereas the uuid search on the next line
    // goes down to children.
    EXPECT_EQ(scene.getMeshByName("child"), nullptr);
    EXPECT_EQ(scene.getMeshById(child->uuid), child);
    // The result is the name of the layer holding the mesh's tree, "m", not the mesh's own name.
    EXPECT_EQ(scene.findMeshName(child), "m");
    EXPECT_EQ(scene.findMeshName(nullptr), "");

    // Same uuid in two layers: the layer whose name sorts first wins.
    Mesh* inB = box("same");
    Mesh* inA = box("same");
    inA->uuid = inB->uuid;
    // The vector form lets a repeated uuid in, which the single-mesh form refuses. "b" goes in
    // first, so an answer by order of insertion would give inB.
    scene.add("b", std::vector<Mesh*>{inB});
    scene.add("a", std::vector<Mesh*>{inA});
    EXPECT_EQ(scene.getMeshById(inB->uuid), inA);
    EXPECT_EQ(scene.getMeshByName("same"), inA);
}

// A uuid found once is remembered; whatever took the mesh out of the scene
// since, the next lookup answers as a full walk would.
TEST(SceneRegistry, ALookupAfterAChangeAnswersAsAWalk)
{
    // Each change returns what it took out of the scene for good.
    using Change = std::function<Mesh*(Scene&, Mesh * top, Mesh * child)>;
    struct Case
    {
        const char* what;
        Change change;
        // Whether the uuid must still lead to a mesh after the change.
        bool found;
    };
    const Case cases[] = {
        {"nothing changed", [](Scene&, Mesh*, Mesh*) -> Mesh* { return nullptr; }, true},
        {"removed from its parent",
         [](Scene& s, Mesh*, Mesh* c) {
             s.remove(c);
             return c;
         },
         false},
        {"its top removed from the layer",
         [](Scene& s, Mesh* t, Mesh*) {
             s.remove(t);
             return t;
         },
         false},
        {"its layer dropped",
         [](Scene& s, Mesh* t, Mesh*) {
             // Dropping a layer by name leaves its meshes alive, so top is handed back to be
             // freed.
             s.remove("models");
             return t;
         },
         false},
        {"retired",
         [](Scene& s, Mesh*, Mesh* c) -> Mesh* {
             // The scene keeps a retired mesh and destroys it itself, so returning it here would
             // free it twice.
             s.retire(c);
             return nullptr;
         },
         false},
        {"taken out of the children by hand",
         [](Scene&, Mesh* t, Mesh* c) {
             // Changes the list without a call on the scene, so a remembered answer has to be
             // checked against the tree before use.
             t->children.clear();
             return c;
         },
         false},
        {"given another uuid",
         [](Scene&, Mesh*, Mesh* c) -> Mesh* {
             // The mesh stays where it was, but the old uuid must no longer find it.
             c->uuid = "renamed";
             return nullptr;
         },
         false},
        {"moved below another top",
         [](Scene& s, Mesh* t, Mesh* c) -> Mesh* {
             // The child ends below a different top in a different layer, so a remembered place is
             // out of date while the mesh itself is still in the scene.
             t->remove(c);
             Mesh* other = box("other");
             other->add(c);
             s.add("later", other);
             return nullptr;
         },
         true},
        {"removed and destroyed",
         [](Scene& s, Mesh*, Mesh* c) -> Mesh* {
             s.remove(c);
             // A remembered pointer would dangle from here on, so the lookup must not read through
             // it to find out that the mesh is gone.
             delete c;
             return nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Mesh* top = box("top");
        Mesh* child = box("child");
        top->add(child);
        scene.add("models", top);
        const std::string uuid = child->uuid;
        // This first lookup is what makes the scene remember the uuid. Without it the rows would
        // test a plain search.
        ASSERT_EQ(scene.getMeshById(uuid), child);
        std::unique_ptr<Mesh> takenOut(c.change(scene, top, child));
        // The full walk serves as the reference. The fixed expectation on the next line catches
        // the case where both give the same wrong answer.
        EXPECT_EQ(scene.getMeshById(uuid), MeshUuidIndex::walk(scene.layers, uuid));
        EXPECT_EQ(scene.getMeshById(uuid) != nullptr, c.found);
    }
}

TEST(SceneRegistry, APreviewAttachedToASystemIsFoundUntilTakenOff)
{
    Scene scene;
    auto* system = new AxisNodeMesh("system", nullptr);
    scene.add("Coordinate", system);
    Mesh* preview = box("preview", glm::vec3(0), glm::vec3(1), MeshType::Toolpath);
    // The toolpath kind sends the mesh to attached instead of children, a second list that the
    // uuid search has to cover.
    system->add(preview);
    ASSERT_EQ(system->attached, std::vector<Mesh*>{preview});
    EXPECT_EQ(scene.getMeshById(preview->uuid), preview);
    // Asked twice on purpose: the repeat goes through the remembered answer.
    EXPECT_EQ(scene.getMeshById(preview->uuid), preview);
    system->remove(preview);
    EXPECT_EQ(scene.getMeshById(preview->uuid), nullptr);
    delete preview;
}

TEST(SceneRegistry, AMeshAddedToAnEarlierLayerShadowsARememberedOne)
{
    Scene scene;
    Mesh* inB = box("same");
    scene.add("b", inB);
    ASSERT_EQ(scene.getMeshById(inB->uuid), inB);
    Mesh* inA = box("same");
    inA->uuid = inB->uuid;
    // The vector form again, to get the repeated uuid past the check. "a" sorts before "b", so the
    // mesh remembered just above must give way.
    scene.add("a", std::vector<Mesh*>{inA});
    EXPECT_EQ(scene.getMeshById(inB->uuid), inA);
}

TEST(SceneRegistry, CoordinateLookupMakesTheEmptyLayer)
{
    Scene scene;
    // Even a lookup that finds nothing creates the "Coordinate" layer, as the next lines show.
    EXPECT_EQ(scene.getCoordinateById("none"), nullptr);
    ASSERT_EQ(scene.layers.count("Coordinate"), 1u);
    EXPECT_TRUE(scene.layers["Coordinate"].empty());

    Mesh* plain = box("plain");
    scene.layers["Coordinate"].push_back(plain);
    EXPECT_EQ(scene.getCoordinateById(plain->uuid), nullptr); // no AxisNodeMesh
}

TEST(SceneRegistry, StockBoundaryStateTable)
{
    struct Case
    {
        StockBoundaryShape shape;
        glm::vec3 half;
        float radius;
        float opacity;
        bool active;
        glm::vec3 storedHalf;
        float storedOpacity;
    };
    // Opacity is held between 0 and 1, so 2.0 is stored as 1.0 and -1.0 as 0.0, and a negative
    // half size becomes 0. A box needs a positive size on all three axes: {10, 10, 0} is inactive.
    // The cylinder with half size {10, 0, 0} is active with radius 5 and inactive with radius -1.
    const Case cases[] = {
        {StockBoundaryShape::Box, {10, 10, 0}, 0, 2.0f, false, {10, 10, 0}, 1.0f},
        {StockBoundaryShape::Box, {10, 10, 5}, 0, 0.35f, true, {10, 10, 5}, 0.35f},
        {StockBoundaryShape::Cylinder, {10, 0, 0}, 5, 0.35f, true, {10, 0, 0}, 0.35f},
        {StockBoundaryShape::Cylinder, {10, 0, 0}, -1, -1.0f, false, {10, 0, 0}, 0.0f},
        {StockBoundaryShape::Box, {-3, 10, 10}, 0, 0.5f, false, {0, 10, 10}, 0.5f},
    };
    for (const Case& c : cases) {
        Scene scene;
        // Checks the default of a new scene before the call below overwrites it.
        EXPECT_FLOAT_EQ(scene.stockBoundary.outsideOpacity, 0.35f);
        EXPECT_EQ(
            scene.setStockBoundaryState(c.shape, c.half, c.radius, glm::mat4(1.0f), c.opacity),
            c.active);
        EXPECT_EQ(scene.stockBoundary.halfSize, c.storedHalf);
        EXPECT_FLOAT_EQ(scene.stockBoundary.outsideOpacity, c.storedOpacity);
        // The radius of -1 must not be stored as a negative number.
        EXPECT_GE(scene.stockBoundary.radius, 0.0f);
    }
}

TEST(SceneRegistry, DestructionFreesLayerMeshesButNotRemovedOnes)
{
    int deaths = 0;
    auto* kept = new CountedMesh(deaths);
    auto* removed = new CountedMesh(deaths);
    {
        Scene scene;
        scene.add("a", kept);
        scene.add("b", removed);
        scene.remove(removed);
    }
    // Only kept has died with the scene. The removed mesh is the caller's to delete, which brings
    // the count to 2.
    EXPECT_EQ(deaths, 1);
    delete removed;
    EXPECT_EQ(deaths, 2);
}
