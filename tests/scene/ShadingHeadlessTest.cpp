// Every material without a context: made, cloned into its own class with its
// own program and no GL names, destroyed; texture records read back; and a
// scene holding every material saved and loaded again.
#include "tests/scene/SceneFixtures.h"

#include "render/core/AOEnhancedMatcapMaterial.h"
#include "render/core/AxisGeoMaterial.h"
#include "render/core/GCodeMaterial.h"
#include "render/core/GbufferMaterial.h"
#include "render/core/MatcapMaterial.h"
#include "render/core/MaterialScreen.h"
#include "render/core/MeshBasicLineMaterial.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/MeshDashedLineMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/MeshLineMaterial.h"
#include "render/core/MeshOutlineMaterial.h"
#include "render/core/MeshPhongMaterial.h"
#include "render/core/OutlineMaterial.h"
#include "render/core/PBRMaterial.h"
#include "render/core/PickMaterial.h"
#include "render/core/PointWithColorMaterial.h"
#include "render/core/ShaderProgram.h"
#include "render/core/StepBoundaryMaterial.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

namespace {

// One table of factories feeds both the clone test and the scene round trip, so a row added to it
// is exercised by both. The clone test works through the base pointer and checks what the base
// class can see; fields that only a derived class has are checked on three classes picked by hand.
// The round trip puts one box per row under a node, saves, loads into a second scene and pairs
// materials with rows by mesh name. The texture test stands apart and works on bytes in memory.
struct MaterialMaker
{
    // Returns a new heap object that the caller must take over: the clone test holds it in a
    // unique_ptr, the scene test gives it to a mesh.
    std::function<Material*()> make;
    // The class the scene file brings back for the stored name.
    const char* reloadedName;
};

// One of every material class.
const std::vector<MaterialMaker>& everyMaterial()
{
    // Built on the first call and kept, so the returned reference stays good. The second field is
    // a stored name and not always the class name: AxisGeoMaterial comes back as "AxisMaterial".
    static const std::vector<MaterialMaker> makers = {
        {[] { return new Material(); }, "Material"},
        {[] {
             return new MeshLineMaterial({1, 0, 0}, 2.0f);
         },
         "MeshLineMaterial"},
        {[] {
             return new MeshBasicLineMaterial({1, 0, 0}, "", false);
         },
         "MeshBasicLineMaterial"},
        {[] {
             return new MeshBasicMaterial({1, 0, 0}, "");
         },
         "MeshBasicMaterial"},
        {[] {
             return new MeshInstanceLineMaterial({1, 0, 0}, "");
         },
         "MeshInstanceLineMaterial"},
        {[] { return new MeshPhongMaterial(); }, "MeshPhongMaterial"},
        {[] { return new PointWithColorMaterial(); }, "PointWithColorMaterial"},
        {[] { return new GCodeMaterial(); }, "GCodeMaterial"},
        {[] { return new OutlineMaterial(); }, "OutlineMaterial"},
        {[] { return new PickMaterial(); }, "PickMaterial"},
        {[] { return new MaterialScreen(); }, "MaterialScreen"},
        {[] { return new AxisGeoMaterial(); }, "AxisMaterial"},
        {[] { return new MatcapMaterial(); }, "MatcapMaterial"},
        {[] { return new StepBoundaryMaterial(2.0f); }, "StepBoundaryMaterial"},
        {[] { return new AOEnhancedMatcapMaterial(); }, "AOEnhancedMatcapMaterial"},
        {[] { return new GbufferMaterial(); }, "GbufferMaterial"},
        {[] { return new MeshDashedLineMaterial(); }, "MeshDashedLineMaterial"},
        // These keep the base name, so they come back as the base class.
        {[] { return new MeshOutlineMaterial(); }, "Material"},
        {[] { return new PBRMaterial(); }, "Material"},
    };
    return makers;
}

} // namespace

