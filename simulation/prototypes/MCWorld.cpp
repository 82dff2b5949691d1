/*
 * Splits a box of material into a grid of blocks and cuts those near the knife while drawing them.
 * The knife is kept in world units and the blocks in voxel units, so knifeBox converts before the
 * two are compared. Until initialize has filled the block list, draw shows the knife alone. The
 * list holds owning raw pointers, which deleteBlocks frees on rebuild and on destruction.
 */
#include "simulation/prototypes/MCWorld.h"

#include "simulation/prototypes/PrimitiveBatch.h"

#include <cmath>

MCWorld::MCWorld() : knife(std::make_shared<MCKnife>())
{
}

MCWorld::~MCWorld()
{
    deleteBlocks();
}

void MCWorld::deleteBlocks()
{
    for (MCBlock* b : blocks)
        delete b;
    blocks.clear();
}

void MCWorld::initialize(glm::ivec3 size)
{
    for (int a = 0; a < 3; ++a) {
        // The cell count is truncated but the block count rounds up: size 33 at voxel size 0.5
        // gives 66 cells, hence 3 blocks of 32, the last one partly used.
        resolution[a] = static_cast<int>(static_cast<float>(size[a]) / voxelSize[a]);
        blockCount[a] =
            static_cast<int>(std::ceil(static_cast<double>(resolution[a]) / MCBlock::kCells));
    }
    deleteBlocks();
    if (blockCount.x <= 0 || blockCount.y <= 0 || blockCount.z <= 0)
        return;
    blocks.reserve(std::size_t(blockCount.x) * blockCount.y * blockCount.z);
    for (int z = 0; z < blockCount.z; ++z)
        for (int y = 0; y < blockCount.y; ++y)
            for (int x = 0; x < blockCount.x; ++x) {
                const bool border = x == 0 || x == blockCount.x - 1 || y == 0 ||
                                    y == blockCount.y - 1 || z == 0 || z == blockCount.z - 1;
                // The unique_ptr frees the block if its initialize throws; the reserve above means
                // push_back need not allocate once release has given up ownership.
                auto block = std::make_unique<MCBlock>();
                block->initialize(glm::ivec3(x, y, z) * MCBlock::kCells, border, resolution);
                blocks.push_back(block.release());
            }
}

MCBlock* MCWorld::getBlock(const glm::ivec3& p)
{
    if (p.x < 0 || p.y < 0 || p.z < 0 || p.x >= blockCount.x || p.y >= blockCount.y ||
        p.z >= blockCount.z)
        return nullptr;
    // Matches the nesting in initialize, with x running fastest, then y, then z.
    return blocks[(std::size_t(p.z) * blockCount.y + p.y) * blockCount.x + p.x];
}

void MCWorld::setKnifePos(const glm::vec3& p)
{
    knife->pos = p;
}

glm::AABB MCWorld::knifeBox() const
{
    const glm::vec3 lo(knife->pos.x - knife->size.x / 2, knife->pos.y - knife->size.y / 2,
                       knife->pos.z);
    const glm::vec3 hi(knife->pos.x + knife->size.x / 2, knife->pos.y + knife->size.y / 2,
                       knife->pos.z + knife->size.z);
    glm::AABB box(lo, hi);
    box.multiply(1.0f / voxelSize);
    return box;
}

void MCWorld::draw(PrimitiveBatch& batch)
{
    batch.setLighting(true);
    const glm::vec4 ambient(0.6f, 0.6f, 0.6f, 1.0f), diffuse(0.4f, 0.3f, 0.4f, 1.0f);
    batch.lights[0] = {ambient, diffuse, glm::vec4(0.57735f, 0.57735f, 0.57735f, 0.0f)};
    batch.lights[1] = {ambient, diffuse, glm::vec4(1.0f, 1.0f, -1.0f, 0.0f)};
    const glm::vec3 half(-(resolution.x / 2), -(resolution.y / 2), -(resolution.z / 2));
    batch.pushMatrix();
    batch.translate(voxelSize * half);
    if (knife)
        knife->draw(batch);
    batch.popMatrix();
    batch.pushMatrix();
    // The blocks are in voxels, so the scale wraps the centring shift; the knife above is in world
    // units and has the shift itself scaled instead.
    batch.scale(voxelSize);
    batch.translate(half);
    const glm::AABB cut = knifeBox();
    for (MCBlock* block : blocks) {
        // One voxel of margin on each side: a block at origin 32 is tested over 31 to 65. Result 2
        // is taken as no contact.
        const glm::AABB box(glm::vec3(block->origin - 1), glm::vec3(block->origin + 33));
        if (box.intersect(cut) == 2) {
            block->highlighted = false;
        } else {
            block->highlighted = true;
            block->carve(cut);
        }
        block->draw(batch);
    }
    batch.popMatrix();
}
