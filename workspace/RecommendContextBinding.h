#pragma once
// The workspace's answer to the cutter recommendation's context: the main
// scene its installer hands it and the facade's depth of meshes below the
// active work frame. Installed by the 3D view when it makes its workspace
// (and by the headless test workspace's users), removed when the workspace
// goes. Main thread only.

#include "workspace/WorkspaceReach.h"

class Scene;

namespace RecommendContextBinding {

// Installs the workspace's context, answering with `scene` (asked at each
// call, so a scene replaced under it is seen), as the recommendation's.
void bind(Reach<Scene> scene);
// Removes it when it is the installed one.
void unbind();

} // namespace RecommendContextBinding
