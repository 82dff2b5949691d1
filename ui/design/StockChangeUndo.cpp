/*
 * Makes a stock change undoable by snapshots. recorded() captures the stock and the root mesh
 * matrices, runs the change, captures again and adds a command holding both states. Undo and redo
 * both go through restore(), which puts a whole state back instead of reversing steps.
 */
#include "ui/design/StockChangeUndo.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/MeshCallbackCommand.h"

namespace StockChangeUndo {

namespace {

// Recorded once done: the change itself ran before the history took it.
class StockChangeCommand : public MeshCallbackCommand
{
public:
    using MeshCallbackCommand::MeshCallbackCommand;
    // recorded() has already run the change when it adds the command, so the command reports
    // itself as applied.
    bool appliedBeforeAdd() const override { return true; }
};

void addRoot(Scene& scene, const std::string& id, State& state)
{
    Mesh* mesh = scene.getMeshById(id);
    if (!mesh)
        return;
    // A mesh can be listed by both a model and a layer; the first entry stays, so restore() sets
    // each id once.
    for (const auto& [known, matrix] : state.roots)
        if (known == id)
            return;
    // Brings the world matrix up to date before it is copied into the state.
    mesh->syncTransform();
    state.roots.emplace_back(id, glm::mat4(mesh->worldMatrix));
}

bool sameStock(const StockProposal::Stock& a, const StockProposal::Stock& b)
{
    return a.shape == b.shape && StockProposal::sameSizes(a, b);
}

bool samePlaces(const State& a, const State& b)
{
    if (a.roots.size() != b.roots.size())
        return false;
    // Compares by position and exact matrix values, so a different order of the same roots also
    // counts as a change.
    for (std::size_t i = 0; i < a.roots.size(); ++i)
        if (a.roots[i].first != b.roots[i].first || a.roots[i].second != b.roots[i].second)
            return false;
    return true;
}

// The stock first (its resize moves the work system and what it holds),
// then every root back where the state holds it.
void restore(Interaction& facade, const State& state,
             const std::function<void(const StockProposal::Stock&)>& setStock)
{
    // Skipped when the stock already matches, so undoing a change that only moved meshes does not
    // resize it.
    if (!sameStock(state.stock, StockProposal::projectStock()))
        setStock(state.stock);
    Scene* scene = facade.getScene();
    if (!scene)
        return;
    // A root whose mesh is no longer in the scene is passed over, and the others still go back.
    for (const auto& [id, matrix] : state.roots)
        if (Mesh* mesh = scene->getMeshById(id)) {
            mesh->setTransform(matrix, true);
            mesh->markBoundsDirty();
        }
    facade.updateStockBoundaryRendering();
    // Sent last because StaleCardWatch checks the toolpaths on this signal and must find the stock
    // and the roots both in place.
    Sigs::get()->sigProjectObjectsChanged();
}

} // namespace

State capture(Interaction& facade)
{
    State state;
    state.stock = StockProposal::projectStock();
    Scene* scene = facade.getScene();
    // Without a scene the state holds the stock alone, so only a stock difference can then be
    // recorded.
    if (!scene)
        return state;
    ProjectManager& projects = ProjectManager::getInstance();
    for (const Graphics* model : projects.getProjectInfo().lst3DModels)
        if (model)
            for (const std::string& id : model->getMeshesUuidList())
                addRoot(*scene, id, state);
    if (const Coordinates* system = projects.getCurCoordinates())
        for (const Graphics* layer : system->getGraphics())
            if (layer)
                for (const std::string& id : layer->getMeshesUuidList())
                    addRoot(*scene, id, state);
    return state;
}

void recorded(Interaction& facade, const std::function<void(const StockProposal::Stock&)>& setStock,
              const std::function<void()>& change)
{
    const State before = capture(facade);
    // The change has to finish its work before it returns, since the second snapshot is taken at
    // once.
    change();
    const State after = capture(facade);
    if (sameStock(before.stock, after.stock) && samePlaces(before, after))
        return;
    Interaction* at = &facade;
    // The first callback brings the later state back and the second the earlier one. Both own
    // copies of their state and of setStock but hold the Interaction by pointer, so it must
    // outlive the command.
    CommandManager::instance()->add(
        new StockChangeCommand([at, after, setStock] { restore(*at, after, setStock); },
                               [at, before, setStock] { restore(*at, before, setStock); }));
}

} // namespace StockChangeUndo
