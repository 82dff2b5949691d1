// A BVH built from scene meshes in the frame of the current coordinate
// system hits what a BVH built from the same triangle array hits.
#include "geometry/Bvh.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <random>

namespace {

// A bumpy square patch of triangles (two per cell) over (0..4, 0..4).
Mesh* patch()
{
    // The points go in row by row, five to a row, so the corner at (x, y) has index y * 5 + x,
    // which the index loop below relies on.
    std::vector<glm::vec3> p;
    std::vector<uint32_t> idx;
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 4; ++x)
            p.emplace_back(float(x), float(y), 0.3f * float((x * 7 + y * 3) % 5));
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            // With a as the lower left corner of a cell, a + 1 is right of it, a + 5 above and a +
            // 6 opposite. For x = 1, y = 2, a is 11 and the cell gives 11, 12, 17 and 11, 17, 16.
            const uint32_t a = y * 5 + x;
            idx.insert(idx.end(), {a, a + 1, a + 6, a, a + 6, a + 5});
        }
    return MeshHelper::createMeshFrom(p, idx, {}, {});
}

} // namespace

TEST(BvhFromScene, HitsWhatTheTriangleArrayBvhHits)
{
    Scene scene;
    auto* frame = new AxisNodeMesh("work", nullptr);
    scene.layers["Coordinate"] = {frame};
    const std::string frameId = frame->uuid;
    // The frame is moved and turned, so frame and world coordinates differ and a build in world
    // space would miss the reference.
    frame->setTransform(
        glm::rotate(glm::translate(glm::mat4(1.0f), {10, -5, 2}), 0.4f, glm::vec3(0, 0, 1)), true);
    scene.currentCoordinateId = frameId;
    Mesh* a = patch();
    Mesh* b = patch();
    frame->add(a);
    frame->add(b);
    b->setTransform(glm::translate(glm::mat4(1.0f), {4, 0, -1}), false);
    a->syncTransform();

    const std::shared_ptr<BVHImp::BVH> fromScene = BVHImp::BVH::createFrom(&scene, {a, b});
    ASSERT_TRUE(fromScene);

    // The same triangles, moved into the frame by hand.
    std::vector<glm::vec3> soup;
    for (Mesh* m : {a, b}) {
        // Mesh to world, then world to frame. The frame's own turn cancels out, leaving a over x
        // 0..4 and b over x 4..8, one unit lower.
        const glm::mat4 toFrame = glm::inverse(frame->worldMatrix) * m->worldMatrix;
        for (const glm::vec3& corner : m->geometry->getTriangleList())
            soup.emplace_back(toFrame * glm::vec4(corner, 1.0f));
    }
    const BVHImp::BVH reference(soup);
    EXPECT_EQ(fromScene->triangleCount(), reference.triangleCount());

    std::mt19937 random(3);
    std::uniform_real_distribution<float> across(-0.5f, 8.5f);
    int hits = 0;
    for (int n = 0; n < 500; ++n) {
        // x runs from -0.5 to 8.5 and y from -0.25 to 4.25, slightly past both patches, so some
        // rays miss. Braces fix the order of the two draws.
        const glm::ray ray{{across(random), across(random) * 0.5f, 50.0f}, {0, 0, -1}};
        float d1 = -7, d2 = -7;
        const bool h1 = fromScene->IntersectCPU(ray, &d1);
        const bool h2 = reference.IntersectCPU(ray, &d2);
        // The distances mean something only after a hit, so the flags are compared first.
        ASSERT_EQ(h1, h2) << n;
        if (h1) {
            ++hits;
            EXPECT_NEAR(d1, d2, 1e-4f) << n;
        }
    }
    // Two hierarchies that hit nothing would agree on every ray; this count rules that out.
    EXPECT_GT(hits, 100);
}

TEST(BvhFromScene, EmptyListsAndMeshesWithoutTriangles)
{
    Scene scene;
    // No meshes at all gives null, while a list whose mesh has no triangles gives a real hierarchy
    // that the ray below misses.
    EXPECT_FALSE(BVHImp::BVH::createFrom(&scene, {}));
    Mesh group(std::string(), nullptr, MeshType::Model);
    const auto empty = BVHImp::BVH::createFrom(&scene, {&group});
    ASSERT_TRUE(empty);
    float d = 0;
    EXPECT_FALSE(empty->IntersectCPU({{0, 0, 10}, {0, 0, -1}}, &d));
}
