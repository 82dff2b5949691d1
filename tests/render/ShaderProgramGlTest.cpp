// Shader programs built in a real OpenGL 4.1 core context, and materials
// whose programs wait for the first context that applies them.
#include "render/core/AOEnhancedMatcapMaterial.h"
#include "render/core/AxisGeoMaterial.h"
#include "render/core/GCodeMaterial.h"
#include "render/core/GbufferMaterial.h"
#include "render/core/MatcapMaterial.h"
#include "render/core/Material.h"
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

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_1_Core>
#include <QSurfaceFormat>

#include <fstream>
#include <functional>
#include <memory>

namespace {

// The #version line must come first in the source. `position` is the sole vertex input, which is
// why the first test expects it at location 0.
const char* kVertex =
    "#version 330 \nin vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";
// `level` feeds the output because a linker may drop an unused uniform, and then setting it by
// name would test nothing.
const char* kFragment =
    "#version 330 \nout vec4 color;\nuniform float level;\nvoid main() { color = vec4(level); }\n";

// Gives each test a fresh 4.1 core context, current on an offscreen surface. Programs that are
// local to a test body are destroyed before TearDown releases the context.
class ShaderProgramGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSurfaceFormat format;
        format.setVersion(4, 1);
        format.setProfile(QSurfaceFormat::CoreProfile);
        // The format takes effect at creation, so it must be set before create().
        context.setFormat(format);
        ASSERT_TRUE(context.create());
        // The surface uses the format the context really received, which may differ from the one
        // requested, so that the two are compatible.
        surface.setFormat(context.format());
        surface.create();
        ASSERT_TRUE(context.makeCurrent(&surface));
    }
    void TearDown() override { context.doneCurrent(); }

    QOpenGLContext context;
    QOffscreenSurface surface;
};

} // namespace

TEST_F(ShaderProgramGl, BuildsAndSetsUniformsByName)
{
    // A default-constructed program holds kNotBuilt until a load is tried. A failed load leaves 0
    // instead, as the failure tests below check.
    ShaderProgram good;
    EXPECT_EQ(good.id, ShaderProgram::kNotBuilt);
    EXPECT_TRUE(good.load(kVertex, kFragment, ""));
    EXPECT_TRUE(good.isBuilt());
    // The program has to be in use first, because glUniform calls act on the current program.
    EXPECT_TRUE(good.use());
    EXPECT_TRUE(good.setUniformF("level", 0.5f));
    // A name the program lacks is ignored and still reported as set.
    EXPECT_TRUE(good.setUniformF("undeclared", 1.0f));
    EXPECT_TRUE(good.setUniformInt("undeclared", 1));
    EXPECT_EQ(good.attributeLocation("position"), 0);
    auto* gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
    // OpenGL silently ignores a uniform set at location -1, so the undeclared names must leave no
    // error behind.
    EXPECT_EQ(gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A broken stage or a failed link is shown with its log and leaves no
// program: the build reports failure and nothing is drawn with it.
class ShaderBuildFailures : public ShaderProgramGl
{
};

TEST_F(ShaderBuildFailures, BrokenStagesAndLinksAreRefusedWithTheirLog)
{
    struct Case
    {
        const char* label;
        std::string vertex;
        std::string fragment;
        const char* line;
    };
    // Each case fails one step later than the one before. In the last, both stages compile because
    // neverDefined is declared, and the link fails because it has no body.
    const Case cases[] = {
        {"vertex syntax", "#version 330 \nvoid main() { gl_Position = nonsense; }\n", kFragment,
         "Vertex shader compilation failed:\n"},
        {"fragment syntax", kVertex, "#version 330 \nout vec4 color;\nvoid main() { color = ; }\n",
         "Fragment shader compilation failed:\n"},
        {"undefined function", kVertex,
         "#version 330 \nout vec4 color;\nvec4 neverDefined();\n"
         "void main() { color = neverDefined(); }\n",
         "Shader program link failed:\n"},
    };
    auto* gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
    for (const Case& c : cases) {
        ShaderProgram program;
        // The logs go to standard output. Google Test allows one capture at a time, so each
        // capture is read back before the next begins.
        testing::internal::CaptureStdout();
        const bool loaded = program.load(c.vertex, c.fragment, "");
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded) << c.label;
        EXPECT_EQ(program.id, 0u) << c.label;
        EXPECT_NE(printed.find(c.line), std::string::npos) << c.label << printed;
        // The info log follows the stage line.
        EXPECT_GT(printed.size(), std::string(c.line).size() + 1) << c.label;
        EXPECT_FALSE(program.use()) << c.label;

        // The constructor with sources reports the same way.
        testing::internal::CaptureStdout();
        // A constructor cannot return failure, so an id of 0 has to carry it.
        ShaderProgram built(c.vertex, c.fragment, "");
        // The text is not needed, but this call ends the capture, and the next case could not
        // start its own without it.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(built.id, 0u) << c.label;
        // OpenGL keeps an error until it is read, so checking here ties a failure to its own case.
        EXPECT_EQ(gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.label;
    }
}

TEST_F(ShaderBuildFailures, EmptySourcesAndMissingFilesGiveNoProgram)
{
    ShaderProgram empty;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(empty.load("", "", ""));
    // The match is exact: the message has no line break, and no compile or link log follows it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "invalid shader source");
    EXPECT_EQ(empty.id, 0u);

    const std::string folder = testing::TempDir();
    const std::string missingVertex = folder + "/no-such-shader.vs";
    const std::string missingFragment = folder + "/no-such-shader.fs";
    const std::string vertexFile = folder + "/present.vs";
    {
        // The inner block closes the stream, so the source is on disk before it is loaded.
        std::ofstream out(vertexFile);
        out << kVertex;
    }
    ShaderProgram fromFiles;
    testing::internal::CaptureStdout();
    // Both files are missing, yet the output names just the vertex file: loading stops at the
    // first file it cannot open.
    EXPECT_FALSE(fromFiles.loadFromFile(missingVertex, missingFragment));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "[VS SHADER]Failed to open shader file. [" + missingVertex + "].\n");
    EXPECT_EQ(fromFiles.id, 0u);

    testing::internal::CaptureStdout();
    // With the vertex file present, loading gets as far as the fragment file. The same object is
    // tried again after its failure and still ends with id 0.
    EXPECT_FALSE(fromFiles.loadFromFile(vertexFile, missingFragment));
    printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "[PS SHADER]Failed to open shader file. [" + missingFragment + "].\n");
    EXPECT_EQ(fromFiles.id, 0u);
}

