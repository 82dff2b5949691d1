/*
 * Compiles and links GLSL texts into one program object, selects it for drawing and sets its
 * inputs by name. The load functions pass their texts to one build step, which builds at once or
 * leaves the program pending until use() runs with a context. `id` carries the outcome: the
 * setters and the attribute look-up do nothing with OpenGL unless it names an object. Building and
 * letting go each take one of two ways, depending on whether the object is shared.
 */
#include "render/core/ShaderProgram.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/type_ptr.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string.
std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The error code overload reports failure without throwing. A status that could not be determined
// has type `none` and counts as missing; a directory counts as existing.
bool fileExists(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return status.type() != std::filesystem::file_type::not_found &&
           status.type() != std::filesystem::file_type::none;
}

std::string trimmed(const std::string& line)
{
    const char* blanks = " \t\r\n\f\v";
    const auto first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const auto last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

} // namespace

ShaderProgram::ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                             const std::string& geometrySource)
{
    load(vertexSource, fragmentSource, geometrySource);
}

// `sharesBuilds` is set before load() runs, because both the drop and the build inside it choose
// their way by that flag.
ShaderProgram::ShaderProgram(std::shared_ptr<const ShaderSources> sources, Builds builds)
    : sharesBuilds(builds == Builds::SharedPerContext)
{
    load(std::move(sources));
}

ShaderProgram::~ShaderProgram()
{
    dropProgramObject();
}

// Must run while `texts` still points at the texts of the old build, since their address is part
// of the key of a shared object. `id` keeps its old value, so a caller that lives on has to set
// it.
void ShaderProgram::dropProgramObject()
{
    if (sharesBuilds)
        SharedProgramObjects::release(builtContext, texts.get(), sharedHold);
    else if (isBuilt())
        GlNameRelease::later(builtContext, GlNameRelease::Kind::Program, id);
    builtContext = nullptr;
}

// The old hold is released first because acquire() clears the hold without lowering the holder
// count. The build callback runs only when this context has no entry for the texts yet;
// `builtContext` is therefore set here too, for an object that another program built.
void ShaderProgram::takeSharedObject()
{
    SharedProgramObjects::release(builtContext, texts.get(), sharedHold);
    QOpenGLContext* context = RenderGl::currentContext();
    id = SharedProgramObjects::acquire(
        context, texts, [this] { return build(); }, sharedHold);
    builtContext = context;
}

bool ShaderProgram::load(const std::string& vertexSource, const std::string& fragmentSource,
                         const std::string& geometrySource)
{
    return load(std::make_shared<const ShaderSources>(
        ShaderSources{vertexSource, fragmentSource, geometrySource}));
}

bool ShaderProgram::load(std::shared_ptr<const ShaderSources> sources)
{
    dropProgramObject();
    // Null sources become three empty texts, so `texts` can be dereferenced without a check.
    // buildOrDefer() then refuses them.
    texts = sources ? std::move(sources) : std::make_shared<const ShaderSources>();
    return buildOrDefer();
}

bool ShaderProgram::loadFromFile(const std::string& vertexPath, const std::string& fragmentPath)
{
    if (!fileExists(vertexPath)) {
        std::printf("[VS SHADER]Failed to open shader file. [%s].\n", vertexPath.c_str());
        // The object of the previous texts goes even though the new files were not loaded. With
        // its own builds, the cleared `pending` also keeps use() from building the old texts.
        dropProgramObject();
        pending = false;
        id = 0;
        return false;
    }
    const std::string vertex = readWholeFile(vertexPath);
    if (!fileExists(fragmentPath)) {
        std::printf("[PS SHADER]Failed to open shader file. [%s].\n", fragmentPath.c_str());
        dropProgramObject();
        pending = false;
        id = 0;
        return false;
    }
    return load(vertex, readWholeFile(fragmentPath), std::string());
}

bool ShaderProgram::loadGlsl(const std::string& path)
{
    std::printf("loading %s\n", path.c_str());
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("Could not open file:" + path);
    // Lines before the first marker belong to no stage and are dropped, as is text that follows a
    // marker on its own line. A repeated marker appends to its earlier section.
    std::string sections[3];
    int current = -1;
    std::string line;
    while (std::getline(in, line)) {
        // Trimming lets indented markers match. Blank lines are left out, so line numbers in a
        // compile log count the kept lines of one stage, not those of the file.
        const std::string text = trimmed(line);
        if (text.empty())
            continue;
        if (text.rfind("vertex:", 0) == 0)
            current = 0;
        else if (text.rfind("fragment:", 0) == 0)
            current = 1;
        else if (text.rfind("geometry:", 0) == 0)
            current = 2;
        else if (current >= 0)
            sections[current] += text + "\n";
    }
    return load(sections[0], sections[1], sections[2]);
}

bool ShaderProgram::buildOrDefer()
{
    if (texts->vertex.empty() && texts->fragment.empty() && texts->geometry.empty()) {
        std::printf("invalid shader source");
        std::fflush(stdout);
        pending = false;
        id = 0;
        return false;
    }
    // Without a context the answer is true although nothing was compiled; a faulty source shows
    // only when use() builds it.
    if (!RenderGl::functions()) {
        pending = true;
        id = kNotBuilt;
        return true;
    }
    // Cleared before building, so a failed build leaves `id` 0 and is not taken up again as
    // pending.
    pending = false;
    if (sharesBuilds)
        takeSharedObject();
    else
        id = build();
    return id != 0;
}

