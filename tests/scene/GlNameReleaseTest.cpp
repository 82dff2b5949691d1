// GL names of destroyed meshes, materials and textures: never deleted by a
// destructor, but at the next frame of the context that made them (or its
// next upload of a geometry), and never in another context.
#include "tests/scene/GlTestContext.h"
#include "tests/scene/SceneDrawFixtures.h"

#include "render/core/Geometry.h"
#include "render/core/GlNameRelease.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/MeshDashedLineMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/ShaderProgram.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "scene/Line3DGeometry.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <memory>

namespace {

// The names a drawn textured square and a drawn line hold.
struct DrawnNames
{
    GLuint positionBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint vertexArray = 0;
    GLuint program = 0;
    GLuint texture = 0;
    GLuint dashBuffer = 0;
    GLuint lineVertexArray = 0;
    GLuint lineInstances = 0;
};

class GlNameReleaseAtFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
    }

    // Draws a textured square and two line meshes (dashed and instanced),
    // records their names and destroys everything with no context current.
    DrawnNames drawAndDestroyElsewhere()
    {
        const unsigned char white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
        auto* material = new MeshBasicMaterial({1, 1, 1}, "");
        material->texture = TextureManager::get()->creatTexture(white, 2, 2, 4);
        std::unique_ptr<Mesh> square(flatSquare(0, 0, 0.5f, 0));
        delete square->material;
        square->material = material;
        material->dotted = true;
        square->draw(&gl.camera, false, 0);

        auto* dashed = new MeshDashedLineMaterial();
        std::unique_ptr<Mesh> dashedLine(
            new Mesh(new Line3DGeometry({{-0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}}), dashed, 0));
        dashedLine->draw(&gl.camera, false, 0);
        auto* thick = new MeshInstanceLineMaterial({1, 1, 1}, "");
        std::unique_ptr<Mesh> thickLine(
            new Mesh(new Line3DGeometry({{-0.5f, -0.2f, 0}, {0.5f, -0.2f, 0}}), thick, 0));
        thickLine->draw(&gl.camera, false, 0);

        DrawnNames names;
        names.positionBuffer = square->geometry->position.buffer;
        names.indexBuffer = square->geometry->indexBuffer;
        names.vertexArray = square->geometry->vao;
        names.program = material->program->id;
        names.texture = material->texture->id;
        names.dashBuffer = dashed->distanceBuffer;
        names.lineVertexArray = thick->lineVao;
        names.lineInstances = thick->instanceBuffer;
        gl.gl->glUseProgram(0);
        gl.gl->glBindVertexArray(0);
        EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        gl.context.doneCurrent();
        square.reset();
        dashedLine.reset();
        thickLine.reset();
        // The dashed material is shared between nodes and not the mesh's.
        // The texture went with the square's material, its only holder.
        delete dashed;
        return names;
    }

    // Whether each name still names its object in the current context.
    std::vector<bool> alive(const DrawnNames& n)
    {
        auto* f = gl.gl;
        return {f->glIsBuffer(n.positionBuffer) == GL_TRUE,
                f->glIsBuffer(n.indexBuffer) == GL_TRUE,
                f->glIsVertexArray(n.vertexArray) == GL_TRUE,
                f->glIsProgram(n.program) == GL_TRUE,
                f->glIsTexture(n.texture) == GL_TRUE,
                f->glIsBuffer(n.dashBuffer) == GL_TRUE,
                f->glIsVertexArray(n.lineVertexArray) == GL_TRUE,
                f->glIsBuffer(n.lineInstances) == GL_TRUE};
    }

    GlTestContext gl;
};

} // namespace

TEST_F(GlNameReleaseAtFrames, DestroyedObjectsGoAtTheirContextsNextFrameOnly)
{
    const DrawnNames names = drawAndDestroyElsewhere();
    for (GLuint name :
         {names.positionBuffer, names.indexBuffer, names.vertexArray, names.program, names.texture,
          names.dashBuffer, names.lineVertexArray, names.lineInstances})
        ASSERT_NE(name, 0u);
    EXPECT_GT(GlNameRelease::pending(&gl.context), 0u);

    // A frame of an unrelated context deletes nothing of ours.
    {
        GlTestContext other;
        ASSERT_TRUE(other.valid());
        ASSERT_TRUE(other.makeCurrent());
        Scene otherScene;
        otherScene.draw(&other.camera);
        EXPECT_GT(GlNameRelease::pending(&gl.context), 0u);
    }

    ASSERT_TRUE(gl.makeCurrent());
    const std::vector<bool> allAlive(8, true);
    EXPECT_EQ(alive(names), allAlive);
    Scene scene;
    scene.draw(&gl.camera);
    EXPECT_EQ(GlNameRelease::pending(&gl.context), 0u);
    const std::vector<bool> noneAlive(8, false);
    EXPECT_EQ(alive(names), noneAlive);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlNameReleaseAtFrames, NamesOfAContextThatGoesPassToItsShareGroup)
{
    auto second = std::make_unique<GlTestContext>(&gl);
    ASSERT_TRUE(second->valid());
    ASSERT_TRUE(second->makeCurrent());
    GLuint buffer = 0, vertexArray = 0;
    second->gl->glGenBuffers(1, &buffer);
    second->gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    second->gl->glGenVertexArrays(1, &vertexArray);
    // Known as the program's name makers make it known (RenderGl).
    GlNameRelease::watch(&second->context);
    second->context.doneCurrent();
    GlNameRelease::later(&second->context, GlNameRelease::Kind::Buffer, buffer);
    GlNameRelease::later(&second->context, GlNameRelease::Kind::VertexArray, vertexArray);
    QOpenGLContext* gone = &second->context;
    second.reset();
    EXPECT_EQ(GlNameRelease::pending(gone), 0u);
    // The buffer belongs to the share group and waits for the first context;
    // the vertex array went with its context.
    EXPECT_EQ(GlNameRelease::pending(&gl.context), 1u);
    ASSERT_TRUE(gl.makeCurrent());
    EXPECT_TRUE(gl.gl->glIsBuffer(buffer));
    EXPECT_EQ(GlNameRelease::drainCurrent(), 1u);
    EXPECT_FALSE(gl.gl->glIsBuffer(buffer));
}

