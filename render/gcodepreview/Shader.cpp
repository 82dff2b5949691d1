/*
 * Builds a GLSL program from two source texts, given directly or read from files, and sets its
 * uniforms. Both ways of loading end in compileAndLink, which gives up the former program,
 * compiles, links and notes the context that owns the new one. The setters look a name up in this
 * object's program but write to whichever program is in use, so use() has to come before them.
 * Where RenderGl::functions() gives null, loading fails and the setters do nothing. The program
 * name is handed to GlNameRelease, not deleted on the spot.
 */
#include "render/gcodepreview/Shader.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/type_ptr.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace Controller {

namespace {

// Only a failed open returns false, and the text is then left as it was. An empty file counts as
// read and gives an empty text. Binary mode keeps the line ends as they are in the file.
bool readWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

} // namespace

// The flag says whether the strings are sources or paths. The result of loading is dropped here,
// so a caller has to ask isLinked().
Shader::Shader(const std::string& first, const std::string& second, bool fromContent)
{
    if (fromContent)
        loadFromContent(first, second);
    else
        loadFromFile(first, second);
}

Shader::~Shader()
{
    releaseGL();
}

void Shader::releaseGL()
{
    // The hand-over needs both the name and its context, so it must come before they are reset.
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Program, program);
    program = 0;
    linked = false;
    madeIn = nullptr;
}

bool Shader::loadFromContent(const std::string& vertexSource, const std::string& fragmentSource)
{
    return compileAndLink(vertexSource, fragmentSource, true);
}

// Both files are read before anything is released, so an unreadable path leaves the previous
// program working.
bool Shader::loadFromFile(const std::string& vertexPath, const std::string& fragmentPath)
{
    std::string vertex, fragment;
    if (!readWhole(vertexPath, vertex)) {
        std::cerr << "Failed to open vertex shader file: " << vertexPath << std::endl;
        return false;
    }
    if (!readWhole(fragmentPath, fragment)) {
        std::cerr << "Failed to open fragment shader file: " << fragmentPath << std::endl;
        return false;
    }
    return compileAndLink(vertex, fragment, false);
}

bool Shader::compileAndLink(const std::string& vertexSource, const std::string& fragmentSource,
                            bool announce)
{
    // Checked before the release below, so a call without a context keeps the old program.
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    // From here on the old program is gone: if a stage fails to compile, the object is left with
    // program 0 and not linked.
    releaseGL();
    // Returns 0 for a failed stage, a value GL never gives to a real shader, and deletes the
    // failed object itself.
    const auto compile = [&](GLenum kind, const std::string& source, const char* type) -> GLuint {
        const GLuint object = gl->glCreateShader(kind);
        const char* text = source.c_str();
        gl->glShaderSource(object, 1, &text, nullptr);
        gl->glCompileShader(object);
        if (!checkCompileErrors(object, type)) {
            gl->glDeleteShader(object);
            return 0;
        }
        return object;
    };
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, "VERTEX");
    if (vertex == 0)
        return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, "FRAGMENT");
    if (fragment == 0) {
        // The vertex stage has already compiled and no program holds it yet, so it would leak
        // without this.
        gl->glDeleteShader(vertex);
        return false;
    }
    program = gl->glCreateProgram();
    // Recorded together with the name, because the name means something only in this context and
    // those sharing with it.
    madeIn = RenderGl::currentContext();
    gl->glAttachShader(program, vertex);
    gl->glAttachShader(program, fragment);
    gl->glLinkProgram(program);
    linked = checkCompileErrors(program, "PROGRAM");
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    // This holds after a failed link too.
    gl->glDeleteShader(vertex);
    gl->glDeleteShader(fragment);
    if (announce) {
        if (linked)
            std::printf("shader id is %d \n", static_cast<int>(program));
        else
            std::printf("shader compile error is %d \n", static_cast<int>(program));
        std::fflush(stdout);
    }
    return linked;
}

// Programs and shaders need different GL queries, and the text "PROGRAM" picks between them; other
// values only label the message. The status starts at 0, so a query that writes nothing counts as
// a failure. GL cuts a log longer than the buffer to 1023 characters and a terminator.
bool Shader::checkCompileErrors(unsigned object, const std::string& type)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    GLint success = 0;
    char log[1024] = {};
    if (type == "PROGRAM") {
        gl->glGetProgramiv(object, GL_LINK_STATUS, &success);
        if (success)
            return true;
        gl->glGetProgramInfoLog(object, sizeof(log), nullptr, log);
        std::cerr << "Shader program linking error: " << log << std::endl;
        return false;
    }
    gl->glGetShaderiv(object, GL_COMPILE_STATUS, &success);
    if (success)
        return true;
    gl->glGetShaderInfoLog(object, sizeof(log), nullptr, log);
    std::cerr << "Shader compilation error (" << type << "): " << log << std::endl;
    return false;
}

void Shader::use()
{
    if (auto* gl = RenderGl::functions())
        gl->glUseProgram(program);
}

// Gives -1 without functions, without a program, or for a uniform the linked program does not use.
// GL ignores writes to location -1, so setting such a uniform has no effect. The name is looked up
// again on each call.
int Shader::location(const std::string& name)
{
    auto* gl = RenderGl::functions();
    return gl && program != 0 ? gl->glGetUniformLocation(program, name.c_str()) : -1;
}

// GLSL bool uniforms can be set through the integer call, with 0 as false.
void Shader::setBool(const std::string& name, bool value)
{
    setInt(name, value ? 1 : 0);
}

void Shader::setInt(const std::string& name, int value)
{
    if (auto* gl = RenderGl::functions())
        gl->glUniform1i(location(name), value);
}

void Shader::setFloat(const std::string& name, float value)
{
    if (auto* gl = RenderGl::functions())
        gl->glUniform1f(location(name), value);
}

void Shader::setVec2(const std::string& name, const glm::vec2& value)
{
    if (auto* gl = RenderGl::functions())
        gl->glUniform2fv(location(name), 1, glm::value_ptr(value));
}

void Shader::setVec3(const std::string& name, const glm::vec3& value)
{
    if (auto* gl = RenderGl::functions())
        gl->glUniform3fv(location(name), 1, glm::value_ptr(value));
}

// Unlike the other setters this one prints a note when the name is not found.
void Shader::setMat4(const std::string& name, const glm::mat4& value)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    const int at = location(name);
    if (at == -1) {
        std::printf("%s not exit in shader\n", name.c_str());
        std::fflush(stdout);
    }
    // glm stores matrices by column, as GL expects, so no transpose is asked for.
    gl->glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace Controller
