// Taking meshes out of the scene: from a layer or a parent, with the
// selection, and nothing for a uuid the scene does not hold.
#include "tests/scene/SceneFixtures.h"

#include "scene/SceneMeshRemoval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using scenetest::box;

namespace {

// Takes meshes out of one scene by uuid, in three successive cases that each start from what the
// case before left behind. Each case checks the mesh through both helpers, one asking the uuid
// lookup and the other the selection list, then repeats the removal to see it find nothing. The
// last steps check the neighbours and the deleting form.
bool inScene(Scene& scene, const Mesh* mesh)
{
    return scene.getMeshById(mesh->uuid) == mesh;
}

bool isSelected(const Scene& scene, const Mesh* mesh)
{
    const auto& s = scene.selectedMeshes;
    return std::find(s.begin(), s.end(), mesh) != s.end();
}

} // namespace

TEST(SceneMeshRemoval, TakesMeshesOutOfLayersParentsAndTheSelection)
{
    Scene scene;
    Mesh* lone = box("lone");
    Mesh* first = box("first");
    Mesh* second = box("second");
    Mesh* parent = box("parent");
    Mesh* child = box("child");
    scene.add("lone", lone);
    scene.add("pair", first);
    scene.add("pair", second);
    scene.add("tree", parent);
    parent->add(child);
    scene.selectMesh(first, false);
    scene.selectMesh(child, false);
    // selectMesh skips a mesh already selected, so the list holds first and child once each.
    scene.selectMesh(first, false);

    struct Case
    {
        const char* name;
        Mesh* mesh;
    };
    for (const Case& c : {Case{"only mesh of its layer", lone}, Case{"one of a layer", first},
                          Case{"child of a mesh", child}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(inScene(scene, c.mesh));
        // The caller owns what is taken out. The mesh lives to the end of this pass, so its uuid
        // can still be read below.
        std::unique_ptr<Mesh> taken(takeMeshOutOfScene(scene, c.mesh->uuid));
        EXPECT_EQ(taken.get(), c.mesh);
        EXPECT_FALSE(inScene(scene, c.mesh));
        EXPECT_FALSE(isSelected(scene, c.mesh));
        // Gone already: a second call finds nothing and frees nothing.
        EXPECT_EQ(takeMeshOutOfScene(scene, c.mesh->uuid), nullptr);
        EXPECT_FALSE(deleteMeshFromScene(scene, c.mesh->uuid));
    }
    EXPECT_TRUE(inScene(scene, second));
    EXPECT_TRUE(inScene(scene, parent));
    EXPECT_TRUE(scene.selectedMeshes.empty());

    // Selected again so that the deletion has an entry to clear from the selection.
    scene.selectMesh(second, false);
    EXPECT_TRUE(deleteMeshFromScene(scene, second->uuid));
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_EQ(takeMeshOutOfScene(scene, "no such uuid"), nullptr);
}
