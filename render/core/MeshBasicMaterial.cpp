/*
 * Draws flat geometry in one colour or a texture, with optional transparency and dashes, its alpha
 * scaled by the stock clip. The public constructor builds the shader program at once, while
 * clone() starts from the private constructor, copies the settings and then calls generate()
 * itself. apply() puts the program in use and sets blending, depth writes and uniforms for the
 * draw that follows. It does not restore that GL state, so the next material has to set its own.
 */
#include "render/core/MeshBasicMaterial.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"
#include "render/core/TextureItem.h"

#include <QOpenGLFunctions_4_1_Core>

namespace {

const std::string kMeshBasicVertex = R"(
in vec3 position;
in vec3 normal;
in vec2 uv;
in float distance;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 u_stock_world_to_local;
out vec3 stock_local_pos;
out vec3 fg_pos;
out vec3 fg_normal;
out vec2 fg_uv;
out float dist;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    stock_local_pos = (u_stock_world_to_local * world).xyz;
    fg_pos = (view * world).xyz;
    fg_normal = normal;
    fg_uv = uv;
    dist = distance;
    gl_Position = projection * view * world;
}
)";

// Dashes come from the interpolated distance: with a dash and a gap of 5 the period is 10, so
// distance 12 gives 0.2 and is drawn, while 17 gives 0.7, above 0.5, and is discarded.
const std::string kMeshBasicFragment = R"(
in vec3 stock_local_pos;
in vec3 fg_pos;
in vec3 fg_normal;
in vec2 fg_uv;
in float dist;
uniform vec3 diffuse;
uniform int use_tex;
uniform sampler2D diffuse_map;
uniform int u_dotted;
uniform float u_dashSize;
uniform float u_gapSize;
uniform float u_alpha;
uniform int u_role;
out vec4 color;
)" + ShaderSnippets::kStockClip +
                                       R"(
void main()
{
    vec4 k = vec4(diffuse, 1.0);
    if (use_tex > 0) {
        vec4 t = texture(diffuse_map, fg_uv);
        if (t.a < 0.0001)
            discard;
        k *= t;
    }
    if (u_dotted > 0) {
        float period = u_dashSize + u_gapSize;
        if (fract(dist / period) > u_dashSize / period)
            discard;
    }
    k.a *= u_alpha * stockOpacity(stock_local_pos);
    color = k;
}
)";

} // namespace

MeshBasicMaterial::MeshBasicMaterial(const glm::vec3& colour, const std::string& texturePath)
    : ScreenDashedMaterial("MeshBasicMaterial", colour, texturePath, 2.0f)
{
    MeshBasicMaterial::generate();
}

// For clones, which take every setting from their original.
MeshBasicMaterial::MeshBasicMaterial() : ScreenDashedMaterial("MeshBasicMaterial", {}, {}, 2.0f)
{
}

void MeshBasicMaterial::generate()
{
    setProgram(ShaderSnippets::kVersion + kMeshBasicVertex,
               ShaderSnippets::kVersion + kMeshBasicFragment);
}

void MeshBasicMaterial::apply(Camera* camera)
{
    lastCamera = camera;
    if (!useProgram())
        return;
    auto* gl = RenderGl::functions();
    RenderGl::setLineWidth(lineWidth);
    setCameraUniforms(camera);
    program->setUniformF("u_alpha", alpha);
    program->setUniformInt("u_role", role);
    // A see-through surface must not write depth, or it would hide what is drawn behind it later.
    // Both branches set both states, because an earlier draw may have left either one changed.
    if ((texture && texture->hasAlpha) || alpha < 0.999f) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glDepthMask(GL_FALSE);
    } else {
        gl->glDisable(GL_BLEND);
        gl->glDepthMask(GL_TRUE);
    }
    setDiffuseUniform();
    setDiffuseTexture(texture);
    setDashUniforms(dotted, dashSize, gapSize);
}

Material* MeshBasicMaterial::clone()
{
    // The private constructor does not call generate(), so the copy gets its program below, after
    // its settings.
    auto* copy = new MeshBasicMaterial();
    copyDashFieldsTo(*copy);
    copy->alpha = alpha;
    copy->role = role;
    copy->generate();
    return copy;
}
