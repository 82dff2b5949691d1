#pragma once
// One GLSL program. Built from source texts held in the program; when no
// OpenGL context is current at construction the sources are kept and the
// program is built in the first context that uses it, so materials can be
// made, copied and destroyed without a display. A build whose stages fail to
// compile or whose program fails to link is reported on standard output with
// its info log and leaves `id` 0: nothing is drawn with a broken program.
// Destruction never calls OpenGL; the program object is handed to the
// deferred-release list of the context that built it (GlNameRelease).

#include "render/core/SharedProgramObjects.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>

class QOpenGLContext;

// The source texts of one program. A material made by the thousand (the line
// material of drill holes) gives all its programs one shared copy.
struct ShaderSources
{
    std::string vertex;
    std::string fragment;
    std::string geometry;
};

class ShaderProgram
{
public:
    // The value of `id` before any build.
    static constexpr uint32_t kNotBuilt = 0xFFFFFFFFu;

    ShaderProgram() = default;
    ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                  const std::string& geometrySource);
    // How the program object is made: by this program alone, or once per
    // context for every program of the same shared texts that shares its
    // builds (SharedProgramObjects). Only for materials whose every draw
    // sets every uniform it reads: the object's uniforms are set by whichever
    // of them drew last.
    enum class Builds { Own, SharedPerContext };

    // Holds the given texts without copying them.
    explicit ShaderProgram(std::shared_ptr<const ShaderSources> sources,
                           Builds builds = Builds::Own);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // Builds (now, or on first use without a context); false when all three
    // sources are empty or, with a context current, when the build fails.
    bool load(const std::string& vertexSource, const std::string& fragmentSource,
              const std::string& geometrySource);
    bool load(std::shared_ptr<const ShaderSources> sources);
    // The texts the program is built from (never null).
    const ShaderSources& sourceTexts() const { return *texts; }
    // Reads a vertex and a fragment file; false when one is missing.
    bool loadFromFile(const std::string& vertexPath, const std::string& fragmentPath);
    // Reads one file whose stages follow the marker lines "vertex:",
    // "fragment:" and "geometry:". Throws std::runtime_error when the file
    // cannot be opened.
    bool loadGlsl(const std::string& path);

    // Builds a pending program in the current context and makes it current.
    // False without a context or without a usable program (a failed build is
    // not tried again). A program that shares its builds takes the current
    // context's object, building it when it is the first there.
    bool use();
    // True once `id` names a program object.
    bool isBuilt() const { return id != kNotBuilt && id != 0; }
    bool hasPendingSources() const { return pending; }

    // Uniform setters by name; the program must be current. A name the
    // program lacks has location -1, which OpenGL ignores.
    bool setUniformF(const std::string& name, float value);
    bool setUniformInt(const std::string& name, int value);
    void setUniformVec2(const std::string& name, const glm::vec2& value);
    void setUniformVec3(const std::string& name, const glm::vec3& value);
    void setUniformVec4(const std::string& name, const glm::vec4& value);
    void setUniformMat4(const std::string& name, const glm::mat4& value);
    // Location of an attribute input, -1 when absent or not built.
    int attributeLocation(const std::string& name) const;

    uint32_t id = kNotBuilt;
    // Texture unit taken by the next texture a material binds for one draw.
    int32_t nextTextureUnit = 0;

private:
    bool buildOrDefer();
    uint32_t build();
    // Lets go of the shared object held and takes the current context's.
    void takeSharedObject();
    // Gives the current program object back (deferred) before a rebuild.
    void dropProgramObject();

    std::shared_ptr<const ShaderSources> texts = std::make_shared<const ShaderSources>();
    bool pending = false;
    bool sharesBuilds = false;
    // The shared object held, with shared builds.
    SharedProgramObjects::Hold sharedHold;
    // The context the program object was made in, where it is deleted.
    QOpenGLContext* builtContext = nullptr;
};
