/*
 * Holds the colours and flags of a draw and turns them into GL state and uniforms for the shader
 * program it owns. Construction or generate makes the program object, either from stored fixed
 * texts or from the base texts. For a draw, apply makes it current through useProgram, which also
 * restarts the texture unit counter, and then sets blending, camera and colour. bindGeometry
 * connects the mesh's buffers to the program's inputs and gives a constant to inputs the geometry
 * lacks. The model matrix is not set here and has to come from the draw.
 */
#include "render/core/Material.h"

#include "render/core/AttributeBinding.h"
#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"
#include "render/core/ShaderSnippets.h"
#include "render/core/TextureItem.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

const std::string kBaseVertex = R"(
in vec3 position;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 u_stock_world_to_local;
out vec3 stock_local_pos;
void main()
{
    vec4 world = model * vec4(position, 1.0);
    stock_local_pos = (u_stock_world_to_local * world).xyz;
    gl_Position = projection * view * world;
}
)";

const std::string kBaseFragment = R"(
in vec3 stock_local_pos;
uniform vec3 diffuse;
uniform float opacity;
out vec4 color;
)" + ShaderSnippets::kStockClip + R"(
void main()
{
    float m = stockOpacity(stock_local_pos);
    color = vec4(diffuse, opacity * m);
}
)";

// Feeds the program's input at `location` (when it has one) the constant
// (0, 0, 0, 1): the geometry does not offer that attribute.
void disableInput(QOpenGLFunctions_4_1_Core* gl, int location)
{
    // A negative location means the program has no active input of that name, so there is nothing
    // to feed.
    if (location < 0)
        return;
    const auto index = static_cast<GLuint>(location);
    // With its array disabled the input reads the constant set below instead of a buffer left from
    // an earlier geometry.
    gl->glDisableVertexAttribArray(index);
    // Qt files the constant-attribute setter under the base functions.
    RenderGl::currentContext()->functions()->glVertexAttrib4f(index, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Binds one attribute when the program has it; disables the input when the
// geometry does not offer it.
template <typename T, typename V>
void bindOrDisable(QOpenGLFunctions_4_1_Core* gl, ShaderProgram* program,
                   GeometryAttribute<T, V>& attribute, int components, bool present)
{
    if (present)
        AttributeBinding::bind(program, attribute, components);
    else
        disableInput(gl, program->attributeLocation(std::string(attribute.name())));
}

// The same for an attribute most geometries lack, whose record stays unmade
// where it is not offered.
template <typename T>
void bindOrDisable(QOpenGLFunctions_4_1_Core* gl, ShaderProgram* program,
                   SparseAttribute<T>& attribute, int components, bool present)
{
    // edit() makes the record, so it is reached only when the attribute is present; the name can
    // be read without it.
    if (present)
        bindOrDisable(gl, program, attribute.edit(), components, true);
    else
        disableInput(gl, program->attributeLocation(std::string(attribute.name())));
}

} // namespace

Material::Material()
{
    // A virtual call in a constructor does not reach a subclass, so the base version is named
    // outright.
    Material::generate();
}

Material::Material(std::string materialName, std::shared_ptr<const ShaderSources> texts,
                   ProgramObject object)
{
    name = std::move(materialName);
    setFixedProgram(std::move(texts), object);
}

std::shared_ptr<const ShaderSources> Material::versionedTexts(const std::string& vertex,
                                                              const std::string& fragment)
{
    return std::make_shared<const ShaderSources>(ShaderSources{
        ShaderSnippets::kVersion + vertex, ShaderSnippets::kVersion + fragment, std::string()});
}

void Material::setFixedProgram(std::shared_ptr<const ShaderSources> texts, ProgramObject object)
{
    // The texts have to be stored before generate runs, since generate chooses the program by
    // whether they are set.
    fixedTexts = std::move(texts);
    fixedObject = object;
    Material::generate();
}

Material::~Material()
{
    // Each material owns its ShaderProgram object, even when the build behind it is shared. The
    // pointer may be null after the NoProgram constructor, and deleting null does nothing.
    delete program;
}

// Pointers taken from program earlier are invalid after this call. The fixed texts are not
// touched, so on a material that has them a later Material::generate returns to those.
void Material::setProgram(const std::string& vertex, const std::string& fragment,
                          const std::string& geometry)
{
    delete program;
    program = new ShaderProgram(vertex, fragment, geometry);
}

void Material::generate()
{
    // Fixed texts take precedence; the base texts serve only a material that has none.
    if (fixedTexts) {
        delete program;
        program = new ShaderProgram(fixedTexts, fixedObject == ProgramObject::SharedPerContext
                                                    ? ShaderProgram::Builds::SharedPerContext
                                                    : ShaderProgram::Builds::Own);
        return;
    }
    setProgram(ShaderSnippets::kVersion + kBaseVertex, ShaderSnippets::kVersion + kBaseFragment);
}

// The enabled arrays and the element buffer are recorded in the vertex array bound at the time, so
// binding the wrong one first would alter another mesh. An input the geometry lacks reads (0, 0,
// 0, 1): a vec3 normal becomes (0, 0, 0) and a vec4 tangent (0, 0, 0, 1).
void Material::bindGeometry(Geometry* geometry)
{
    auto* gl = RenderGl::functions();
    if (!gl || !geometry || !program)
        return;
    // Position is passed as present without a check, as no mesh can be drawn without it.
    bindOrDisable(gl, program, geometry->position, 3, true);
    bindOrDisable(gl, program, geometry->normal, 3, geometry->normal.enabled);
    bindOrDisable(gl, program, geometry->uv, 2, geometry->uv.enabled);
    bindOrDisable(gl, program, geometry->ao, 1, geometry->ao.enabled());
    bindOrDisable(gl, program, geometry->face_id, 1, geometry->face_id.enabled);
    bindOrDisable(gl, program, geometry->tangent, 4, !geometry->tangent.empty());
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry->indexBuffer);
}