// Returns the linked program's name, or 0 after a failed compile or link. Needs a current context,
// which buildOrDefer() and use() check before they get here.
uint32_t ShaderProgram::build()
{
    auto* gl = RenderGl::functions();
    struct Stage
    {
        const std::string* source;
        GLenum kind;
        const char* failure;
    };
    const Stage stages[] = {
        {&texts->vertex, GL_VERTEX_SHADER, "Vertex shader compilation failed:\n"},
        {&texts->fragment, GL_FRAGMENT_SHADER, "Fragment shader compilation failed:\n"},
        {&texts->geometry, GL_GEOMETRY_SHADER, "Geometry shader compilation failed:\n"},
    };
    // 0 marks a stage without source; the loops below skip it, so a program without a geometry
    // text attaches two shaders.
    GLuint shaders[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (stages[i].source->empty())
            continue;
        shaders[i] = gl->glCreateShader(stages[i].kind);
        const char* text = stages[i].source->c_str();
        gl->glShaderSource(shaders[i], 1, &text, nullptr);
        gl->glCompileShader(shaders[i]);
    }
    // Every stage is checked (and its log shown) before giving up, so one
    // run shows all the faults of a material.
    bool compiled = true;
    for (int i = 0; i < 3; ++i) {
        if (!shaders[i])
            continue;
        GLint ok = 0;
        gl->glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &ok);
        if (!ok) {
            compiled = false;
            char log[512] = {0};
            gl->glGetShaderInfoLog(shaders[i], sizeof(log), nullptr, log);
            std::cout << stages[i].failure << log << std::endl;
        }
    }
    GLuint program = gl->glCreateProgram();
    for (GLuint shader : shaders)
        if (shader)
            gl->glAttachShader(program, shader);
    GLint attached = 0;
    gl->glGetProgramiv(program, GL_ATTACHED_SHADERS, &attached);
    const GLint expected = shaders[2] ? 3 : 2;
    // A mismatch is only reported; the compile and link results decide whether the program is
    // kept.
    if (attached != expected) {
        std::printf("failed to attach");
        std::fflush(stdout);
    }
    // Stays false when a stage failed to compile, so the link is skipped and the program is
    // deleted below.
    bool linked = false;
    if (compiled) {
        gl->glLinkProgram(program);
        GLint ok = 0;
        gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
        linked = ok == GL_TRUE;
        if (!linked) {
            char log[512] = {0};
            gl->glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            std::cout << "Shader program link failed:\n" << log << std::endl;
        }
    }
    // Attached shaders are only marked for deletion and go with the program, so this is right
    // after a good link and after a failed one.
    for (GLuint shader : shaders)
        if (shader)
            gl->glDeleteShader(shader);
    if (!linked) {
        // Made and refused in this very context: given back at once.
        gl->glDeleteProgram(program);
        return 0;
    }
    // Remembered because the object's name has to be given back to the context that made it.
    builtContext = RenderGl::currentContext();
    return program;
}

bool ShaderProgram::use()
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    // A program drawn in context A and then in B finds `builtContext` still at A, lets go of A's
    // object and takes B's. Going back to A swaps again, and A's object is rebuilt if no other
    // program held it meanwhile. A failed shared build keeps its hold with `id` 0, so it is not
    // retried while that hold lasts.
    if (sharesBuilds) {
        // Another context, or this one's object gone with its context.
        if (pending || builtContext != RenderGl::currentContext() ||
            !SharedProgramObjects::holds(builtContext, texts.get(), sharedHold)) {
            pending = false;
            takeSharedObject();
        }
    } else if (pending) {
        pending = false;
        id = build();
    }
    if (!isBuilt())
        return false;
    gl->glUseProgram(id);
    return true;
}

// The value goes to whichever program is current, while the location comes from `id`, so use() has
// to come first. The result is true even when nothing was set.
bool ShaderProgram::setUniformF(const std::string& name, float value)
{
    if (auto* gl = RenderGl::functions(); gl && isBuilt())
        gl->glUniform1f(gl->glGetUniformLocation(id, name.c_str()), value);
    return true;
}

bool ShaderProgram::setUniformInt(const std::string& name, int value)
{
    if (auto* gl = RenderGl::functions(); gl && isBuilt())
        gl->glUniform1i(gl->glGetUniformLocation(id, name.c_str()), value);
    return true;
}

void ShaderProgram::setUniformVec2(const std::string& name, const glm::vec2& value)
{
    if (auto* gl = RenderGl::functions(); gl && isBuilt())
        gl->glUniform2fv(gl->glGetUniformLocation(id, name.c_str()), 1, glm::value_ptr(value));
}

void ShaderProgram::setUniformVec3(const std::string& name, const glm::vec3& value)
{
    if (auto* gl = RenderGl::functions(); gl && isBuilt())
        gl->glUniform3fv(gl->glGetUniformLocation(id, name.c_str()), 1, glm::value_ptr(value));
}

void ShaderProgram::setUniformVec4(const std::string& name, const glm::vec4& value)
{
    if (auto* gl = RenderGl::functions(); gl && isBuilt())
        gl->glUniform4fv(gl->glGetUniformLocation(id, name.c_str()), 1, glm::value_ptr(value));
}

// GL_FALSE means no transposing: glm stores matrices by column, the order OpenGL reads.
void ShaderProgram::setUniformMat4(const std::string& name, const glm::mat4& value)
{
    if (auto* gl = RenderGl::functions(); gl && isBuilt())
        gl->glUniformMatrix4fv(gl->glGetUniformLocation(id, name.c_str()), 1, GL_FALSE,
                               glm::value_ptr(value));
}

// -1 is also what OpenGL answers for an unknown name, so callers have one value to test.
int ShaderProgram::attributeLocation(const std::string& name) const
{
    auto* gl = RenderGl::functions();
    if (!gl || !isBuilt())
        return -1;
    return gl->glGetAttribLocation(id, name.c_str());
}
