#pragma once
// The scene of the bound workspace, for the toolpath builders and analyses
// that read board meshes by id deep inside their work. They read it from
// the workspace registry, as the facade itself does, so no caller has to
// carry a scene context down to them. Main thread only.

#include <string>
#include <vector>

class Mesh;
class Scene;

namespace pcbscene {

// The bound workspace's scene; null when no workspace is bound or it has
// no scene.
Scene* bound();

// The bound scene's meshes for the uuids in uuid order, unknown ones
// skipped; none without a scene.
std::vector<Mesh*> meshesWithIds(const std::vector<std::string>& uuids);

} // namespace pcbscene
