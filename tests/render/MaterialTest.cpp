// Material settings, highlight states, names and clones, the shader program
// and texture records: everything that needs no OpenGL context.
#include "render/core/Material.h"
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
#include "render/core/PickMaterial.h"
#include "render/core/PointWithColorMaterial.h"
#include "render/core/ShaderProgram.h"
#include "render/core/StepBoundaryMaterial.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>

// Each test builds its objects directly, calls a setter, clone or loader, and compares public
// fields or captured stdout, so plain values are pinned instead of rendered pixels. Materials and
// programs are local to a test, while the texture tests share the TextureManager singleton.
// Textures made without the cache belong to the caller, and cached ones stay with the manager
// until release() ends the last test. Each stdout capture has to be closed before the next one
// opens, because googletest allows one at a time.
TEST(Material, NamesTheSceneFileStores)
{
    struct Case
    {
        std::function<Material*()> make;
        const char* name;
    };
    // Factories instead of ready objects, so each material is built inside the loop and freed
    // before the next. Two rows store a name other than the class name: AxisGeoMaterial gives
    // "AxisMaterial" and MeshOutlineMaterial gives "Material".
    const Case cases[] = {
        {[] { return new Material(); }, "Material"},
        {[] {
             return new MeshLineMaterial({1, 1, 1}, 2.0f);
         },
         "MeshLineMaterial"},
        {[] {
             return new MeshBasicLineMaterial({1, 1, 1}, "", false);
         },
         "MeshBasicLineMaterial"},
        {[] {
             return new MeshBasicMaterial({1, 1, 1}, "");
         },
         "MeshBasicMaterial"},
        {[] {
             return new MeshInstanceLineMaterial({1, 1, 1}, "");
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
        {[] { return new StepBoundaryMaterial(1.0f); }, "StepBoundaryMaterial"},
        {[] { return new AOEnhancedMatcapMaterial(); }, "AOEnhancedMatcapMaterial"},
        {[] { return new GbufferMaterial(); }, "GbufferMaterial"},
        {[] { return new MeshDashedLineMaterial(); }, "MeshDashedLineMaterial"},
        {[] { return new MeshOutlineMaterial(); }, "Material"},
    };
    for (const Case& c : cases) {
        // The material is destroyed through a Material pointer, which relies on a virtual
        // destructor in the base class.
        std::unique_ptr<Material> material(c.make());
        EXPECT_EQ(material->name, c.name);
        // Without a context the program waits with its sources.
        ASSERT_NE(material->program, nullptr) << c.name;
        EXPECT_TRUE(material->program->hasPendingSources()) << c.name;
        // The id tells two states apart: kNotBuilt while the sources wait, and 0 after a failed
        // load, as the ShaderProgram tests check.
        EXPECT_EQ(material->program->id, ShaderProgram::kNotBuilt) << c.name;
    }
}

TEST(Material, OpacityClampsAndDrivesTransparency)
{
    struct Case
    {
        float given;
        float stored;
        bool transparent;
    };
    // The flag agrees with the clamped value: 1.5 is stored as 1.0 and counts as opaque, while
    // -1.0 is stored as 0.0 and counts as transparent. These values are exact in binary, so plain
    // equality works.
    for (const Case& c :
         {Case{1.5f, 1.0f, false}, Case{0.5f, 0.5f, true}, Case{-1.0f, 0.0f, true}}) {
        Material base;
        base.setOpacity(c.given);
        EXPECT_EQ(base.opacity, c.stored);
        EXPECT_EQ(base.transparent, c.transparent);
        // The same inputs go through a derived class, whose setter must keep the same rule for the
        // flag.
        StepBoundaryMaterial edges(1.0f);
        edges.setOpacity(c.given);
        EXPECT_EQ(edges.transparent, c.transparent);
    }
}

TEST(Material, HighlightStatesPerClass)
{
    // The base class dims at -1 and shows its plain colour at 3, where MatcapMaterial shows
    // hoverColor. Dimming first means that state 3 has to bring the colour back.
    Material base;
    base.setHighlightState(-1);
    EXPECT_EQ(base.currentColor, base.dimColor);
    base.setHighlightState(3);
    EXPECT_EQ(base.currentColor, base.color);

    MatcapMaterial matcap;
    // The pairs copy the colours before any state is applied, so a state that altered one of the
    // source colours would show up as a mismatch. State 4 has no colour of its own here and falls
    // back to color.
    const std::pair<int, glm::vec3> matcapStates[] = {
        {-2, matcap.dimColor},   {0, matcap.color},      {1, matcap.hoverColor},
        {2, matcap.selectColor}, {3, matcap.hoverColor}, {4, matcap.color}};
    for (const auto& [state, colour] : matcapStates) {
        matcap.setHighlightState(state);
        EXPECT_EQ(matcap.currentColor, colour) << state;
    }

    struct Dash
    {
        int state;
        bool dotted;
        float width;
        float dash;
    };
    MeshBasicMaterial flat({1, 0, 0}, "");
    MeshBasicLineMaterial thick({1, 0, 0}, "", true);
    // The order matters: state 5 follows state 4, so width 4, dash 15 and the dotted flag must all
    // be reset, not left over. Both materials live through the whole sequence.
    for (const Dash& d : {Dash{-1, false, 1.2f, 5}, Dash{0, false, 1.2f, 5}, Dash{1, false, 3, 5},
                          Dash{2, true, 1.2f, 5}, Dash{3, true, 3, 5}, Dash{4, true, 4, 15},
                          Dash{5, false, 1.2f, 5}}) {
        flat.setHighlightState(d.state);
        thick.setHighlightState(d.state);
        EXPECT_EQ(flat.dotted, d.dotted) << d.state;
        EXPECT_EQ(flat.lineWidth, d.width) << d.state;
        EXPECT_EQ(flat.dashSize, d.dash) << d.state;
        // The gap stays at 5 even in state 4, where the dash grows to 15.
        EXPECT_EQ(flat.gapSize, 5.0f);
        // For the thick line the width alone is compared; it follows the same table as the flat
        // material.
        EXPECT_EQ(thick.lineWidth, d.width) << d.state;
    }

    GCodeMaterial gcode;
    // Dimming has to switch the vertex colours off, or the per-vertex move colours would hide
    // dimColor. State 0 switches them on again.
    gcode.setHighlightState(-1);
    EXPECT_FALSE(gcode.useVertexColor);
    EXPECT_EQ(gcode.currentColor, gcode.dimColor);
    gcode.setHighlightState(0);
    EXPECT_TRUE(gcode.useVertexColor);
}

TEST(Material, ClonesKeepTheirClassAndFields)
{
    // Every class clones into itself, so a copied toolpath keeps its move
    // colours; the stored names stay.
    MeshOutlineMaterial outline;
    std::unique_ptr<Material> outlineCopy(outline.clone());
    // The stored name is "Material" for the base class as well, so it can't reveal a clone that
    // fell back to the base. typeid on the dereferenced pointer gives the dynamic type.
    EXPECT_EQ(typeid(*outlineCopy), typeid(MeshOutlineMaterial));
    EXPECT_EQ(outlineCopy->name, "Material");

    GCodeMaterial gcode;
    // Set after construction, so a clone that merely ran the default constructor would miss it.
    gcode.setCurrentColor({0, 0, 1});
    std::unique_ptr<Material> gcodeCopy(gcode.clone());
    EXPECT_EQ(typeid(*gcodeCopy), typeid(GCodeMaterial));
    EXPECT_EQ(gcodeCopy->currentColor, glm::vec3(0, 0, 1));

    // A clone shares the texture; an uncached one is freed with its last
    // holder.
    const unsigned char pixel[4] = {1, 2, 3, 255};
    // TextureUse counts as a holder: one for this variable, two once matcap has it, three with the
    // clone. Deleting the clone brings the count back to two.
    const TextureUse shared(TextureManager::get()->creatTexture(pixel, 1, 1, 4));
    MatcapMaterial matcap;
    matcap.matcapTexture = shared;
    std::unique_ptr<Material> matcapCopy(matcap.clone());
    auto* typed = dynamic_cast<MatcapMaterial*>(matcapCopy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->matcapTexture.get(), shared.get());
    EXPECT_EQ(shared->users(), 3);
    // The texture is shared but the program is not: each material has its own.
    EXPECT_NE(typed->program, matcap.program);
    EXPECT_FALSE(typed->useColor);
    matcapCopy.reset();
    EXPECT_EQ(shared->users(), 2);

    MeshBasicMaterial flat({0.2f, 0.3f, 0.4f}, "");
    // Neither alpha nor role is a constructor argument, so rebuilding the copy from the colour
    // alone would lose both.
    flat.alpha = 0.5f;
    flat.role = 2;
    std::unique_ptr<Material> flatCopy(flat.clone());
    auto* flatTyped = dynamic_cast<MeshBasicMaterial*>(flatCopy.get());
    ASSERT_NE(flatTyped, nullptr);
    EXPECT_EQ(flatTyped->alpha, 0.5f);
    EXPECT_EQ(flatTyped->role, 2);
    EXPECT_EQ(flatTyped->color, glm::vec3(0.2f, 0.3f, 0.4f));

    StepBoundaryMaterial edges(3.0f);
    std::unique_ptr<Material> edgesCopy(edges.clone());
    EXPECT_EQ(dynamic_cast<StepBoundaryMaterial*>(edgesCopy.get())->lineWidth, 3.0f);

    MeshInstanceLineMaterial lines({1, 0, 0}, "");
    // A made-up number, not a vertex array created by OpenGL. The clone must start at 0 instead of
    // taking over a handle that belongs to the source.
    lines.lineVao = 5;
    std::unique_ptr<Material> linesCopy(lines.clone());
    EXPECT_EQ(dynamic_cast<MeshInstanceLineMaterial*>(linesCopy.get())->lineVao, 0u);
    // Put back to 0 before lines is destroyed, so its destructor never meets the made-up handle.
    lines.lineVao = 0;
}

TEST(Material, ApplyWithoutProgramWarns)
{
    Material material;
    delete material.program;
    // Cleared after the delete, so apply() finds null and not a dangling pointer.
    material.program = nullptr;
    testing::internal::CaptureStdout();
    // The null argument is harmless as long as the program check comes before any use of it.
    material.apply(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "warning: program is empty. need generate?\n");
}

TEST(ShaderProgram, DefaultAndEmptySources)
{
    ShaderProgram empty;
    EXPECT_EQ(empty.id, 0xFFFFFFFFu);
    testing::internal::CaptureStdout();
    // Failure shows in two places: the return value is false and the id moves from the unbuilt
    // marker to 0. The message has no line break at its end, unlike the warning from apply().
    EXPECT_FALSE(empty.load("", "", ""));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "invalid shader source");
    EXPECT_EQ(empty.id, 0u);
}

TEST(ShaderProgram, FileLoadersReportMissingFiles)
{
    ShaderProgram program;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(program.loadFromFile("/nonexistent/a.vs", "/nonexistent/a.fs"));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("[VS SHADER]Failed to open shader file. [/nonexistent/a.vs]."),
              std::string::npos);
    // Both files are missing, yet the second is not reported: loading stops at the vertex shader.
    EXPECT_EQ(printed.find("PS SHADER"), std::string::npos);
    EXPECT_EQ(program.id, 0u);

    testing::internal::CaptureStdout();
    // loadGlsl reports a missing file by throwing, where loadFromFile returns false. ADD_FAILURE
    // catches a call that returns normally, which would otherwise pass unnoticed.
    try {
        program.loadGlsl("/nonexistent/x.glsl");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not open file:/nonexistent/x.glsl");
    }
    // Closes the capture and drops its text; leaving it open would break the next CaptureStdout.
    testing::internal::GetCapturedStdout();
}

