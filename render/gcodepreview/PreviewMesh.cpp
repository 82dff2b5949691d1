// Mesh: construction and geometry on the CPU; the axes are built in
// MeshAxes.cpp and the GL side lives in MeshDraw.cpp.
#include "render/gcodepreview/PreviewMesh.h"

#include "geometry/MathConstants.h"
#include "render/gcodepreview/PreviewShaderSources.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Controller {

// The turn is about X, so x passes through unchanged. At 90 degrees c is about 0 and s is 1, so
// (0, 1, 0) becomes (0, 0, 1).
glm::vec3 rotate_pt_by_x_axis_angle(float x, float y, float z, float angleDegrees)
{
    const float radians =
        static_cast<float>(static_cast<double>(angleDegrees) * Math::kPiTo7Places / 180.0);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {x, y * c - z * s, y * s + z * c};
}

Mesh::ProgramTexts Mesh::lineProgram()
{
    return {color_vert, color_frag};
}

Mesh::Mesh(const glm::vec3& centre) : programTexts(lineProgram())
{
    // Corners 0 to 3 lie at z +0.5 and corners 4 to 7 behind them at z -0.5, in the same order
    // around. The index list below relies on this numbering.
    static const float corners[8][3] = {
        {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
    };
    for (const auto& d : corners) {
        Vertex v;
        v.x = centre.x + d[0];
        v.y = centre.y + d[1];
        v.z = centre.z + d[2];
        vertexList.push_back(v);
    }
    // Six faces of two triangles each give 36 indices; the first face is 0-1-2 and 2-3-0.
    indexList = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 3, 2, 6, 6, 7, 3,
                 0, 1, 5, 5, 4, 0, 0, 3, 7, 7, 4, 0, 1, 2, 6, 6, 5, 1};
}

Mesh::Mesh(const std::vector<glm::vec3>& points) : programTexts(lineProgram())
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vertex v;
        v.x = points[i].x;
        v.y = points[i].y;
        v.z = points[i].z;
        vertexList.push_back(v);
        indexList.push_back(static_cast<std::uint32_t>(i));
    }
}

Mesh::Mesh(const std::vector<Point4D>& points, bool rotary) : programTexts(lineProgram())
{
    buildFromPoints(points, rotary);
}

Mesh::Mesh(LineGeometry geometry, ProgramTexts texts) : programTexts(std::move(texts))
{
    arrayLines = true;
    setLineGeometry(std::move(geometry));
}

Mesh::~Mesh()
{
    releaseGL();
}

// The range must be zeroed here because buildFromPoints only ever raises it; a shorter path would
// otherwise keep the last line of the longer one before it.
void Mesh::set(const std::vector<Point4D>& points, bool rotary)
{
    displayPosition = 0;
    displayRange = 0;
    // Storage is kept for rebuilds of about the same size.
    if (vertexList.capacity() > points.size() + 64)
        std::vector<Vertex>().swap(vertexList);
    // clear() alone keeps the capacity, so swapping with an empty temporary is what gives memory
    // back. With 100 new points a capacity of 10000 exceeds 164 and is freed, while one of 150
    // stays.
    if (indexList.capacity() > points.size() + 64)
        std::vector<std::uint32_t>().swap(indexList);
    if (axisVertexList.capacity() > 256)
        std::vector<Vertex>().swap(axisVertexList);
    if (axisIndexList.capacity() > 256)
        std::vector<std::uint32_t>().swap(axisIndexList);
    vertexList.clear();
    indexList.clear();
    axisVertexList.clear();
    axisIndexList.clear();
    buildFromPoints(points, rotary);
}

// Appends to the lists without clearing them, so set() empties them first. When rotary, the
// position is already turned on the CPU, and the angle still travels along in w.
void Mesh::buildFromPoints(const std::vector<Point4D>& points, bool rotary)
{
    for (std::size_t n = 0; n < points.size(); ++n) {
        const Point4D& p = points[n];
        glm::vec3 at(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
        if (rotary)
            at = rotate_pt_by_x_axis_angle(at.x, at.y, at.z, static_cast<float>(p.a));
        Vertex v;
        v.x = at.x;
        v.y = at.y;
        v.z = at.z;
        v.w = static_cast<float>(p.a);
        v.color = p.color;
        // A float holds whole numbers exactly up to 16 777 216, so line numbers up to there reach
        // the shader unchanged.
        v.line_no = static_cast<float>(p.line);
        v.tool = static_cast<float>(p.tool);
        vertexList.push_back(v);
        indexList.push_back(static_cast<std::uint32_t>(n));
        // The range is the highest source line, not the number of points, since several points can
        // share a line.
        displayRange = std::max(displayRange, p.line);
    }
    appendAxesGeometry();
    mainDirty = true;
}

void Mesh::appendAxesGeometry()
{
    if (!axesEnabled || vertexList.empty())
        return;
    // The box starts inside out, so the first vertex taken sets both ends.
    glm::vec3 low(FLT_MAX), high(-FLT_MAX);
    bool any = false;
    for (const Vertex& v : vertexList) {
        // Axis vertices already in the list must not count, or the axes would widen the box they
        // are sized from.
        if (isAxisColor(v.color))
            continue;
        low = glm::min(low, glm::vec3(v.x, v.y, v.z));
        high = glm::max(high, glm::vec3(v.x, v.y, v.z));
        any = true;
    }
    // With nothing but axis colours the box is still inside out and must not be used.
    if (any)
        appendAxesGeometry(low, high, vertexList);
}

void Mesh::setLineGeometry(LineGeometry geometry)
{
    displayPosition = 0;
    displayRange = geometry.maxLine;
    axisVertexList.clear();
    axisIndexList.clear();
    if (axesEnabled && geometry.maxLine > 0)
        appendAxesGeometry(geometry.min, geometry.max, geometry.vertices);
    // Counted after the axes had their chance to add vertices and before the move empties the
    // vector. The count has to outlive the vertices, which are dropped once uploaded.
    arrayCount = static_cast<std::uint32_t>(geometry.vertices.size());
    lineVertices = std::move(geometry.vertices);
    mainDirty = true;
}

void Mesh::setDisplayLine(int line)
{
    if (line < 0)
        displayPosition = 0;
    else if (displayRange > 0)
        displayPosition = std::min(line, displayRange);
    else
        displayPosition = line;
}

std::pair<int, int> Mesh::getDisplayPos() const
{
    const int range = displayRange > 0 ? displayRange : static_cast<int>(indexList.size());
    return {displayPosition, range};
}

// Kinds 1 and 3 give 2 | 8 = 10. Duplicates change nothing, bit 0 stays clear, and an empty list
// gives 0, a value with which color_frag does not filter.
int Mesh::assembleMask(const std::vector<int>& kinds)
{
    int mask = 0;
    for (int kind : kinds) {
        if (kind >= 1 && kind <= 7)
            mask |= 1 << kind;
    }
    return mask;
}

} // namespace Controller
