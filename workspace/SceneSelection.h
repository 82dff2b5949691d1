#pragma once
// The scene's selection: by layer and by uuid, what it (or a list of
// uuids) holds, narrowing it to one kind, grouping it per owner, the
// picking switches of the pages' choosing sessions, and its repair after
// undo and redo. The facade's selection members forward here. The
// selection does not enter the undo history; layer selections bind the
// gizmo and tell the Design page through the hub.

#include "workspace/SelectionKinds.h"
#include "workspace/WorkspaceReach.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Graphics;
class Mesh;
class PathGenerator;
class Scene;

class SceneSelection
{
public:
    // What the selection tells the view and asks of it; an empty entry is a
    // view that is not there (told nothing, the gizmo not planar).
    struct View
    {
        // The gizmo takes these meshes; it is switched on and off.
        std::function<void(const std::vector<Mesh*>&)> bindGizmo;
        std::function<void(bool)> enableGizmo;
        std::function<bool()> gizmoPlanar;
        // A click waits to be picked at the next frame; clicks add to the
        // selection as with Shift held.
        std::function<void(bool)> setMousePickPending;
        std::function<void(bool)> setShiftHeld;
    };

    // The scene whose selection it is, the generator that groups outlines
    // offset together, and the view.
    SceneSelection(Reach<Scene> mainScene, Reach<PathGenerator> generator, View view)
        : mainScene(std::move(mainScene)), generator(std::move(generator)), view(std::move(view))
    {
    }

    // --- Selecting (SceneSelection.cpp) ---
    std::vector<Mesh*> selected() const;
    void clear();
    void addLayer(Graphics* layer);
    void dropLayer(Graphics* layer);
    // The visible meshes of the uuids become the selection (none: cleared).
    void selectVisible(const std::vector<std::string>& uuids);
    // Adds the visible meshes of the uuids and returns them.
    std::vector<Mesh*> addVisible(const std::vector<std::string>& uuids);
    // The meshes of the uuids, hidden ones too: repeats kept, or each once.
    std::vector<Mesh*> resolve(const std::vector<std::string>& uuids) const;
    std::vector<Mesh*> resolveOnce(const std::vector<std::string>& uuids) const;
    std::vector<Mesh*> resolveOfKind(const std::vector<std::string>& uuids, int kind) const;
    // resolveOnce; with the flag, the first mesh of each group of outlines
    // that would be offset together.
    std::vector<Mesh*> outlineRepresentatives(const std::vector<std::string>& uuids,
                                              bool oneOfEachGroup) const;
    void widenStepParts();
    // After undo or redo: meshes that left the scene leave the selection.
    void syncAfterHistoryChange();

    // --- What it holds, narrowing, picking switches (SceneSelectionQueries.cpp) ---
    bool any() const;
    bool holds(selectionkinds::KindRule rule) const;
    // False when no uuid resolves.
    bool idsHold(const std::vector<std::string>& ids, selectionkinds::KindRule rule) const;
    bool holdsToolpath() const;
    // The gizmo's planar flag.
    bool planar() const;
    // In place: no highlight change, no signal.
    void narrowToKind(int type);
    void narrowToKindAndIds(int type, const std::vector<std::string>& ids);
    std::map<Mesh*, std::vector<Mesh*>> perOwner(int& count) const;
    void setIgnoredKind(int type);
    void setMousePickPending(bool pending);
    void setShiftHeld(bool on);
    void setStepPickMode(bool wholeModels, bool expand);

private:
    void bindGizmo(const std::vector<Mesh*>& meshes) const
    {
        if (view.bindGizmo)
            view.bindGizmo(meshes);
    }

    Reach<Scene> mainScene;
    Reach<PathGenerator> generator;
    View view;
};
