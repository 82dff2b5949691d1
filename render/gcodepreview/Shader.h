#pragma once
// One GLSL program of the preview, compiled and linked with a context
// current (the meshes do it in their first draw). Compile and link errors
// go to standard error with the info log. The program object is given back
// through the deferred-release list of the context that made it, by
// releaseGL() or the destructor, which never call OpenGL themselves.

#include <QOpenGLContext>
#include <QPointer>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace Controller {

class Shader
{
public:
    Shader() = default;
    Shader(const std::string& first, const std::string& second, bool fromContent);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    // False without a current context, or when a stage fails to compile
    // or the program fails to link.
    bool loadFromContent(const std::string& vertexSource, const std::string& fragmentSource);
    bool loadFromFile(const std::string& vertexPath, const std::string& fragmentPath);
    bool checkCompileErrors(unsigned object, const std::string& type);

    void use();
    void setBool(const std::string& name, bool value);
    void setInt(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    void setVec2(const std::string& name, const glm::vec2& value);
    void setVec3(const std::string& name, const glm::vec3& value);
    void setMat4(const std::string& name, const glm::mat4& value);

    // True once a program object linked.
    bool isLinked() const { return linked; }
    void releaseGL();

    // 0 for none; after a failed link it names the unlinked program.
    unsigned program = 0;

private:
    bool compileAndLink(const std::string& vertexSource, const std::string& fragmentSource,
                        bool announce);
    int location(const std::string& name);

    bool linked = false;
    // Null once that context is gone: its names went with it.
    QPointer<QOpenGLContext> madeIn;
};

} // namespace Controller