TEST(ShadingHeadless, EveryMaterialClonesIntoItsOwnClassWithoutGlNames)
{
    for (const MaterialMaker& maker : everyMaterial()) {
        std::unique_ptr<Material> material(maker.make());
        // Set after construction, so the copy has to carry the state of this instance and not the
        // constructor's arguments; the line materials, for example, were made red.
        material->setColor({0.1f, 0.2f, 0.3f});
        material->setOpacity(0.5f);
        std::unique_ptr<Material> copy(material->clone());
        // The name alone would not tell the rows apart, since several materials are called
        // "Material"; the dynamic type's name does.
        const std::string label = material->name + " / " + typeid(*material).name();
        ASSERT_NE(copy, nullptr) << label;
        // typeid of a dereferenced polymorphic pointer gives the real class, so a clone() merely
        // inherited from a base, returning that base, fails here.
        EXPECT_EQ(typeid(*copy), typeid(*material)) << label;
        EXPECT_EQ(copy->name, material->name) << label;
        EXPECT_EQ(copy->color, material->color) << label;
        EXPECT_EQ(copy->opacity, 0.5f) << label;
        ASSERT_NE(copy->program, nullptr) << label;
        EXPECT_NE(copy->program, material->program) << label;
        // The copy's program is still unbuilt but holds its sources, so it can be built later,
        // once there is a context.
        EXPECT_EQ(copy->program->id, ShaderProgram::kNotBuilt) << label;
        EXPECT_TRUE(copy->program->hasPendingSources()) << label;
    }
}

TEST(ShadingHeadless, ClonesKeepTheirOwnSettings)
{
    GCodeMaterial gcode;
    gcode.showOnlySlowMove = true;
    // The state is set before cloning and not repeated on the copy, which must already show its
    // effects: vertex colours off and the dim colour current.
    gcode.setHighlightState(-1);
    std::unique_ptr<Material> gcodeCopy(gcode.clone());
    // A cast to a reference throws on the wrong class, so the test fails here instead of reading
    // through a null pointer.
    const auto& typedGcode = dynamic_cast<const GCodeMaterial&>(*gcodeCopy);
    EXPECT_TRUE(typedGcode.showOnlySlowMove);
    EXPECT_FALSE(typedGcode.useVertexColor);
    EXPECT_EQ(typedGcode.currentColor, gcode.dimColor);

    MeshOutlineMaterial outline;
    outline.screenOffset = {0.01f, -0.02f};
    outline.outlineColor = {0, 1, 0};
    outline.outlineAlpha = 0.25f;
    std::unique_ptr<Material> outlineCopy(outline.clone());
    const auto& typedOutline = dynamic_cast<const MeshOutlineMaterial&>(*outlineCopy);
    EXPECT_EQ(typedOutline.screenOffset, outline.screenOffset);
    EXPECT_EQ(typedOutline.outlineColor, outline.outlineColor);
    EXPECT_EQ(typedOutline.outlineAlpha, 0.25f);
    EXPECT_EQ(outlineCopy->name, "Material");

    PBRMaterial pbr;
    pbr.roughness = 0.7f;
    pbr.metallic = 0.3f;
    pbr.ambientOcclusion = 0.9f;
    // All four lights differ, so a copy that dropped, repeated or swapped one would compare
    // unequal.
    pbr.lightPositions = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}};
    pbr.lightColors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    std::unique_ptr<Material> pbrCopy(pbr.clone());
    const auto& typedPbr = dynamic_cast<const PBRMaterial&>(*pbrCopy);
    EXPECT_EQ(typedPbr.roughness, 0.7f);
    EXPECT_EQ(typedPbr.metallic, 0.3f);
    EXPECT_EQ(typedPbr.ambientOcclusion, 0.9f);
    EXPECT_EQ(typedPbr.lightPositions, pbr.lightPositions);
    EXPECT_EQ(typedPbr.lightColors, pbr.lightColors);
}