TEST_F(ShaderBuildFailures, AFragmentStageAloneIsNotedAsMissingAStage)
{
    testing::internal::CaptureStdout();
    ShaderProgram fragmentOnly;
    // The return value is left unchecked: this test covers the printed note, not whether such a
    // program counts as loaded.
    fragmentOnly.load("", kFragment, "");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("failed to attach"), std::string::npos);
}

TEST_F(ShaderProgramGl, SectionedFileDropsTextBeforeTheFirstMarker)
{
    const std::string path = testing::TempDir() + "/sections.glsl";
    {
        std::ofstream out(path);
        // The leading text is not valid GLSL, so the vertex stage would fail to compile if it were
        // kept. The file also covers words after a marker and spaces before one.
        out << "ignored text\nvertex: trailing words\n"
            << kVertex << "\n  fragment:\n"
            << kFragment;
    }
    ShaderProgram program;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(program.loadGlsl(path));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("failed"), std::string::npos) << printed;
    EXPECT_TRUE(program.use());
}

TEST_F(ShaderProgramGl, MaterialProgramsMadeHeadlessBuildOnFirstApply)
{
    // The materials must be constructed while no context is current. Their programs then hold on
    // to their sources, since there is nothing to compile them with.
    context.doneCurrent();
    PickMaterial pick; // made without a context
    Material base;
    EXPECT_TRUE(pick.program->hasPendingSources());
    ASSERT_TRUE(context.makeCurrent(&surface));
    testing::internal::CaptureStdout();
    // The first apply with a current context compiles and links the kept sources, so makeCurrent
    // has to come before it.
    pick.apply(nullptr);
    base.apply(nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("failed"), std::string::npos) << printed;
    EXPECT_TRUE(pick.program->isBuilt());
    EXPECT_TRUE(base.program->isBuilt());
    GLint linked = 0;
    auto* gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
    // Asks OpenGL itself about the link, as a check independent of the program's own isBuilt().
    gl->glGetProgramiv(pick.program->id, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
}

TEST_F(ShaderProgramGl, EveryMaterialProgramCompilesAndLinks)
{
    // These are factories, not finished materials, so that each constructor runs inside its own
    // output capture and a message can be traced to one material.
    const std::function<Material*()> makers[] = {
        [] { return new Material(); },
        [] {
            return new MeshLineMaterial({1, 1, 1}, 2.0f);
        },
        [] {
            return new MeshBasicLineMaterial({1, 1, 1}, "", false);
        },
        [] {
            return new MeshBasicMaterial({1, 1, 1}, "");
        },
        [] {
            return new MeshInstanceLineMaterial({1, 1, 1}, "");
        },
        [] { return new MeshPhongMaterial(); },
        [] { return new PointWithColorMaterial(); },
        [] { return new GCodeMaterial(); },
        [] { return new OutlineMaterial(); },
        [] { return new PickMaterial(); },
        [] { return new MaterialScreen(); },
        [] { return new AxisGeoMaterial(); },
        [] { return new MatcapMaterial(); },
        [] { return new StepBoundaryMaterial(1.0f); },
        [] { return new AOEnhancedMatcapMaterial(); },
        [] { return new GbufferMaterial(); },
        [] { return new MeshDashedLineMaterial(); },
        [] { return new MeshOutlineMaterial(); },
    };
    auto* gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
    for (const auto& make : makers) {
        testing::internal::CaptureStdout();
        // With a context current the constructor builds the program at once, which is why
        // isBuilt() is expected before any apply.
        std::unique_ptr<Material> material(make());
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.find("compilation failed"), std::string::npos)
            << material->name << printed;
        EXPECT_EQ(printed.find("failed to attach"), std::string::npos) << material->name;
        // This must stop the test, because the lines after it use the program's id.
        ASSERT_TRUE(material->program->isBuilt()) << material->name;
        GLint linked = 0;
        gl->glGetProgramiv(material->program->id, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << material->name;
        material->apply(nullptr);
        // This also reports errors raised during the build, since nothing has read the error state
        // since then.
        EXPECT_EQ(gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << material->name;
    }
}
