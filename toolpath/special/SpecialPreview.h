#pragma once
// The frame the thread, laser and knife generators share: taking an
// operation's earlier previews out of the scene, publishing a toolpath as a
// "gcode_polyline" preview mesh under the active work coordinate system, and
// the machining-time estimate of such a toolpath.
//
// A preview is the operation's toolpath as the job export knows it: the
// writer reads every point's position, colour and segment kind back, so the
// colours and kinds carry the move type, not only its look.

#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/mat4x4.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Mesh;
class PathHelper;
class Scene;

namespace SpecialPaths {

using PreviewMap = std::map<int, std::vector<std::string>>;

// Takes every mesh the map names out of the scene (ids whose mesh is gone
// are skipped) and empties the map. The meshes are not destroyed: whoever
// asked for the regeneration (the design area) owns and frees them.
void removePreviousPreviews(Scene* scene, PreviewMap& map);

// Seconds to run the vertices with the record's feeds: cutting runs at one
// height at the feed, cuts that change height at the plunge feed, moves that
// do not cut as a lift to start Z, a rapid traverse and a descent at the
// plunge feed (only the height change when x and y stay): the engine's
// estimate, so both kinds of operation time their passes alike. A feed that
// is not a positive finite number adds no time.
double estimateMachiningTime(const std::vector<PathVertex>& vertices, const ContourParam& param);

// How a generator's preview differs from the thread generators' one.
enum class PreviewRules {
    // Rapids merged only at one place, ramps marked, time estimated.
    Thread,
    // Every run of rapids merged into its last vertex, transition points
    // only from a cut into a rapid, no time estimate.
    Laser,
    // As the thread preview, with every point's blade angle kept beside it
    // for the writer's C words.
    Knife,
};

// Builds the preview of the helper's vertex list: repeated rapids at one
// place merged, time estimated into `processingTime`, the mesh hung under
// the active coordinate node (the scene's top level without one) and its
// uuid appended under key 0 of `map`. Nothing happens without a helper; an
// empty list prints "no valid vertices generated!" and changes nothing.
// Returns the new mesh or null.
Mesh* publishPreview(Scene& scene, const std::shared_ptr<PathHelper>& helper,
                     const ContourParam& param, PreviewMap& map, double& processingTime,
                     PreviewRules rules = PreviewRules::Thread);
// The same for a vertex list of the generator's own, filed under `key`.
Mesh* publishPreview(Scene& scene, const std::vector<PathVertex>& vertices,
                     const ContourParam& param, PreviewMap& map, double& processingTime,
                     PreviewRules rules, int key);

// The inverse of the active coordinate node's world matrix (the identity
// without one): carries world points into the active work coordinates.
glm::mat4 toActiveFrame(Scene& scene);

} // namespace SpecialPaths
