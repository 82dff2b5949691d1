#pragma once
// The offset outline and region shown around meshes while an operation's
// offset is edited. The facade keeps the uuids of the one preview shown and
// hands them back here to take it away.

#include <string>
#include <vector>

class Mesh;
class PathGenerator;
class Scene;

namespace offsetpreview {

// What the preview offsets: inside the outlines, outside them, or the
// pocket's region.
enum class Side { Inside, Outside, Pocket };

// Puts the offset outline and its filled region, made by `generator`, into
// the active coordinate system and returns their uuids; none for no meshes
// or without a generator.
std::vector<std::string> show(PathGenerator* generator, const std::vector<Mesh*>& meshes,
                              float offset, Side side);

// Takes the meshes out of the scene (when there is one) and frees them;
// uuids that no longer resolve are skipped. The list is empty afterwards.
void remove(Scene* scene, std::vector<std::string>& meshIds);

} // namespace offsetpreview