TEST(Texture, MemoryTexturesAndReadBackWithoutContext)
{
    const unsigned char opaque[] = {10, 20, 30, 255, 40, 50, 60, 255};
    std::unique_ptr<TextureItem> item(TextureManager::get()->creatTexture(opaque, 2, 1, 4));
    ASSERT_NE(item, nullptr);
    // Four channels alone don't set hasAlpha: both alpha bytes are 255 here, while the later image
    // with one alpha of 0 sets it.
    EXPECT_FALSE(item->hasAlpha);
    // Reading back three channels drops the alpha bytes, so the second pixel starts at index 3
    // with 40 and ends at index 5 with 60. The caller owns the returned array.
    std::unique_ptr<unsigned char[]> rgb(item->download2Memery(3));
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb[3], 40);
    EXPECT_EQ(rgb[5], 60);

    const unsigned char seeThrough[] = {1, 2, 3, 255, 4, 5, 6, 0};
    std::unique_ptr<TextureItem> clear(TextureManager::get()->creatTexture(seeThrough, 2, 1, 4));
    EXPECT_TRUE(clear->hasAlpha);
    const unsigned char rgbPixels[] = {1, 2, 3, 4, 5, 6};
    std::unique_ptr<TextureItem> three(TextureManager::get()->creatTexture(rgbPixels, 2, 1, 3));
    EXPECT_FALSE(three->hasAlpha);
    std::unique_ptr<unsigned char[]> rgba(three->download2Memery(4));
    // Going from three to four channels fills in opaque alpha; index 7 is the alpha of the second
    // pixel.
    EXPECT_EQ(rgba[7], 255);

    testing::internal::CaptureStdout();
    // Two channels are refused with null, and the message gives the width and height, not the
    // channel count.
    EXPECT_EQ(TextureManager::get()->creatTexture(rgbPixels, 2, 1, 2), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "load memory image failed:[2 1]");
}