TEST(ShadingHeadless, TextureRecordsReadBackInEveryChannelCount)
{
    // Two pixels of four channels. Read back with one channel they give the reds, 10 and 50; with
    // three, the alphas 40 and 255 drop out.
    const unsigned char rgba[8] = {10, 20, 30, 40, 50, 60, 70, 255};
    std::unique_ptr<TextureItem> item(TextureManager::get()->creatTexture(rgba, 2, 1, 4));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->hasAlpha);
    struct Case
    {
        int channels;
        std::vector<unsigned char> want;
    };
    for (const Case& c : {Case{1, {10, 50}}, Case{3, {10, 20, 30, 50, 60, 70}},
                          Case{4, {10, 20, 30, 40, 50, 60, 70, 255}}}) {
        // The caller owns the returned array, which needs the array form of unique_ptr.
        std::unique_ptr<unsigned char[]> back(item->download2Memery(c.channels));
        ASSERT_NE(back, nullptr);
        // The buffer carries no length, so the expected bytes set how many are read: 2, 6 or 8 for
        // two pixels.
        EXPECT_EQ(std::vector<unsigned char>(back.get(), back.get() + c.want.size()), c.want)
            << c.channels;
    }
    // Zero is never the name of a generated GL texture, so the bytes came back without one being
    // made.
    EXPECT_EQ(item->id, 0u);
    TextureManager::release();
}

TEST(ShadingHeadless, ASceneHoldingEveryMaterialIsSavedAndLoaded)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("materials.scene").toStdString();
    std::vector<std::string> stored;
    // Meshes never delete a dashed-line material (nodes share them), so the
    // test owns the one it hands out.
    std::vector<std::unique_ptr<Material>> sharedMaterials;
    {
        // This block ends the scene before sharedMaterials, declared outside it, frees the
        // dashed-line material that a mesh still points to.
        Scene scene;
        const std::string id = scene.addCoordinate({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, "materials");
        AxisNodeMesh* node = scene.getCoordinateById(id);
        ASSERT_NE(node, nullptr);
        int index = 0;
        for (const MaterialMaker& maker : everyMaterial()) {
            // The number in the name is the row's index in the table and in `stored`; it is the
            // only link between a loaded mesh and its expected name.
            Mesh* mesh = scenetest::box("mesh" + std::to_string(index++));
            // The box's first material is freed while the field still points to it.
            delete mesh->material;
            mesh->material = maker.make();
            if (dynamic_cast<MeshDashedLineMaterial*>(mesh->material.get()))
                sharedMaterials.emplace_back(mesh->material);
            stored.push_back(maker.reloadedName);
            node->add(mesh);
        }
        // gtest allows one stdout capture at a time, so this one is closed before loading opens
        // the next. The check inside is an EXPECT, which does not return early and leave it open.
        testing::internal::CaptureStdout();
        std::string error;
        EXPECT_TRUE(scene.save(file, &error)) << error;
        testing::internal::GetCapturedStdout();
    }

    Scene loaded;
    std::vector<Mesh*> before;
    // The systems a new scene starts with are noted before loading and deleted after it. This
    // relies on load() having replaced the list, which is walked again below.
    for (AxisNodeMesh* system : loaded.getCoordinates())
        before.push_back(system);
    testing::internal::CaptureStdout();
    std::string error;
    // The result is kept and asserted only after the capture is closed, because a failing ASSERT
    // returns at once.
    const bool read = loaded.load(file, &error);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read) << error;
    for (Mesh* system : before)
        delete system;
    std::map<std::string, std::string> names;
    for (AxisNodeMesh* system : loaded.getCoordinates())
        for (Mesh* child : system->children)
            if (child && child->material)
                names[child->name] = child->material->name;
    // Checked first because operator[] below would add an empty entry for a missing mesh. Two
    // meshes of one name would also show here, as a smaller count.
    ASSERT_EQ(names.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(names["mesh" + std::to_string(i)], stored[i]) << i;
}
