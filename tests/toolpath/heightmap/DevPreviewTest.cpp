// The developer's roughing preview, headless: a 6 mm box, 4 high, selected
// on a stock 8 high; the preview polyline lives under the work coordinate
// system.
#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>

using fbvh::FBVH;

namespace {

struct PreviewScene : heightmaptest::HeightmapScene
{
    PreviewScene()
    {
        addStock(glm::vec3(-10, -10, 0), glm::vec3(10, 10, 8));
        model = own(heightmaptest::boxMesh(glm::vec3(-3, -3, 0), glm::vec3(3, 3, 4)));
        scene.selectMesh(model, true);
        engine.cellSize = 0.25f;
        engine.toolDiameter = 2.0f;
        engine.stepOver = 1.0f;
        engine.stepDown = 1.0f;
        engine.boundType = 1;
        engine.setTrianglesFromMeshes(&scene, {model});
        engine.genKnifeHeightMap(0, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    }

    // Taken out of the scene, the last previews are the test's to free.
    ~PreviewScene()
    {
        for (const std::string& id : engine.previewMeshIds)
            if (Mesh* mesh = scene.getMeshById(id)) {
                scene.remove(mesh);
                delete mesh;
            }
    }

    std::vector<glm::vec4> preview(int mode = 0)
    {
        testing::internal::CaptureStdout();
        std::vector<glm::vec4> passes = engine.genToScene(mode);
        testing::internal::GetCapturedStdout();
        return passes;
    }

    std::vector<Mesh*> polylines()
    {
        // Toolpaths hang among the coordinate system's attached meshes.
        std::vector<Mesh*> found;
        AxisNodeMesh* node = scene.getCoordinateById(coordinateId);
        const std::vector<Mesh*>* lists[] = {&node->children.elements(), &node->attached};
        for (const std::vector<Mesh*>* list : lists)
            for (Mesh* child : *list)
                if (child->name == "gcode_polyline")
                    found.push_back(child);
        return found;
    }

    Mesh* model = nullptr;
    FBVH engine;
};

} // namespace

TEST(HeightmapDevPreview, WithoutFootprintItSaysSoAndShowsNothing)
{
    PreviewScene p;
    p.engine.knifeHeightMap.reset();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(p.engine.genToScene(0).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "knife heightmap is not ready\n");
    EXPECT_TRUE(p.polylines().empty());
    EXPECT_TRUE(p.engine.previewMeshIds.empty());
}

TEST(HeightmapDevPreview, EachCallReplacesThePreviousPolyline)
{
    PreviewScene p;
    const std::vector<glm::vec4> passes = p.preview();
    ASSERT_FALSE(passes.empty());
    // Clearing from one step under the stock top down to the box top, then
    // the layers of the raster.
    EXPECT_FLOAT_EQ(passes.front().z, 7.0f);
    EXPECT_EQ(passes.back().w, 1.0f);
    EXPECT_EQ(p.polylines().size(), 1u);

    p.preview();
    ASSERT_EQ(p.polylines().size(), 1u);
    ASSERT_EQ(p.engine.previewMeshIds.size(), 1u);
    EXPECT_EQ(p.polylines()[0]->uuid, p.engine.previewMeshIds[0]);

    // A preview mesh deleted meanwhile is passed over.
    Mesh* shown = p.polylines()[0];
    p.scene.remove(shown);
    delete shown;
    p.preview();
    EXPECT_EQ(p.polylines().size(), 1u);

    // Other modes make no passes but still replace the preview.
    EXPECT_TRUE(p.preview(1).empty());
    ASSERT_EQ(p.polylines().size(), 1u);
    EXPECT_TRUE(p.polylines()[0]->geometry->position.data.empty());
}

TEST(HeightmapDevPreview, CutsAreLightGreyAndLinksDarker)
{
    PreviewScene p;
    const std::vector<glm::vec4> passes = p.preview();
    ASSERT_GE(passes.size(), 2u);
    ASSERT_EQ(p.polylines().size(), 1u);
    const auto* geometry = dynamic_cast<const GCodeGeometry*>(p.polylines()[0]->geometry.get());
    ASSERT_NE(geometry, nullptr);
    const auto& points = geometry->position.data;
    const auto& colours = geometry->color.data;
    ASSERT_EQ(points.size(), 2 * (passes.size() - 1));
    ASSERT_EQ(colours.size(), points.size());
    bool cut = false;
    bool link = false;
    for (std::size_t i = 0; i + 1 < passes.size(); ++i) {
        const float grey = passes[i].w > 0.5f ? 135.0f / 255.0f : 220.0f / 255.0f;
        (passes[i].w > 0.5f ? link : cut) = true;
        EXPECT_EQ(points[2 * i], glm::vec3(passes[i]));
        EXPECT_EQ(points[2 * i + 1], glm::vec3(passes[i + 1]));
        EXPECT_EQ(colours[2 * i], glm::vec3(grey));
        EXPECT_EQ(colours[2 * i + 1], glm::vec3(grey));
    }
    EXPECT_TRUE(cut && link);
}