TEST_F(GlNameReleaseAtFrames, AProgramThatOutlivesItsContextLetsGoWithoutTouchingIt)
{
    // A mesh drawn in a view that has gone is destroyed later (a preview the
    // scene destroys at its end): its program's context is not touched.
    std::unique_ptr<Mesh> square;
    const QOpenGLContext* gone = nullptr;
    {
        GlTestContext other;
        ASSERT_TRUE(other.valid());
        ASSERT_TRUE(other.makeCurrent());
        square.reset(flatSquare(0, 0, 0.5f, 0, {1, 0, 0}));
        square->draw(&other.camera, false, 0);
        ASSERT_TRUE(square->material->program->isBuilt());
        gone = &other.context;
        other.context.doneCurrent();
    }
    square.reset();
    EXPECT_EQ(GlNameRelease::pending(gone), 0u);
    EXPECT_TRUE(gl.makeCurrent());
}

TEST_F(GlNameReleaseAtFrames, AMeshWhoseProgramFailedDrawsNothing)
{
    std::unique_ptr<Mesh> red(flatSquare(0, 0, 0.5f, 0, {1, 0, 0}));
    std::unique_ptr<Mesh> broken(flatSquare(0, 0, 0.5f, 0.1f, {0, 1, 0}));
    delete broken->material->program;
    testing::internal::CaptureStdout();
    broken->material->program = new ShaderProgram("#version 330 \nvoid main() { broken }\n",
                                                  "#version 330 \nvoid main() {}\n", "");
    testing::internal::GetCapturedStdout();
    // The red square leaves its program current; the broken one must not
    // draw with it.
    gl.clear();
    gl.gl->glDisable(GL_DEPTH_TEST);
    red->draw(&gl.camera, false, 0);
    gl.clear();
    gl.gl->glDisable(GL_DEPTH_TEST);
    broken->draw(&gl.camera, false, 0);
    const std::array<unsigned char, 4> black{0, 0, 0, 255};
    EXPECT_EQ(gl.pixelAt(0, 0), black);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A model read while a context that draws no scene frame is current (a
// window's compositing context between the view's frames): its buffers are
// made there, the view draws it, and it is destroyed with none current. Its
// names wait for the context that made them, which gives them back before it
// uploads the next geometry (the next project's model), not only at a frame
// it may never draw.
TEST_F(GlNameReleaseAtFrames, AContextThatDrawsNoFrameGivesBackBeforeItUploadsAgain)
{
    GlTestContext idle(&gl);
    ASSERT_TRUE(idle.valid());
    ASSERT_TRUE(idle.makeCurrent());
    std::unique_ptr<Mesh> square(flatSquare(0, 0, 0.5f, 0));
    const GLuint buffer = square->geometry->position.buffer;
    const GLuint index = square->geometry->indexBuffer;
    ASSERT_NE(buffer, 0u);
    ASSERT_NE(index, 0u);

    ASSERT_TRUE(gl.makeCurrent());
    square->draw(&gl.camera, false, 0);
    gl.context.doneCurrent();
    square.reset();
    EXPECT_GT(GlNameRelease::pending(&idle.context), 0u);

    ASSERT_TRUE(idle.makeCurrent());
    EXPECT_TRUE(idle.gl->glIsBuffer(buffer));
    std::unique_ptr<Mesh> next(flatSquare(0, 0, 0.25f, 0));
    EXPECT_EQ(GlNameRelease::pending(&idle.context), 0u);
    // A freed name may be the next model's again.
    const Geometry& made = *next->geometry;
    for (GLuint name : {buffer, index})
        if (name != made.position.buffer && name != made.indexBuffer) {
            EXPECT_FALSE(idle.gl->glIsBuffer(name)) << name;
        }
    EXPECT_EQ(idle.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    next.reset();
    GlNameRelease::drainCurrent();
}
