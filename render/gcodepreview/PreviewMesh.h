#pragma once
// The toolpath of the preview as coloured lines, three axis arrows with
// camera-facing labels at the origin, drawn with the toolpath line
// program. Playback never re-uploads: every vertex carries its source line
// and the draw passes the display position as a uniform.
//
// CPU data first: constructing and replacing geometry touches no OpenGL.
// The first draw (context current) compiles the program and makes and
// fills the buffers; a line geometry's vertices are dropped once uploaded,
// so no CPU copy of a large toolpath stays. A program that fails to build
// draws nothing. GL names go back through releaseGL() (also called by the
// destructor) to the deferred-release list of the context that made them.

#include "render/gcodepreview/Point4D.h"
#include "render/gcodepreview/PreviewLineGeometry.h"
#include "render/gcodepreview/Shader.h"
#include "render/gcodepreview/Vertex.h"

#include <QOpenGLContext>
#include <QPointer>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Controller {

// (x, y·c − z·s, y·s + z·c) for the angle in degrees.
glm::vec3 rotate_pt_by_x_axis_angle(float x, float y, float z, float angleDegrees);

class Mesh
{
public:
    // The program a mesh draws with; tests hand in broken ones.
    struct ProgramTexts
    {
        std::string vertex;
        std::string fragment;
    };
    static ProgramTexts lineProgram();

    // A unit cube around the point (indexed triangles).
    explicit Mesh(const glm::vec3& centre);
    // One vertex per point (indexed triangles).
    explicit Mesh(const std::vector<glm::vec3>& points);
    // Program points, turned about X by their a when rotary, with axes.
    Mesh(const std::vector<Point4D>& points, bool rotary);
    // A line list (the viewer's form).
    explicit Mesh(LineGeometry geometry, ProgramTexts texts = lineProgram());
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    void set(const std::vector<Point4D>& points, bool rotary);
    void setLineGeometry(LineGeometry geometry);
    void appendAxesGeometry(const glm::vec3& min, const glm::vec3& max,
                            std::vector<Vertex>& target);
    void appendAxesGeometry();

    void setDisplayPos(int pos) { displayPosition = pos; }
    void setDisplayLine(int line);
    // (display position, display range); the range falls back to the
    // index count when it is not positive.
    std::pair<int, int> getDisplayPos() const;
    void setToolMask(int mask) { typeMask = mask; }
    void setToolMask(const std::vector<int>& kinds) { typeMask = assembleMask(kinds); }
    // Bit k for each kind k of 1..7; other values are ignored.
    static int assembleMask(const std::vector<int>& kinds);
    int toolMask() const { return typeMask; }

    void draw(const glm::mat4& view, const glm::mat4& projection);
    void releaseGL();

    const std::vector<Vertex>& vertices() const { return vertexList; }
    const std::vector<std::uint32_t>& indices() const { return indexList; }
    const std::vector<Vertex>& axisVertices() const { return axisVertexList; }
    const std::vector<std::uint32_t>& axisIndices() const { return axisIndexList; }
    // A line geometry's vertices until the first draw uploads them.
    const std::vector<Vertex>& pendingLineVertices() const { return lineVertices; }
    std::uint32_t arrayVertexCount() const { return arrayCount; }
    const std::array<glm::vec3, 3>& labelAnchors() const { return anchors; }
    bool isArrayLines() const { return arrayLines; }
    // Every GL name the mesh holds now (0 for none).
    std::vector<std::uint32_t> glNames() const;

    // Values only the viewer reads and writes.
    bool playing = false;
    glm::vec3 displayOrigin{0.0f};
    int moveSpeed = 100;
    bool hideFastMoves = false;

private:
    void buildFromPoints(const std::vector<Point4D>& points, bool rotary);
    bool prepareGL();

    ProgramTexts programTexts;
    Shader program;
    bool programTried = false;
    // Null once that context is gone: its names went with it.
    QPointer<QOpenGLContext> madeIn;
    std::uint32_t vao = 0, vbo = 0, ebo = 0;
    std::uint32_t axisVao = 0, axisVbo = 0, axisEbo = 0;
    bool mainDirty = true;
    bool axisDirty = true;

    std::vector<Vertex> vertexList;
    std::vector<std::uint32_t> indexList;
    std::vector<Vertex> lineVertices;
    std::vector<Vertex> axisVertexList;
    std::vector<std::uint32_t> axisIndexList;
    int displayPosition = 0;
    int displayRange = 0;
    int typeMask = -1;
    bool lines = false;
    bool arrayLines = false;
    std::uint32_t arrayCount = 0;
    bool axesEnabled = true;
    std::array<glm::vec3, 3> anchors{};
    bool edlEnabled = true;
    float edlStrength = 100.0f;
    float edlRadius = 5.0f;
};

} // namespace Controller
