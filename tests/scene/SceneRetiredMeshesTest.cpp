// Meshes taken out of the scene for good: kept while the history, the
// selection or the clipboard may still reach them, destroyed once otherwise.
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A node that records its own destruction by name.
struct CountedNode : Mesh
{
    CountedNode(const std::string& name, std::map<std::string, int>& ends)
        : Mesh(name, nullptr, MeshType::Model), ends(ends)
    {
    }
    ~CountedNode() override { ++ends[name]; }
    std::map<std::string, int>& ends;
};

} // namespace

TEST(SceneRetiredMeshes, DestroyedOnceWhenNothingReachesThem)
{
    std::map<std::string, int> ends;
    {
        Scene scene;
        auto* plain = new CountedNode("plain", ends);
        auto* selected = new CountedNode("selected", ends);
        auto* copied = new CountedNode("copied", ends);
        auto* restored = new CountedNode("restored", ends);
        auto* layer = new CountedNode("layer", ends);
        auto* child = new CountedNode("child", ends);
        for (Mesh* mesh :
             {static_cast<Mesh*>(plain), static_cast<Mesh*>(selected), static_cast<Mesh*>(copied),
              static_cast<Mesh*>(restored), static_cast<Mesh*>(layer)})
            scene.add("models", mesh);
        layer->add(child);
        scene.selectedMeshes.push_back(selected);
        scene.clipboardMeshes.push_back(copied);

        for (Mesh* mesh :
             {static_cast<Mesh*>(plain), static_cast<Mesh*>(selected), static_cast<Mesh*>(copied),
              static_cast<Mesh*>(restored), static_cast<Mesh*>(child), static_cast<Mesh*>(layer)})
            scene.retire(mesh);
        scene.retire(plain); // a second retirement keeps one entry
        EXPECT_EQ(scene.getMeshById(plain->uuid), nullptr);
        EXPECT_EQ(scene.retiredMeshes.size(), 6u);
        EXPECT_TRUE(ends.empty()) << "retiring destroys nothing";

        // An undone deletion puts one back into the scene; a later step gave
        // the retired child to its retired layer again.
        scene.add("models", restored);
        layer->add(child);

        scene.releaseRetiredMeshes();
        EXPECT_EQ(ends, (std::map<std::string, int>{{"plain", 1}, {"layer", 1}, {"child", 1}}));
        EXPECT_EQ(scene.retiredMeshes.size(), 3u);

        scene.selectedMeshes.clear();
        scene.releaseRetiredMeshes();
        EXPECT_EQ(ends["selected"], 1);
        EXPECT_EQ(ends.count("copied"), 0u);
        EXPECT_EQ(ends.count("restored"), 0u);
    }
    // The scene's end takes the rest: the clipboard's one and the one back in
    // its layer, each once.
    EXPECT_EQ(ends, (std::map<std::string, int>{{"plain", 1},
                                                {"selected", 1},
                                                {"copied", 1},
                                                {"restored", 1},
                                                {"layer", 1},
                                                {"child", 1}}));
}

TEST(SceneRetiredMeshes, ASubtreeStaysWholeWhileAnyPartOfItIsReachable)
{
    std::map<std::string, int> ends;
    Scene scene;
    // An undo step gave a retired child back to a retired, still-copied
    // layer, and a copied child back to an unreached layer.
    auto* copiedLayer = new CountedNode("copiedLayer", ends);
    auto* itsChild = new CountedNode("itsChild", ends);
    auto* plainLayer = new CountedNode("plainLayer", ends);
    auto* copiedChild = new CountedNode("copiedChild", ends);
    for (Mesh* mesh : {static_cast<Mesh*>(copiedLayer), static_cast<Mesh*>(itsChild),
                       static_cast<Mesh*>(plainLayer), static_cast<Mesh*>(copiedChild)})
        scene.retire(mesh);
    copiedLayer->add(itsChild);
    plainLayer->add(copiedChild);
    scene.clipboardMeshes = {copiedLayer, copiedChild};

    scene.releaseRetiredMeshes();
    EXPECT_TRUE(ends.empty()) << "nothing below or above a copied mesh goes";

    scene.clipboardMeshes.clear();
    scene.releaseRetiredMeshes();
    EXPECT_EQ(ends,
              (std::map<std::string, int>{
                  {"copiedLayer", 1}, {"itsChild", 1}, {"plainLayer", 1}, {"copiedChild", 1}}));
    EXPECT_TRUE(scene.retiredMeshes.empty());
}
