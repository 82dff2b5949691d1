/*
 * Draws meshes with a grey taken from a matcap texture and multiplied by a tint, or in the flat
 * tint when no texture can be used. apply first runs applyCommon, which makes the program current
 * and sets blending, depth, camera and colour, then bindMatcap, which takes the next texture unit.
 * It then resets the face highlight and clip uniforms, because the program object is shared and
 * would otherwise keep another material's values. The mesh's draw may set those afterwards.
 */
#include "render/core/MatcapMaterial.h"

#include "render/core/GlFunctions.h"
#include "render/core/RenderDataPath.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>

namespace {

const std::string kMatcapVertex = R"(
in vec3 position;
in vec3 normal;
in vec2 uv;
in float face_id;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 u_stock_world_to_local;
out float v_face_id;
out vec3 stock_local_pos;
out vec3 fg_normal;
out vec3 fg_pos;
void main()
{
    v_face_id = face_id;
    vec4 world = model * vec4(position, 1.0);
    stock_local_pos = (u_stock_world_to_local * world).xyz;
    fg_normal = mat3(view * model) * normal;
    fg_pos = (view * world).xyz;
    gl_Position = projection * view * world;
}
)";

// The highlight colour replaces the tint before the matcap grey is applied, so a highlighted face
// keeps its shading. The single selected and hovered ids count only above 0, which lets -1 switch
// them off. The loop stops at 512 whatever the count says, so it cannot read past the array.
const std::string kMatcapFragment = R"(
in float v_face_id;
in vec3 stock_local_pos;
in vec3 fg_normal;
in vec3 fg_pos;
uniform vec3 diffuse;
uniform float opacity;
uniform int use_tex;
uniform sampler2D diffuse_map;
uniform int u_selected_face_id;
uniform int u_hover_face_id;
uniform int u_selected_face_count;
uniform vec3 u_highlight_color;
out vec4 FragColor;
)" + ShaderSnippets::kStockClip + ShaderSnippets::kMatcapGrey +
                                    R"(
uniform int u_selected_face_ids[)" + std::to_string(512) +
                                    R"(];
void main()
{
    vec3 colour = diffuse;
    int fid = int(v_face_id);
    bool selected = false;
    for (int i = 0; i < u_selected_face_count && i < 512; ++i) {
        if (u_selected_face_ids[i] == fid) {
            selected = true;
            break;
        }
    }
    if ((u_selected_face_id > 0 && fid == u_selected_face_id) ||
        (u_hover_face_id > 0 && fid == u_hover_face_id) || selected)
        colour = u_highlight_color;
    float s = stockOpacity(stock_local_pos);
    if (use_tex == 0)
        FragColor = vec4(colour, s);
    else
        FragColor = vec4(matcapGrey() * colour, opacity * s);
}
)";

std::shared_ptr<const ShaderSources> matcapTexts()
{
    static const auto texts = Material::versionedTexts(kMatcapVertex, kMatcapFragment);
    return texts;
}

} // namespace

// One copy of the texts, and one program object a context, for every matcap
// material: the workspace alone made dozens (its gizmo markers), each build
// keeping a share of a megabyte in the driver. Every draw sets every
// uniform the texts read (`apply` and the mesh's draw).
MatcapMaterial::MatcapMaterial()
    : Material("MatcapMaterial", matcapTexts(), ProgramObject::SharedPerContext)
{
    // In this class a set useColor means flat colour without the matcap, so it is cleared here.
    // The tint still arrives, since applyCommon sends currentColor without looking at the flag.
    useColor = false;
    matcapTexture =
        TextureManager::get()->loadTexture(renderDataPath("predefines/JG_Red.png"), true);
}

// Picks the colour that the next apply sends: -1 dims, 1 and 3 hover, 2 selects, and 0 or 4 gives
// the base colour.
void MatcapMaterial::setHighlightState(int state)
{
    if (state < 0)
        currentColor = dimColor;
    else if (state == 1 || state == 3)
        currentColor = hoverColor;
    else if (state == 2)
        currentColor = selectColor;
    else
        currentColor = color;
}

void MatcapMaterial::setOpacity(float value)
{
    opacity = std::clamp(value, 0.0f, 1.0f);
    transparent = opacity < 1.0f;
}

bool MatcapMaterial::applyCommon(Camera* camera)
{
    if (!useProgram())
        return false;
    auto* gl = RenderGl::functions();
    // A transparent surface writes no depth, so that things behind it drawn later still show
    // through. GL state outlives the draw, so the opaque branch has to turn depth writes on again.
    if (transparent) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glDepthMask(GL_FALSE);
    } else {
        gl->glDisable(GL_BLEND);
        gl->glDepthMask(GL_TRUE);
    }
    gl->glEnable(GL_DEPTH_TEST);
    setCameraUniforms(camera);
    program->setUniformVec3("diffuse", currentColor);
    program->setUniformF("opacity", opacity);
    return true;
}

// Requires useProgram to have run, which resets the unit counter. The first texture goes to unit 0
// and leaves the counter at 1 for the next one; without a texture the counter stays put.
bool MatcapMaterial::bindMatcap()
{
    if (useColor || !matcapTexture || !matcapTexture->bind(program->nextTextureUnit)) {
        program->setUniformInt("use_tex", 0);
        return false;
    }
    program->setUniformInt("use_tex", 1);
    program->setUniformInt("diffuse_map", program->nextTextureUnit);
    ++program->nextTextureUnit;
    return true;
}

void MatcapMaterial::apply(Camera* camera)
{
    if (!applyCommon(camera))
        return;
    bindMatcap();
    // The shader ignores ids that are not above 0 and a count of 0 skips its loop, so no face is
    // highlighted.
    program->setUniformInt("u_selected_face_id", -1);
    program->setUniformInt("u_hover_face_id", -1);
    program->setUniformInt("u_selected_face_count", 0);
    program->setUniformVec3("u_highlight_color", glm::vec3(0.0f));
    // Unclipped unless the mesh's draw says otherwise (a stock clip pass):
    // a draw that sets no clip must not take another material's.
    program->setUniformInt("u_stock_clip_mode", 0);
}

Material* MatcapMaterial::clone()
{
    // The Bare constructor neither loads the texture nor makes a program, so the copy shares this
    // material's texture and gets its program from setFixedProgram below.
    auto* copy = new MatcapMaterial(Bare{});
    copyBaseTo(*copy);
    copy->matcapTexture = matcapTexture;
    copy->setFixedProgram(fixedProgramTexts(), fixedProgramObject());
    return copy;
}
