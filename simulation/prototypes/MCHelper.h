#pragma once
// The marching-cubes test object: a sample field with its extracted mesh, a
// voxel world with a box knife, a knife path with its animation, and the
// D-plane, a sheet of unit nodes into which a spherical cutter cuts a
// pocket one unit deep with its rim on the cutter's circle. The owner
// passes the workspace grid box in; nothing in the program makes one yet.

#include "simulation/prototypes/MCPathPoint.h"
#include "simulation/prototypes/MCVertex.h"
#include "simulation/prototypes/MCWorld.h"

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PrimitiveBatch;

class MCHelper
{
public:
    // Indices above this end a drawn triangle batch.
    static constexpr std::int32_t kMaxDrawnIndex = 2000000;

    explicit MCHelper(std::function<glm::AABB()> gridBox = {});

    void initializeDPlane();
    void moveknife(const glm::vec3& delta);
    void updateNodeGeometry(glm::vec3 cell);
    void lowerNode(int node, const glm::vec3& centre);

    void generateVoxel();
    void generate_geometry();
    void initializeWorld();
    void setDisplayScale(const glm::vec3& scale);
    void setKnifePath(const std::vector<glm::vec3>& points);
    void play(bool on) { playing = on; }
    glm::vec3 getPositionByAnimTime(float t) const;
    // Advances the animation and records the frame into the batch, in the
    // frame the camera's matrices draw (the batch starts afresh).
    void draw(PrimitiveBatch& batch);

    bool enabled = false;
    bool wireframe = false;
    std::unique_ptr<float[]> samples;
    std::vector<MCVertex> vertices;
    std::vector<std::int32_t> indices;
    std::vector<std::uint8_t> cutFlags;
    glm::vec3 origin{-32.0f};
    glm::vec3 knifePos{0.0f, 0.0f, 64.0f};
    glm::vec3 displayScale{1.0f};
    glm::ivec3 dims{64};
    std::vector<MCPathPoint> path;
    bool playing = false;
    float animTime = 0.0f;
    float animSpeed = 0.1f;
    std::shared_ptr<MCWorld> world;
    glm::vec3 cutterPos{-1.0f, 0.0f, 0.0f};
    float cutterRadius = 0.5f;
    int planeW = 0;
    int planeH = 0;

private:
    glm::vec3 gridExtent() const;
    void sweep();

    std::function<glm::AABB()> gridBox;
};