TEST(Texture, FileCacheOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tile.png");
    QImage image(2, 2, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    // One odd pixel serves two checks: its alpha of 128 makes the image count as transparent, and
    // its blue shows which way up the rows are stored.
    image.setPixelColor(0, 0, QColor(0, 0, 255, 128));
    ASSERT_TRUE(image.save(path));
    const std::string file = path.toStdString();

    testing::internal::CaptureStdout();
    // Cached records stay raw pointers because the manager frees them; the uncached one needs an
    // owner here. After release() the cached pointers must not be used.
    TextureItem* cached = TextureManager::get()->loadTexture(file, true);
    TextureItem* again = TextureManager::get()->loadTexture(file, true);
    std::unique_ptr<TextureItem> fresh(TextureManager::get()->loadTexture(file, false));
    TextureItem* missing = TextureManager::get()->loadTexture(file + ".missing", true);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached, again);
    EXPECT_NE(fresh.get(), cached);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(cached->width, 2);
    EXPECT_EQ(cached->channels, 4);
    EXPECT_TRUE(cached->hasAlpha);
    // Rows run from the bottom of the picture: the top-left pixel is last.
    EXPECT_EQ(cached->pixels[8], 0);
    // A row takes 2 x 4 = 8 bytes, so the top row starts at byte 8: red 0 there, and blue 255 two
    // bytes later.
    EXPECT_EQ(cached->pixels[10], 255);
    // The cache frees its records.
    TextureManager::release();
}
