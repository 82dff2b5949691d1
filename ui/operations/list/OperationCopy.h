#pragma once
// Copies of operations for the operation list's copy button, and the
// re-linking of a copy to clones of the scene meshes its source owns.
//
// A 3D contour owns its contour meshes and its holding-tab meshes (and the
// scene group of the tabs); a 3D chamfer owns its contour meshes and the
// run-time helper meshes of its dialog. Model meshes and the selections of
// every other kind belong to the scene and are shared by the copy.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Paths;

// A copy of the operation as its own class (the kind decides, and for the
// four-axis kind the class), keeping the source's name and identity; null
// for a kind or class without a copy rule.
std::unique_ptr<Paths> copyOperation(const Paths& source);

// True for the kinds whose copies need their own meshes (3D contour and 3D
// chamfer).
bool ownsSceneMeshes(const Paths& path);

// The meshes the operation owns, in order: its contour meshes, then for a
// 3D contour each tab's mesh where one is named.
std::vector<std::string> ownedMeshIds(const Paths& path);

// Points the copy at the clones: `clones` maps each owned mesh found to its
// clone, `makeGroup` makes a scene group of tab meshes and returns its id.
// References to owned meshes without a clone are dropped; the shared model
// meshes stay. `sourceGroupId` is the tab group of the source (negative:
// none).
void relinkCopyToClones(Paths& copy, int sourceGroupId,
                        const std::map<std::string, std::string>& clones,
                        const std::function<int(const std::vector<std::string>&)>& makeGroup);
