// Drawing the terrain each frame: the selected patches with the terrain
// program, a back plane under the stock, and the cutter display kept in
// the scene. GL state the draw changes is put back afterwards, so the
// frame's later passes see what they saw before.
#include "simulation/heightfield/CDLOD.h"

#include "geometry/GeometryTool.h"
#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/PBRMaterial.h"
#include "render/core/ShaderProgram.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "simulation/heightfield/CdlodShaders.h"
#include "simulation/heightfield/PatchUniforms.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

// The GL state the terrain draw touches.
struct SavedState
{
    explicit SavedState(QOpenGLFunctions_4_1_Core* gl) : gl(gl)
    {
        cull = gl->glIsEnabled(GL_CULL_FACE);
        depth = gl->glIsEnabled(GL_DEPTH_TEST);
        gl->glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
        gl->glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        gl->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    }
    ~SavedState()
    {
        cull ? gl->glEnable(GL_CULL_FACE) : gl->glDisable(GL_CULL_FACE);
        depth ? gl->glEnable(GL_DEPTH_TEST) : gl->glDisable(GL_DEPTH_TEST);
        gl->glCullFace(static_cast<GLenum>(cullMode));
        gl->glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode[0]));
        for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1, GL_TEXTURE0}) {
            gl->glActiveTexture(unit);
            gl->glBindTexture(GL_TEXTURE_2D, 0);
            gl->glBindTexture(GL_TEXTURE_BUFFER, 0);
        }
        gl->glActiveTexture(static_cast<GLenum>(activeTexture));
        gl->glBindVertexArray(0);
        gl->glUseProgram(static_cast<GLuint>(program));
    }
    QOpenGLFunctions_4_1_Core* gl;
    GLboolean cull = GL_FALSE;
    GLboolean depth = GL_FALSE;
    GLint cullMode = GL_BACK;
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    GLint program = 0;
    GLint activeTexture = GL_TEXTURE0;
};

// Whether the scene still holds `mesh` below one of its coordinate
// systems: a cleared scene has destroyed the cutter display.
bool inCoordinateSystems(Scene& scene, const Mesh* mesh)
{
    for (AxisNodeMesh* node : scene.getCoordinates())
        for (const Mesh* child : node->children)
            if (child == mesh)
                return true;
    return false;
}

} // namespace

