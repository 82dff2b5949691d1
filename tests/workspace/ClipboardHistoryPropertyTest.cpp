// A seeded walk of random delete, cut, copy, paste, undo and redo steps over
// models in several kinds of 3D-model layers: after each undo the project's
// model layers (ids, names, uuid lists) are those before the undone step,
// after each redo those after it, and no two layers share an id.
#include "tests/workspace/ClipboardScene.h"

#include "scene/MeshType.h"
#include "workspace/commands/Command.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using clipboardtest::ClipboardScene;
using clipboardtest::LayerState;

namespace {

class ClipboardHistoryWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s.facade();
        // Created models: a layer node each, the layer listing the node.
        for (int i = 0; i < 3; ++i) {
            Mesh* node = s.layerNode("cube" + std::to_string(i));
            s.node(MeshType::Model, "cube", node);
            s.addLayer(10 + i, node->name, {node->uuid});
        }
        // An imported file of two models, listed themselves.
        Mesh* left = s.node(MeshType::Model, "left");
        Mesh* right = s.node(MeshType::Model, "right");
        s.addLayer(20, "pair.stl", {left->uuid, right->uuid});
        // A layer node listed first, then its models.
        Mesh* node = s.layerNode("parts");
        Mesh* a = s.node(MeshType::Model, "a", node);
        Mesh* b = s.node(MeshType::Model, "b", node);
        s.addLayer(30, "parts", {node->uuid, a->uuid, b->uuid});
        // A STEP model with its parts.
        Mesh* step = s.node(MeshType::StepModel, "housing.step");
        step->stepFaceCount = 3;
        s.node(MeshType::StepEdges, "face1", step);
        s.node(MeshType::StepEdges, "face2", step);
        s.addLayer(40, "housing.step", {step->uuid});
    }

    // The models and STEP parts in the scene, in walk order.
    std::vector<Mesh*> pickable()
    {
        std::vector<Mesh*> found;
        s.system()->traverse([&found](Mesh* node) {
            if (node->kind == MeshType::Model || node->kind == MeshType::StepEdges)
                found.push_back(node);
        });
        return found;
    }

    std::vector<Mesh*> randomSelection(std::mt19937& random)
    {
        std::vector<Mesh*> candidates = pickable();
        std::vector<Mesh*> chosen;
        std::bernoulli_distribution take(0.3);
        for (Mesh* mesh : candidates)
            if (take(random))
                chosen.push_back(mesh);
        if (chosen.empty() && !candidates.empty())
            chosen.push_back(candidates[random() % candidates.size()]);
        return chosen;
    }

    // The layers as a map also hides repeated ids: count them apart.
    LayerState checkedLayers()
    {
        LayerState state = s.layers();
        EXPECT_EQ(static_cast<int>(state.size()), s.project().lst3DModels.size())
            << "two layers share an id";
        return state;
    }

    ClipboardScene s;
};

} // namespace

TEST_F(ClipboardHistoryWalk, UndoAndRedoGiveBackTheModelLayersOfEachStep)
{
    std::mt19937 random(20261218u);
    // Delete, cut, copy, paste, undo, redo: undo and redo often enough that
    // long runs of each occur.
    std::discrete_distribution<int> pick({2, 2, 1, 3, 3, 3});
    // Each recorded command's layers before and after it ran.
    std::map<const Command*, std::pair<LayerState, LayerState>> recorded;
    CommandManager& history = *CommandManager::instance();
    int undone = 0, redone = 0;

    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const LayerState before = checkedLayers();
        const int action = pick(random);
        if (action == 4) {
            if (history.undoStack.empty())
                continue;
            const Command* command = history.undoStack.front();
            s.facade().undo();
            ASSERT_EQ(checkedLayers(), recorded.at(command).first);
            ++undone;
            continue;
        }
        if (action == 5) {
            if (history.redoStack.empty())
                continue;
            const Command* command = history.redoStack.front();
            s.facade().redo();
            ASSERT_EQ(checkedLayers(), recorded.at(command).second);
            ++redone;
            continue;
        }
        const Command* newest = history.undoStack.empty() ? nullptr : history.undoStack.front();
        if (action != 3)
            s.select(randomSelection(random));
        switch (action) {
        case 0:
            s.facade().deleteSelection();
            break;
        case 1:
            s.facade().cutSelection();
            break;
        case 2:
            s.facade().copySelection();
            break;
        default:
            s.facade().pasteSelection();
            break;
        }
        const Command* added = history.undoStack.empty() ? nullptr : history.undoStack.front();
        if (added != newest)
            recorded[added] = {before, checkedLayers()};
        else
            ASSERT_EQ(checkedLayers(), before) << "a step that recorded nothing changed layers";
    }
    // The walk took both directions often enough to mean something.
    EXPECT_GT(undone, 20);
    EXPECT_GT(redone, 10);
}
