// The scene owns every mesh it holds, the toolpath previews attached to a
// coordinate node included: each way of letting meshes go ends with every
// one of them destroyed exactly once, by the scene's release or its end.
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// A node that counts its own destructions by name.
struct OwnedProbe : Mesh
{
    OwnedProbe(const std::string& name, int kind, std::map<std::string, int>& ends)
        : Mesh(name, nullptr, kind), ends(ends)
    {
    }
    ~OwnedProbe() override { ++ends[name]; }
    std::map<std::string, int>& ends;
};

// A work system holding a model with a child, and two attached previews.
struct OwnedScene
{
    explicit OwnedScene(std::map<std::string, int>& ends)
    {
        id = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "work");
        AxisNodeMesh* node = scene.getCoordinateById(id);
        model = new OwnedProbe("model", MeshType::Model, ends);
        model->add(new OwnedProbe("part", MeshType::Model, ends));
        node->add(model);
        node->add(new OwnedProbe("debug_path", MeshType::Toolpath, ends));
        node->add(new OwnedProbe("gcode_test", MeshType::ToolpathPart, ends));
    }
    Scene scene;
    std::string id;
    Mesh* model = nullptr;
};

} // namespace

TEST(MeshOwnership, EveryWayOfLettingMeshesGoDestroysEachOnce)
{
    struct Case
    {
        const char* what;
        std::function<void(OwnedScene&)> letGo;
    };
    const Case cases[] = {
        {"the scene's end", [](OwnedScene&) {}},
        {"clearing every layer", [](OwnedScene& s) { s.scene.clear(true); }},
        {"clearing the systems", [](OwnedScene& s) { s.scene.clear(false); }},
        {"clearing the previews", [](OwnedScene& s) { s.scene.clearGcodeMeshes(); }},
        {"retiring the system",
         [](OwnedScene& s) { s.scene.retire(s.scene.getCoordinateById(s.id)); }},
        {"retiring the model and a preview",
         [](OwnedScene& s) {
             s.scene.retire(s.model);
             s.scene.retire(s.scene.getCoordinateById(s.id)->attached.front());
         }},
    };
    for (const Case& c : cases) {
        std::map<std::string, int> ends;
        {
            OwnedScene s(ends);
            c.letGo(s);
            EXPECT_TRUE(ends.empty()) << c.what << ": letting go destroys nothing at once";
            s.scene.releaseRetiredMeshes();
        }
        const std::map<std::string, int> once = {
            {"debug_path", 1}, {"gcode_test", 1}, {"model", 1}, {"part", 1}};
        EXPECT_EQ(ends, once) << c.what;
    }
}

TEST(MeshOwnership, APreviewTakenOutIsTheCallersAndAnAttachedOneTheNodes)
{
    std::map<std::string, int> ends;
    auto* taken = new OwnedProbe("taken", MeshType::Toolpath, ends);
    {
        AxisNodeMesh node("work", nullptr);
        node.add(taken);
        node.add(new OwnedProbe("kept", MeshType::Toolpath, ends));
        node.remove(taken);
        EXPECT_EQ(node.attached.size(), 1u);
    }
    EXPECT_EQ(ends, (std::map<std::string, int>{{"kept", 1}}));
    delete taken;
    EXPECT_EQ(ends["taken"], 1);
}
