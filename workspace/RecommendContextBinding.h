#pragma once
// The workspace's answer to the cutter recommendation's context: the bound
// workspace's main scene and the facade's depth of meshes below the active
// work frame. Installed by the 3D view when it makes its workspace (and by
// the headless test workspace's users), removed when the workspace goes.
// Main thread only.

namespace RecommendContextBinding {

// Installs the workspace's context as the recommendation's.
void bind();
// Removes it when it is the installed one.
void unbind();

} // namespace RecommendContextBinding
