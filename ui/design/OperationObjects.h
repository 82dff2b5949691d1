#pragma once
// The objects an operation panel works on. An operation keeps the objects
// chosen into it; one that has none (it was opened with nothing selected,
// or its objects left the scene) works on what the user selects in the view
// while the panel is open, for the kinds whose objects are picked there.

#include "model/PathType.h"

#include <QString>

#include <string>
#include <vector>

class Interaction;
class Paths;

struct OperationObjects
{
    std::vector<std::string> ids;
    // How many objects the ids are: a STEP part's faces and edges are
    // meshes of their own, one part all the same.
    int objectCount = 0;
    // Taken from the scene's selection, not chosen into the operation.
    bool fromSelection = false;
};

// The kinds whose objects are the selection in the view (not faces chosen
// in a session of their own).
bool takesViewSelection(PathType type);

// The scene's selection, as mesh ids.
std::vector<std::string> viewSelection(Interaction& facade);

// For the kinds above, a selection the user picked while the panel was open
// (not empty, and not the one it opened with, `openedWith`); else the
// operation's own objects that still stand in the scene; else (for the kinds
// above) the scene's selection.
OperationObjects objectsToWorkOn(const Paths& operation, Interaction& facade,
                                 const std::vector<std::string>& openedWith);

// What the panel says about them.
QString operationObjectsText(const OperationObjects& objects);
