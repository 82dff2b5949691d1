#pragma once
// The developer panel's tri-dexel window: keeps the scene in step with the
// in-process simulation (the stock surface it publishes, the cutter at the
// simulated tool pose) and draws the cell size, status and playback
// controls. The frame only reads one status copy and queues the scene
// changes on the panel; the actions below run after the panel is built.
// Main thread only.
#include "geometry/PositionIndices.h"
#include "simulation/MillingTridexel.h"
#include "simulation/SurfaceMesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

// The cutter's primitives gathered into one vertex list.
struct CutterPrimitives
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
};

class Application;

// Steps that run every frame whether or not the window is open, then the
// window itself when it is; the scene changes go to the scene of `app`.
void displayTridexelWindow(Application& app);

// The status the window shows without a simulation.
tridexel::MillingTridexel::Status idleTridexelStatus();

// Replaces the stock mesh by the surface placed through the display
// transform; an empty surface only removes the old mesh.
void replaceTridexelStockMesh(Application& app, const tridexel::SurfaceMesh& surface);
// Hides the cutter without a valid tool; otherwise rebuilds it when the tool
// changed and places it at the tool pose.
void updateTridexelCutterMesh(Application& app, const tridexel::MillingTridexel::Status& status);
// Offsets the primitive's positions and appends it, its indices shifted past
// the vertices already gathered.
void appendCutterPrimitive(CutterPrimitives& into, const Utility::PositionIndices& primitive,
                           const glm::vec3& offset);
// The cutter's world matrix: display transform, tool position, then the
// orientation made unit length (the identity when it has no length).
glm::mat4 tridexelCutterPose(const glm::mat4& displayTransform,
                             const tridexel::MillingTridexel::Status& status);
