// A scene file keeps what each material is: one mesh of every material kind
// the file names, and a textured one, saved and loaded again come back in
// their own classes with their colours (the shown colour is the system's
// highlight, set again on loading), and the texture with its pixels in the
// same row order.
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
#include "render/core/MeshPhongMaterial.h"
#include "render/core/OutlineMaterial.h"
#include "render/core/PickMaterial.h"
#include "render/core/PointWithColorMaterial.h"
#include "render/core/StepBoundaryMaterial.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace {

// Runs one save and load round trip over a table that pairs a factory with the class it makes. The
// table index ties the two halves together: it gives each mesh its name and colour before saving,
// and after loading it finds the mesh again with the class and colour to expect. The saving scene
// ends before the other loads, so the meshes compared were made by the load. A textured mesh
// travels beside the table rows and is checked byte by byte.
struct Kind
{
    std::function<Material*()> make;
    // A type_index is copyable and comparable, which a type_info is not. It holds the exact class,
    // so a base class coming back in place of a derived one counts as a difference.
    std::type_index type;
};

// Built on the first call and kept, so index i means the same kind in the saving and the checking
// loop. A further row is tested without other changes, as names and colours come from the index.
const std::vector<Kind>& everyKind()
{
    static const std::vector<Kind> kinds = {
        {[] { return new Material(); }, typeid(Material)},
        {[] {
             return new MeshLineMaterial({1, 0, 0}, 2.0f);
         },
         typeid(MeshLineMaterial)},
        {[] {
             return new MeshBasicLineMaterial({1, 0, 0}, "", false);
         },
         typeid(MeshBasicLineMaterial)},
        {[] {
             return new MeshBasicMaterial({1, 0, 0}, "");
         },
         typeid(MeshBasicMaterial)},
        {[] {
             return new MeshInstanceLineMaterial({1, 0, 0}, "");
         },
         typeid(MeshInstanceLineMaterial)},
        {[] { return new MeshPhongMaterial(); }, typeid(MeshPhongMaterial)},
        {[] { return new PointWithColorMaterial(); }, typeid(PointWithColorMaterial)},
        {[] { return new GCodeMaterial(); }, typeid(GCodeMaterial)},
        {[] { return new OutlineMaterial(); }, typeid(OutlineMaterial)},
        {[] { return new PickMaterial(); }, typeid(PickMaterial)},
        {[] { return new MaterialScreen(); }, typeid(MaterialScreen)},
        {[] { return new AxisGeoMaterial(); }, typeid(AxisGeoMaterial)},
        {[] { return new MatcapMaterial(); }, typeid(MatcapMaterial)},
        {[] { return new StepBoundaryMaterial(2.0f); }, typeid(StepBoundaryMaterial)},
        {[] { return new AOEnhancedMatcapMaterial(); }, typeid(AOEnhancedMatcapMaterial)},
        {[] { return new GbufferMaterial(); }, typeid(GbufferMaterial)},
        {[] { return new MeshDashedLineMaterial(); }, typeid(MeshDashedLineMaterial)},
    };
    return kinds;
}

// Colours that differ from mesh to mesh and from every default.
glm::vec3 colourOf(std::size_t i)
{
    // Index 0 gives (0.05, 0.5, 1.0) and index 16, the last row, gives (0.85, 0.5, 0.36). Red
    // reaches 1.0 at index 19, so a table longer than 20 rows would leave the 0 to 1 range.
    return {0.05f * static_cast<float>(i + 1), 0.5f, 1.0f - 0.04f * static_cast<float>(i)};
}

// 3 x 2 RGBA with no symmetry: a flipped or mirrored copy shows.
const std::vector<unsigned char> kPixels = {
    1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  128, // bottom row
    10, 11, 12, 255, 13, 14, 15, 0,   16, 17, 18, 255, // top row
};

// Sees just the meshes that hang below a coordinate system. Of two meshes with one name the later
// visited replaces the earlier, so the test gives each its own name.
std::map<std::string, Mesh*> byName(Scene& scene)
{
    std::map<std::string, Mesh*> found;
    for (AxisNodeMesh* system : scene.getCoordinates())
        system->traverse([&](Mesh* mesh) { found[mesh->name] = mesh; });
    return found;
}

} // namespace

