#pragma once
// The panel's "Geometry" menu: the convex hull, a simplified copy and the
// silhouette seen along +Z of the selected meshes, each added to the scene
// and selected. Messages go to the standard output stream.
#include "workspace/devpanel/DevMenu.h"

DevMenu geometryMenu();

// The actions behind the items, queued by them, on the scene of `app`.
void addSelectionConvexHull(Application& app);
void addSelectionSimplified(Application& app);
void addSelectionSilhouette(Application& app);
