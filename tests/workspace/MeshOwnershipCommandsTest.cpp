// Who owns a mesh once an edit takes it out of the scene: an undo step, a
// history that drops its commands, the facade's erasing calls and the file
// loader's list. Each mesh ends destroyed exactly once, by the scene, after
// the history that could bring it back is cleared.
#include "tests/workspace/ClipboardScene.h"

#include "import/LoadingManager.h"
#include "scene/MeshType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

using clipboardtest::ClipboardScene;

namespace {

// A model that counts its own destructions by name.
struct EndCounted : Mesh
{
    EndCounted(const std::string& name, std::map<std::string, int>& ends)
        : Mesh(name, nullptr, MeshType::Model), ends(ends)
    {
    }
    ~EndCounted() override { ++ends[name]; }
    std::map<std::string, int>& ends;
};

// Public: the cases' steps take the fixture as an argument.
class MeshOwnership : public ::testing::Test
{
public:
    void SetUp() override { s.facade(); }

    EndCounted* model(const std::string& name)
    {
        auto* mesh = new EndCounted(name, ends);
        s.system()->add(mesh);
        return mesh;
    }
    bool retired(const Mesh* mesh)
    {
        const std::vector<Mesh*>& list = s.scene().retiredMeshes;
        return std::count(list.begin(), list.end(), mesh) == 1;
    }

    std::map<std::string, int> ends;
    ClipboardScene s;
};

} // namespace

TEST_F(MeshOwnership, WhatEditsTakeOutIsDestroyedOnceTheHistoryIsCleared)
{
    struct Case
    {
        const char* what;
        std::function<void(MeshOwnership&, Mesh*)> takeOut;
    };
    const Case cases[] = {
        {"a deletion the history evicted",
         [](MeshOwnership& t, Mesh* mesh) {
             t.s.select({mesh});
             t.s.facade().deleteSelection();
             // Enough later steps to push the deletion out of the history.
             for (int i = 0; i < 12; ++i) {
                 t.s.select({t.s.node(MeshType::Model, "filler")});
                 t.s.facade().deleteSelection();
             }
         }},
        {"an undone deletion redone and dropped",
         [](MeshOwnership& t, Mesh* mesh) {
             t.s.select({mesh});
             t.s.facade().deleteSelection();
             t.s.facade().undo();
             t.s.facade().redo();
         }},
        {"the facade's erase",
         [](MeshOwnership& t, Mesh* mesh) {
             std::vector<std::string> ids{mesh->uuid};
             t.s.facade().EraseMesh(ids);
         }},
        {"the facade's clearing of connection meshes",
         [](MeshOwnership& t, Mesh* mesh) {
             t.s.facade().ClearTempConnectMesh({mesh->uuid, "kept"}, {"kept"});
         }},
    };
    for (const Case& c : cases) {
        ends.clear();
        const std::string name = std::string("taken by ") + c.what;
        Mesh* taken = model(name);
        model("stays");
        c.takeOut(*this, taken);
        EXPECT_FALSE(s.inScene(taken)) << c.what;
        EXPECT_TRUE(retired(taken)) << c.what << ": the scene keeps it";
        EXPECT_TRUE(ends.empty()) << c.what << ": nothing destroyed yet";
        s.facade().clearScene();
        EXPECT_EQ(ends, (std::map<std::string, int>{{name, 1}, {"stays", 1}})) << c.what;
        EXPECT_TRUE(s.scene().retiredMeshes.empty()) << c.what;
    }
}

TEST_F(MeshOwnership, AnUndonePasteHandsItsClonesToTheScene)
{
    Mesh* layer = s.layerNode("A");
    Mesh* source = s.node(MeshType::Model, "a", layer);
    s.addLayer(1, "A", {layer->uuid});
    s.select({source});
    s.facade().copySelection();
    s.facade().pasteSelection();
    Mesh* node = s.scene().getMeshById(s.project().lst3DModels.back()->getMeshesUuidList().at(0));
    ASSERT_NE(node, nullptr);
    Mesh* clone = node->children.at(0);

    s.facade().undo();
    EXPECT_TRUE(retired(clone));
    EXPECT_TRUE(retired(node));
    s.facade().redo();
    EXPECT_TRUE(s.inScene(clone));
    EXPECT_FALSE(retired(clone)) << "back in the scene, its tree owns it";
    s.facade().undo();
    // A new step drops the undone paste from the history; its clone and
    // layer node stay the scene's, destroyed once the history is cleared
    // (the sanitizer run sees a leak or a second destruction).
    s.select({s.node(MeshType::Model, "other")});
    s.facade().deleteSelection();
    ASSERT_TRUE(CommandManager::instance()->redoStack.empty());
    EXPECT_TRUE(retired(clone));
    s.scene().clipboardMeshes.clear();
    s.facade().clearScene();
    EXPECT_TRUE(s.scene().retiredMeshes.empty());
}

TEST_F(MeshOwnership, TheLoadersListNeverDestroysWhatTheSceneHolds)
{
    LoadingManager loader(nullptr);
    EndCounted* loaded = model("loaded");
    loader.loadedMeshes.push_back(loaded);
    loader.release();
    EXPECT_TRUE(loader.loadedMeshes.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(s.inScene(loaded));
    s.facade().clearScene();
    EXPECT_EQ(ends, (std::map<std::string, int>{{"loaded", 1}}));
}
