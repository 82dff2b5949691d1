#pragma once
// The scene's selection: by layer and by uuid, what it (or a list of
// uuids) holds, narrowing it to one kind, grouping it per owner, the
// picking switches of the pages' choosing sessions, and its repair after
// undo and redo. The facade's selection members forward here. The
// selection does not enter the undo history; layer selections bind the
// gizmo and tell the Design page through the hub.

#include "workspace/SelectionKinds.h"

#include <map>
#include <string>
#include <vector>

class Graphics;
class Mesh;

class SceneSelection
{
public:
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
};
