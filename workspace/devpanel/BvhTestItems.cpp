#include "workspace/devpanel/BvhTestItems.h"

#include "geometry/Bvh.h"
#include "scene/Scene.h"
#include "scene/services/BVHHelper.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "workspace/Application.h"

#include <fmt/format.h>
#include <memory>

namespace {

using Action = std::function<void(Scene&, std::vector<Mesh*>)>;

// Runs on a copy of the selection; `needsSelection` skips an empty one.
DevMenuItem testItem(const char* label, bool needsSelection, Action action)
{
    return {label, "", DevMenuItem::Kind::Queued,
            [needsSelection, action = std::move(action)](Application& app) {
                if (!app.scene)
                    return;
                std::vector<Mesh*> selection = app.scene->selectedMeshes;
                if (needsSelection && selection.empty())
                    return;
                action(*app.scene, std::move(selection));
            }};
}

const glm::ray kDownRay{glm::vec3(0.0f, 0.0f, 100000.0f), glm::vec3(0.0f, 0.0f, -1.0f)};

} // namespace

std::vector<DevMenuItem> bvhTestItems()
{
    return {
        testItem("test BVHZigzag", true,
                 [](Scene&, std::vector<Mesh*> selection) {
                     auto helper = std::make_shared<BVH::BVHHelper>();
                     helper->LoadMeshes(selection);
                     helper->genKnifeHeightMap(5.0f, 5.0f, 0.0f, 0.0f, 0);
                     helper->genToScene(0);
                 }),
        testItem("test fast bvh", true,
                 [](Scene& scene, std::vector<Mesh*> selection) {
                     auto engine = std::make_shared<fbvh::FBVH>();
                     engine->setTrianglesFromMeshes(&scene, selection, false);
                     engine->genKnifeHeightMap(0, 0.2f, 0.2f, 0.0f, 0.0f, 0.0f, 10.0f);
                     engine->genToScene(0);
                 }),
        testItem("test cpu bvh", true,
                 [](Scene& scene, std::vector<Mesh*> selection) {
                     const std::shared_ptr<BVHImp::BVH> tree =
                         BVHImp::BVH::createFrom(&scene, selection);
                     float distance = 0.0f;
                     if (tree && tree->IntersectCPU(kDownRay, &distance))
                         fmt::print("test distance is {:f}\n", distance);
                 }),
        testItem("test gpu bvh array", true,
                 [](Scene& scene, std::vector<Mesh*> selection) {
                     const std::shared_ptr<BVHImp::BVH> tree =
                         BVHImp::BVH::createFrom(&scene, selection);
                     if (!tree)
                         return;
                     const std::vector<glm::ray> rays{kDownRay};
                     float result = 0.0f;
                     tree->initGPU();
                     tree->IntersectGPUArray(rays, &result);
                     fmt::print("test distance is {:f}\n", result);
                     tree->releaseGPU();
                 }),
        testItem("test gpu bvh depthmap", true,
                 [](Scene& scene, std::vector<Mesh*> selection) {
                     const std::shared_ptr<BVHImp::BVH> tree =
                         BVHImp::BVH::createFrom(&scene, selection);
                     if (!tree)
                         return;
                     tree->initGPU();
                     std::vector<float> buffer(3000000, 0.0f);
                     tree->IntersectGPUDepthMap(1000, 3000, buffer.data());
                     tree->releaseGPU();
                 }),
        testItem("test heightmap generation", false,
                 [](Scene& scene, std::vector<Mesh*> selection) {
                     auto engine = std::make_shared<fbvh::FBVH>();
                     engine->setTrianglesFromMeshes(&scene, selection, false);
                     engine->generateHeightMap(selection);
                 }),
        testItem("test cylinder heightmap", false,
                 [](Scene& scene, std::vector<Mesh*> selection) {
                     auto engine = std::make_shared<fbvh::FBVH>();
                     engine->setTrianglesFromMeshes(&scene, selection, false);
                     engine->genKnifeHeightMap(0, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 10.0f);
                     engine->generateCylinerMap(selection, selection, 0, true);
                 }),
        testItem("test cylinder heightmap gpubvh", false,
                 [](Scene& scene, std::vector<Mesh*> selection) {
                     auto engine = std::make_shared<fbvh::FBVH>();
                     engine->collectTrianglesFromMeshes(&scene, selection, false);
                     engine->genKnifeHeightMap(0, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 10.0f);
                     engine->genCylinderToScene();
                 }),
    };
}