TEST(SceneKindsReload, EveryMaterialKindAndATextureComeBackEqual)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("kinds.scene").toStdString();
    // Meshes never delete a dashed-line material: the test owns the one it
    // hands out; the loading scene owns the one it makes.
    std::unique_ptr<Material> dashed;
    {
        Scene scene;
        AxisNodeMesh* node =
            scene.getCoordinateById(scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "work"));
        ASSERT_NE(node, nullptr);
        for (std::size_t i = 0; i < everyKind().size(); ++i) {
            Mesh* mesh = scenetest::box("kind" + std::to_string(i));
            // box() has already made a plain Material for the node. It is freed here because the
            // next line overwrites the pointer to it.
            delete mesh->material;
            mesh->material = everyKind()[i].make();
            // The owner is declared outside the block, so the material outlives the scene whose
            // mesh still points at it.
            if (dynamic_cast<MeshDashedLineMaterial*>(mesh->material.get()))
                dashed.reset(mesh->material);
            // Set after construction, so it replaces the red that some factories pass in.
            mesh->material->color = colourOf(i);
            node->add(mesh);
        }
        Mesh* textured = scenetest::box("textured");
        delete textured->material;
        auto* basic = new MeshBasicMaterial({1, 1, 1}, "");
        basic->useColor = false;
        // 3 wide, 2 high and 4 bytes a pixel make 24 bytes, the size of kPixels.
        basic->texture = TextureManager::get()->creatTexture(kPixels.data(), 3, 2, 4);
        textured->material = basic;
        node->add(textured);
        testing::internal::CaptureStdout();
        std::string error;
        const bool saved = scene.save(file, &error);
        // The capture ends before the assertion. A failed ASSERT returns at once, and gtest allows
        // one stdout capture at a time, so an open one would break the next.
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(saved) << error;
    }

    Scene loaded;
    testing::internal::CaptureStdout();
    std::string error;
    const bool read = loaded.load(file, &error);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read) << error;
    // The printed text is checked besides the result, so a load that returns true but complains
    // about a material still fails.
    EXPECT_EQ(printed.find("not supported material"), std::string::npos) << printed;
    // Comes before the raw pointers are collected below, so this release cannot destroy a mesh
    // that the map already holds.
    loaded.releaseRetiredMeshes();

    std::map<std::string, Mesh*> meshes = byName(loaded);
    for (std::size_t i = 0; i < everyKind().size(); ++i) {
        const std::string name = "kind" + std::to_string(i);
        // operator[] makes a null entry for a name that did not come back, and the next assertion
        // reports it.
        Mesh* mesh = meshes[name];
        ASSERT_NE(mesh, nullptr) << name;
        ASSERT_NE(mesh->material, nullptr) << name;
        // typeid of the dereferenced pointer gives the dynamic class. On a null pointer it would
        // throw, hence the assertion before it.
        EXPECT_EQ(std::type_index(typeid(*mesh->material)), everyKind()[i].type)
            << name << " came back as " << typeid(*mesh->material).name();
        // Compared without a tolerance: the floats have to survive the file exactly.
        EXPECT_EQ(mesh->material->color, colourOf(i)) << name;
    }

    Mesh* textured = meshes["textured"];
    ASSERT_NE(textured, nullptr);
    auto* basic = dynamic_cast<MeshBasicMaterial*>(textured->material.get());
    ASSERT_NE(basic, nullptr);
    ASSERT_NE(basic->texture.get(), nullptr);
    EXPECT_FALSE(basic->useColor);
    EXPECT_EQ(basic->texture->width, 3);
    EXPECT_EQ(basic->texture->height, 2);
    // The buffer comes from new[] and belongs to the caller, so the array form of unique_ptr frees
    // it.
    std::unique_ptr<unsigned char[]> back(basic->texture->download2Memery(4));
    ASSERT_NE(back, nullptr);
    // Compares the order as well as the values: the bottom row starts with 1 and the top row with
    // 10. The alphas 128 and 0 show that transparency is kept too.
    EXPECT_EQ(std::vector<unsigned char>(back.get(), back.get() + kPixels.size()), kPixels);
}
