#pragma once
// The block world of the marching-cubes prototype: a box of material the
// size of the workspace grid on a voxel lattice, split into blocks of 32
// cells, cut by a box knife. Drawing is also when the knife cuts: every
// block the knife box touches is carved and re-extracted on every draw.

#include "simulation/prototypes/MCBlock.h"
#include "simulation/prototypes/MCKnife.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class PrimitiveBatch;

class MCWorld
{
public:
    MCWorld();
    ~MCWorld();
    MCWorld(const MCWorld&) = delete;
    MCWorld& operator=(const MCWorld&) = delete;

    // Size in world units.
    void initialize(glm::ivec3 size);
    MCBlock* getBlock(const glm::ivec3& p);
    void setKnifePos(const glm::vec3& p);
    // The knife box in voxel units.
    glm::AABB knifeBox() const;
    void draw(PrimitiveBatch& batch);

    glm::ivec3 blockCount{0};
    std::vector<MCBlock*> blocks;
    std::shared_ptr<MCKnife> knife;
    glm::ivec3 resolution{32};
    glm::vec3 voxelSize{0.5f};

private:
    void deleteBlocks();
};