// Leaves the ao, face_id and tangent inputs and the element buffer as they were, unlike
// bindGeometry.
void Material::bindPositionNormalUv(Geometry* geometry)
{
    auto* gl = RenderGl::functions();
    if (!gl || !geometry || !program)
        return;
    bindOrDisable(gl, program, geometry->position, 3, true);
    bindOrDisable(gl, program, geometry->normal, 3, true);
    bindOrDisable(gl, program, geometry->uv, 2, true);
}

void Material::setHighlightState(int state)
{
    currentColor = state < 0 ? dimColor : color;
}

void Material::setOpacity(float value)
{
    opacity = std::clamp(value, 0.0f, 1.0f);
    transparent = opacity < 1.0f;
}

void Material::setTransparent(bool on)
{
    // Lasts until the next setOpacity, which works the flag out again from the opacity.
    transparent = on;
}

bool Material::useProgram(bool warn)
{
    if (!program) {
        if (warn) {
            std::printf("warning: program is empty. need generate?\n");
            std::fflush(stdout);
        }
        return false;
    }
    if (!program->use())
        return false;
    // Texture units are handed out from 0 for each apply, so this has to run before a texture is
    // bound. Without the reset the units would climb with every draw.
    program->nextTextureUnit = 0;
    return true;
}

bool Material::useProgramWithLineWidth(float width)
{
    if (!program) {
        // Called just for its warning, as it returns before using a program.
        useProgram();
        return false;
    }
    RenderGl::setLineWidth(width);
    return useProgram();
}

void Material::setCameraUniforms(Camera* camera)
{
    // Without a camera the program keeps the matrices it was last given.
    if (!camera)
        return;
    program->setUniformMat4("view", camera->viewMatrix());
    program->setUniformMat4("projection", camera->projectionMatrix());
}

void Material::setDiffuseUniform()
{
    program->setUniformVec3("diffuse", useColor ? currentColor : glm::vec3(1.0f));
}

void Material::setDiffuseTexture(TextureItem* texture)
{
    // The texture is bound at the counter's value and the sampler is given that same number before
    // the counter moves on. A failed bind uses up no unit.
    if (texture && texture->bind(program->nextTextureUnit)) {
        program->setUniformInt("use_tex", 1);
        program->setUniformInt("diffuse_map", program->nextTextureUnit);
        ++program->nextTextureUnit;
    } else {
        program->setUniformInt("use_tex", 0);
    }
}

void Material::setDashUniforms(bool dotted, float dashSize, float gapSize)
{
    program->setUniformInt("u_dotted", dotted ? 1 : 0);
    // When not dotted, the two lengths keep their old values in the program, so a shader has to
    // test u_dotted before it reads them.
    if (dotted) {
        program->setUniformF("u_dashSize", dashSize);
        program->setUniformF("u_gapSize", gapSize);
    }
}

void Material::apply(Camera* camera)
{
    if (!useProgram())
        return;
    auto* gl = RenderGl::functions();
    // Only blending is switched here; the depth test and depth writes stay as the caller left
    // them.
    if (transparent) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl->glDisable(GL_BLEND);
    }
    setCameraUniforms(camera);
    if (camera)
        program->setUniformVec3("view_pos", camera->eye);
    setDiffuseUniform();
    program->setUniformF("opacity", opacity);
}

void Material::setColor(const glm::vec3& value)
{
    // Does not change what is drawn yet: the uniform comes from currentColor, which takes this
    // value at the next setHighlightState(0) or through setCurrentColor.
    color = value;
}

void Material::setCurrentColor(const glm::vec3& value)
{
    // Lasts until the next setHighlightState, which overwrites it with one of the stored colours.
    currentColor = value;
}

void Material::copyBaseTo(Material& other) const
{
    other.color = color;
    other.dimColor = dimColor;
    other.hoverColor = hoverColor;
    other.selectColor = selectColor;
    // The colour now shown is copied as well, so a copy of a dimmed material starts out dimmed.
    other.currentColor = currentColor;
    other.transparent = transparent;
    other.useColor = useColor;
    other.opacity = opacity;
    other.cullFace = cullFace;
    other.wireframe = wireframe;
    other.name = name;
}

Material* Material::clone()
{
    return cloneBase<Material>();
}
