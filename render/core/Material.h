#pragma once
// How a mesh is drawn: a GLSL program with the colours, flags and uniforms of
// one draw call. The program's sources are fixed by `generate`; the program
// itself is built in the first context that applies the material.

#include <glm/vec3.hpp>

#include <memory>
#include <string>

class Camera;
class Geometry;
class ShaderProgram;
class TextureItem;
struct ShaderSources;

class Material
{
public:
    // The base defaults with the base program.
    Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Binds the geometry's attribute buffers to the program's inputs of the
    // same names and its element buffer, with the geometry's vertex array
    // bound; one indexed draw call follows.
    virtual void bindGeometry(Geometry* geometry);
    // Builds `program` from the class's shader texts.
    virtual void generate();
    virtual ~Material();
    // Negative: dim colour; otherwise the base colour. Subclasses add hover,
    // selection and line-style states.
    virtual void setHighlightState(int state);
    // Clamped to [0, 1]; transparent below 1.
    virtual void setOpacity(float value);
    virtual void setTransparent(bool on);
    // Makes the program current and sets the camera and colour uniforms.
    virtual void apply(Camera* camera);
    virtual void setColor(const glm::vec3& value);
    virtual void setCurrentColor(const glm::vec3& value);
    // A plain Material with the same base settings and the base program;
    // subclasses that keep their class override it. The caller owns it.
    virtual Material* clone();

    // Vertex and fragment texts, each after the common version line.
    static std::shared_ptr<const ShaderSources> versionedTexts(const std::string& vertex,
                                                               const std::string& fragment);

    glm::vec3 color{1.0f, 1.0f, 1.0f};
    glm::vec3 dimColor{0.35f, 0.35f, 0.35f};
    glm::vec3 hoverColor{0.608f, 0.788f, 0.988f};
    glm::vec3 selectColor{0.471f, 0.722f, 0.996f};
    glm::vec3 currentColor{1.0f, 1.0f, 1.0f};
    bool transparent = false;
    // While clear, "diffuse" is white.
    bool useColor = true;
    float opacity = 1.0f;
    // Cull faces / draw polygons as lines (read by the mesh draw).
    bool cullFace = false;
    bool wireframe = false;
    ShaderProgram* program = nullptr;
    std::string name = "Material";

protected:
    // The base defaults without a program: for subclasses, which generate
    // their own.
    struct NoProgram
    {
    };
    explicit Material(NoProgram) {}
    // Whether a material's program object is its own, or one per context
    // for every material of the same fixed texts (only for a class whose
    // every draw sets every uniform its texts read: the object keeps the
    // uniforms of whichever of them drew last).
    enum class ProgramObject { Own, SharedPerContext };
    // The base defaults, named `materialName`, with a program of fixed
    // texts: built from them here and again by every generate().
    Material(std::string materialName, std::shared_ptr<const ShaderSources> texts,
             ProgramObject object = ProgramObject::Own);
    // For a class that refines one with fixed texts: its own texts, and the
    // program built from them.
    void setFixedProgram(std::shared_ptr<const ShaderSources> texts,
                         ProgramObject object = ProgramObject::Own);
    ProgramObject fixedProgramObject() const { return fixedObject; }
    // The fixed texts the program is built from; none for the base program.
    std::shared_ptr<const ShaderSources> fixedProgramTexts() const { return fixedTexts; }
    // A new `M` with this material's base settings; the caller owns it.
    template <typename M> M* cloneBase() const
    {
        auto* copy = new M();
        copyBaseTo(*copy);
        return copy;
    }

    // Replaces `program` by one built from the given texts.
    void setProgram(const std::string& vertex, const std::string& fragment,
                    const std::string& geometry = std::string());
    // Copies the base fields (not the program) into another material.
    void copyBaseTo(Material& other) const;
    // Makes the program current and resets its texture counter; prints the
    // missing-program warning and returns false when there is none.
    bool useProgram(bool warn = true);
    // For materials whose line width is set even when the program fails to
    // build: warns and returns false without a program, otherwise sets the
    // width and then makes the program current.
    bool useProgramWithLineWidth(float width);
    // "view" and "projection" from the camera.
    void setCameraUniforms(Camera* camera);
    // "diffuse": the current colour, white while `useColor` is clear.
    void setDiffuseUniform();
    // Binds the texture to the next unit as "diffuse_map" and sets "use_tex"
    // to 1; sets "use_tex" to 0 when there is none or it cannot be bound.
    void setDiffuseTexture(TextureItem* texture);
    // "u_dotted", and the dash and gap lengths while dotted.
    void setDashUniforms(bool dotted, float dashSize, float gapSize);
    // "position", "normal" and "uv" from their buffers (made when missing)
    // whether or not the geometry marks them, as the line materials do.
    void bindPositionNormalUv(Geometry* geometry);

private:
    std::shared_ptr<const ShaderSources> fixedTexts; // none: the base program
    ProgramObject fixedObject = ProgramObject::Own;
};
