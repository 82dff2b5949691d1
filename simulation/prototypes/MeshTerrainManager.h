#pragma once
// The terrain-mesh knife prototype: a spherical knife cutting a round hole
// with an exact rim into a flat sheet of 400 x 400 points (one block). Only
// cells within the knife's square of side 2r are visited per move.

#include "simulation/prototypes/BlockNodeDisplay.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class BatchDrawer;
class Camera;

class MeshTerrainManager
{
public:
    MeshTerrainManager();
    ~MeshTerrainManager();

    // Nothing sets the uninitialised flag, so this keeps the sheet.
    void initialize(int sizeX, int sizeY, int sizeZ);
    // Moves the knife centre by delta and cuts the cells under it.
    void moveKnifeDir(glm::vec3 delta);
    // The knife's rim and the sheet (its block's mesh list, shaded), with
    // the camera's view and projection; GL objects on the first draw, given
    // back by releaseGL.
    void draw(Camera* camera);
    void releaseGL();

    BlockNodeDisplay& block() { return *blocks.front(); }
    const glm::vec3& knifeCentre() const { return centre; }
    float knifeRadius() const { return radius; }

    bool visible = true;
    bool wireframe = false;

private:
    void buildTerrain(int w, int h, int d);

    int countX = 400, countY = 400, countZ = 100;
    std::vector<std::unique_ptr<BlockNodeDisplay>> blocks;
    bool uninitialised = false;
    glm::vec3 centre{0.0f};
    float radius = 20.0f;
    std::unique_ptr<BatchDrawer> lineDrawer;
};
