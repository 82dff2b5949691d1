#include "simulation/prototypes/MCWorld.h"
#include "simulation/prototypes/PrimitiveBatch.h"

#include <gtest/gtest.h>

TEST(McVoxelWorld, InitializeMakesBorderBlocksWithSamples)
{
    MCWorld w;
    EXPECT_TRUE(w.blocks.empty());
    w.initialize({100, 100, 50});
    EXPECT_EQ(w.resolution, glm::ivec3(200, 200, 100));
    EXPECT_EQ(w.blockCount, glm::ivec3(7, 7, 4));
    ASSERT_EQ(w.blocks.size(), 196u);
    int border = 0;
    for (MCBlock* b : w.blocks) {
        border += b->hasSamples() ? 1 : 0;
        EXPECT_EQ(b->hasSamples(), !b->indices.empty());
        EXPECT_EQ(b->highlighted, !b->hasSamples());
    }
    EXPECT_EQ(border, 146);
    EXPECT_EQ(w.getBlock({1, 2, 3})->origin, glm::ivec3(32, 64, 96));
    // One block, a border block.
    w.initialize({16, 16, 16});
    EXPECT_EQ(w.resolution, glm::ivec3(32));
    ASSERT_EQ(w.blocks.size(), 1u);
    EXPECT_TRUE(w.blocks[0]->hasSamples());
    // Nothing on some axis: no blocks.
    w.initialize({10, 0, 10});
    EXPECT_TRUE(w.blocks.empty());
}

TEST(McVoxelWorld, GetBlockOutsideIsNull)
{
    MCWorld w;
    w.initialize({40, 40, 20});
    EXPECT_EQ(w.getBlock({-1, 0, 0}), nullptr);
    EXPECT_EQ(w.getBlock(w.blockCount), nullptr);
    EXPECT_EQ(w.getBlock({0, w.blockCount.y, 0}), nullptr);
    EXPECT_NE(w.getBlock(w.blockCount - 1), nullptr);
}

TEST(McVoxelWorld, BorderSamplesAndTheKnifeBox)
{
    MCWorld w;
    w.initialize({16, 16, 16});
    const MCBlock& b = *w.blocks[0];
    // Sample i stands for voxel i - 1; material spans voxels 0 .. 31, so
    // the last sample is air and the far faces close.
    EXPECT_EQ(b.sample(0, 5, 5), 1000.0f);
    EXPECT_EQ(b.sample(1, 5, 5), -1.0f);
    EXPECT_EQ(b.sample(32, 5, 5), -1.0f);
    EXPECT_EQ(b.sample(33, 5, 5), 1000.0f);
    const glm::AABB box = w.knifeBox();
    EXPECT_EQ(box.min, glm::vec3(-2, -2, 0));
    EXPECT_EQ(box.max, glm::vec3(2, 2, 8));
}

TEST(McVoxelWorld, FirstCutOfAnInnerBlockSetsExactlyTheKnifeBox)
{
    MCWorld w;
    w.initialize({48, 48, 48}); // 96 voxels: 3 blocks per axis, one inner block
    MCBlock* inner = w.getBlock({1, 1, 1});
    ASSERT_FALSE(inner->hasSamples());
    // Knife box in voxel units from (40, 41, 42) to (44, 45, 50): the world
    // is drawn centred, so the box applies to voxel coordinates directly.
    w.setKnifePos({21.0f, 21.5f, 21.0f});
    PrimitiveBatch batch;
    w.draw(batch);
    ASSERT_TRUE(inner->hasSamples());
    EXPECT_TRUE(inner->highlighted);
    const glm::AABB box = w.knifeBox();
    int cut = 0;
    for (int k = 0; k < 34; ++k)
        for (int j = 0; j < 34; ++j)
            for (int i = 0; i < 34; ++i) {
                const glm::vec3 voxel(inner->origin + glm::ivec3(i, j, k) - 1);
                const float expected = box.contain(voxel) ? 1.0f : -1.0f;
                ASSERT_EQ(inner->sample(i, j, k), expected) << i << "," << j << "," << k;
                cut += expected > 0 ? 1 : 0;
            }
    EXPECT_EQ(cut, 5 * 5 * 9);
    EXPECT_FALSE(inner->indices.empty());
    // A knife far away: nothing highlighted, samples unchanged.
    MCWorld far;
    far.initialize({16, 16, 16});
    const std::vector<float> before(far.blocks[0]->samples.get(),
                                    far.blocks[0]->samples.get() + 34 * 34 * 34);
    far.setKnifePos({500.0f, 0.0f, 0.0f});
    far.draw(batch);
    EXPECT_FALSE(far.blocks[0]->highlighted);
    EXPECT_EQ(std::vector<float>(far.blocks[0]->samples.get(),
                                 far.blocks[0]->samples.get() + 34 * 34 * 34),
              before);
}

TEST(McVoxelWorld, DrawRecordsLitBlocksAndTheRedKnife)
{
    MCWorld w;
    w.initialize({16, 16, 16});
    PrimitiveBatch batch;
    w.setKnifePos({500.0f, 0.0f, 0.0f});
    w.draw(batch);
    EXPECT_EQ(batch.lines.size(), 24u);
    EXPECT_EQ(batch.lines[0].colour, glm::vec3(1, 0, 0));
    ASSERT_EQ(batch.triangles.size(), w.blocks[0]->indices.size());
    EXPECT_EQ(batch.triangles[0].colour, w.blocks[0]->colour);
    EXPECT_EQ(batch.triangles[0].lit, 1.0f);
    // Voxel v is drawn at voxelSize (v + half): material voxels 0 .. 31
    // from -8 to 7.5.
    float lo = 1e9f, hi = -1e9f;
    for (const BatchVertex& v : batch.triangles) {
        lo = std::min(lo, v.position.x);
        hi = std::max(hi, v.position.x);
    }
    EXPECT_NEAR(lo, -8.0f, 0.01f);
    EXPECT_NEAR(hi, 7.5f, 0.01f);
}
