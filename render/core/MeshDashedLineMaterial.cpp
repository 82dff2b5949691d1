/*
 * Draws lines in one colour, broken into dashes by a distance given for each vertex. apply()
 * stores the camera, puts the program in use and sets the uniforms; bindGeometry() then hands that
 * stored camera to the dash helper, so apply() has to come first. The distance buffer is kept
 * together with the context it was made in, and the destructor passes both on for release.
 */
#include "render/core/MeshDashedLineMaterial.h"

#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ScreenDashes.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

const std::string kMeshDashedLineVertex = R"(
in vec3 position;
in vec3 normal;
in float distance;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
out float dist;
void main()
{
    dist = distance;
    gl_Position = projection * view * model * vec4(position, 1.0);
}
)";

const std::string kMeshDashedLineFragment = R"(
in float dist;
uniform vec3 diffuse;
uniform float u_dashSize;
uniform float u_gapSize;
uniform int backface;
uniform vec3 eyedir;
uniform vec2 u_resolution;
uniform int u_dotted;
out vec4 color;
void main()
{
    float period = u_dashSize + u_gapSize;
    if (fract(dist / period) > u_dashSize / period)
        discard;
    color = vec4(diffuse, 1.0);
}
)";

} // namespace

MeshDashedLineMaterial::MeshDashedLineMaterial()
    : Material("MeshDashedLineMaterial",
               versionedTexts(kMeshDashedLineVertex, kMeshDashedLineFragment))
{
}

MeshDashedLineMaterial::~MeshDashedLineMaterial()
{
    GlNameRelease::later(distanceContext, GlNameRelease::Kind::Buffer, distanceBuffer);
}

void MeshDashedLineMaterial::apply(Camera* camera)
{
    lastCamera = camera;
    if (!useProgram())
        return;
    RenderGl::setLineWidth(lineWidth);
    setCameraUniforms(camera);
    if (camera)
        program->setUniformVec3("eyedir", camera->target - camera->eye);
    // Without useColor the line is drawn white.
    program->setUniformVec3("diffuse", useColor ? currentColor : glm::vec3(1.0f));
    program->setUniformInt("u_dotted", dotted ? 1 : 0);
    if (dotted && camera)
        program->setUniformVec2("u_resolution",
                                glm::vec2(camera->viewportWidth, camera->viewportHeight));
    program->setUniformF("u_dashSize", dashSize);
    program->setUniformF("u_gapSize", gapSize);
}

void MeshDashedLineMaterial::bindGeometry(Geometry* geometry)
{
    auto* gl = RenderGl::functions();
    if (!gl || !geometry || !program)
        return;
    bindPositionNormalUv(geometry);
    ScreenDashes::bind(geometry, lastCamera, program, distances, distanceBuffer, distanceCapacity);
    // Noted after the helper has run, since the buffer may first come into being there. The
    // destructor needs this context to release the name.
    if (distanceBuffer)
        distanceContext = RenderGl::currentContext();
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry->indexBuffer);
}

Material* MeshDashedLineMaterial::clone()
{
    // The distances are copied but the buffer name is not: two materials holding one name would
    // both hand it over for release in their destructors.
    auto* copy = cloneBase<MeshDashedLineMaterial>();
    copy->lastCamera = lastCamera;
    copy->distances = distances;
    copy->lineWidth = lineWidth;
    copy->dotted = dotted;
    copy->dashSize = dashSize;
    copy->gapSize = gapSize;
    return copy;
}