PatchUniforms patchUniforms(const Node& node)
{
    PatchUniforms u;
    const glm::vec3& n = node.direction;
    if (n.y != 0.0f)
        u.translation = glm::vec3(node.x, node.z, node.y);
    else if (n.z != 0.0f)
        u.translation = glm::vec3(node.x, node.y, node.z);
    u.scale = node.size;
    u.range = node.currentRange;
    const glm::vec3 dirs[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
        if (n == dirs[i]) {
            u.planeDir = i;
            break;
        }
    u.fineGrid = node.fullResolution;
    return u;
}

bool CDLOD::ensureBackPlane()
{
    auto* gl = RenderGl::functions();
    if (backPlaneArray != 0)
        return true;
    const float corners[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const uint32_t order[] = {0, 1, 2, 0, 2, 3};
    gl->glGenVertexArrays(1, &backPlaneArray);
    gl->glGenBuffers(1, &backPlaneVertices);
    gl->glGenBuffers(1, &backPlaneIndices);
    gl->glBindVertexArray(backPlaneArray);
    gl->glBindBuffer(GL_ARRAY_BUFFER, backPlaneVertices);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, backPlaneIndices);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STATIC_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void CDLOD::update(Camera* camera)
{
    if (!heightMap)
        return;
    if (visible && camera && ensureGl())
        drawTerrain(*camera);
    updateToolMesh();
}

void CDLOD::drawTerrain(Camera& camera)
{
    auto* gl = RenderGl::functions();
    SavedState saved(gl);
    ShaderProgram& p = *terrainProgram;
    if (!p.use())
        return; // a failed build was reported and is not tried again
    const glm::vec3 d = gridDiagonal;

    gl->glEnable(GL_CULL_FACE);
    gl->glCullFace(flipZAxis ? GL_FRONT : GL_BACK);
    selectedPatches = selectPatches(camera.eye);

    auto frameUniforms = [&] {
        p.setUniformF("modelHeight", d.z / 0.1f);
        p.setUniformMat4("view", camera.viewMatrix());
        p.setUniformMat4("projection", camera.projectionMatrix());
    };
    frameUniforms();
    p.setUniformInt("flipZAxis", flipZAxis ? 1 : 0);
    p.setUniformVec3("cameraPos", camera.eye);
    p.setUniformInt("option", 1);
    p.setUniformInt("is4Axis", is4Axis ? 1 : 0);
    p.setUniformF("displayScale", displayScale);
    p.setUniformF("changeThreshold", 0.01f);
    p.setUniformF("changeFeather", 0.005f);
    p.setUniformF("edgeThreshold", 0.002f);
    p.setUniformF("edgeFeather", 0.001f);
    p.setUniformF("edgeThickness", 1.0f);
    p.setUniformF("edgeIntensity", 0.5f);
    p.setUniformVec3("highlightColorUp", glm::vec3(1, 0, 0));
    p.setUniformVec3("highlightColorDown", glm::vec3(0, 0, 1));
    p.setUniformVec3("highlightUpVector", glm::vec3(0, 0, 1));
    p.setUniformF("highlightMinDot", 0.3f);
    p.setUniformF("highlightDotFeather", 0.2f);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, heightMap->heightTexture);
    p.setUniformInt("myTextureSampler", 0);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_2D, heightMap->colorTexture);
    p.setUniformInt("packedSampler", 1);
    gl->glActiveTexture(GL_TEXTURE2);
    gl->glBindTexture(GL_TEXTURE_2D, heightMap->baselineTexture);
    p.setUniformInt("baselineSampler", 2);
    if (is4Axis && centerTexture != 0) {
        gl->glBindTexture(GL_TEXTURE_BUFFER, centerTexture);
        gl->glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, centerBuffer);
        p.setUniformInt("centerSampler", 2);
    }

    if (wireframe)
        gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // The last selected patch is drawn first.
    for (auto it = selectedPatches.begin(); it != selectedPatches.end(); ++it) {
        const PatchUniforms u = patchUniforms(**it);
        p.setUniformVec3("displayOrigin", displayOrigin);
        p.setUniformVec3("translation", u.translation);
        p.setUniformF("scale", u.scale);
        p.setUniformF("range", u.range);
        p.setUniformInt("plane_dir", u.planeDir);
        p.setUniformVec3("gridDim", u.fineGrid ? glm::vec3(32, 32, 0) : glm::vec3(16, 16, 0));
        drawMesh(u.fineGrid ? fineMesh.get() : coarseMesh.get(), GL_TRIANGLES);
    }
    if (wireframe)
        gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    // The back plane under the whole map, always filled.
    if (ensureBackPlane()) {
        p.use();
        frameUniforms();
        gl->glEnable(GL_DEPTH_TEST);
        p.setUniformVec3("displayOrigin", displayOrigin);
        p.setUniformVec3("translation", glm::vec3(0.0f));
        p.setUniformF("scale", static_cast<float>(heightMap->getWidth()));
        p.setUniformF("range", 0.0f);
        p.setUniformInt("isBackPlane", 1);
        gl->glBindVertexArray(backPlaneArray);
        gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        gl->glBindVertexArray(0);
        p.setUniformInt("isBackPlane", 0);
    }
    ++terrainDraws;
}

void CDLOD::updateToolMesh()
{
    if (toolMesh && (!scene || !inCoordinateSystems(*scene, toolMesh))) {
        // The scene was cleared with the cutter display in it.
        toolMesh = nullptr;
        toolMeshPending = true;
    }
    if (toolMeshPending && scene) {
        toolMeshPending = false;
        const Utility::PositionIndices shape =
            Utility::GeometryTool::getCylinder(2.0f, 2.0f, 50.0f, 36, 1, true);
        auto* geometry = new Geometry();
        geometry->position.setData(shape.positions);
        geometry->normal.setData(shape.normals);
        geometry->uv.setData(shape.uvs);
        geometry->indices.setData(shape.indices);
        auto* mesh = new Mesh(std::string(), nullptr, MeshType::Model);
        mesh->name = "simulation_knifetool";
        mesh->setGeometry(geometry);
        mesh->material = new PBRMaterial();
        mesh->setPosLocal(glm::vec3(0.0f));
        if (scene->addToCoordinate(mesh)) {
            toolMesh = mesh;
        } else {
            delete mesh; // no coordinate system to hold it yet
            toolMeshPending = true;
        }
    }
    if (!toolMesh)
        return;
    const glm::vec3 d = gridDiagonal;
    if (stepCursor > 0 && stepCursor < previewPath.size() && showTool) {
        toolMesh->show(true);
        glm::vec3 p;
        if (toolFromPath) {
            const PathVertex& v = previewPath[stepCursor];
            p = glm::vec3(static_cast<float>(v.x), static_cast<float>(v.y) + d.y / 2.0f,
                          static_cast<float>(v.z) - d.z / 2.0f);
        } else {
            p = glm::vec3(static_cast<float>(lastx / 10), static_cast<float>(lasty / 10), lastz);
        }
        glm::vec3 world(p.x + displayOrigin.x + 1.0f, p.y + displayOrigin.y + 1.0f,
                        p.z + displayOrigin.z + 25.0f);
        if (flipZAxis)
            world.z = -world.z;
        toolMesh->setPosWorld(world);
    } else if (!showTool) {
        toolMesh->show(false);
    }
}
