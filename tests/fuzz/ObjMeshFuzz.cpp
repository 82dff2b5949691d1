// Any bytes as the OBJ text of a four-axis workpiece. A reading either ends
// with one of the reader's errors or gives a mesh with vertices and
// triangles, every corner a finite copy of a vertex read.
#include "tests/fuzz/FuzzSupport.h"

#include "toolpath/fouraxis/contours/ObjLoader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

namespace {

bool finitePosition(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    std::istringstream text(input.rest());
    FourAxisContours::TriangleMesh mesh;
    try {
        mesh = FourAxisContours::ReadObjMesh(text, "fuzz.obj");
    } catch (const std::exception&) {
        return 0;
    }
    fuzz::require(!mesh.vertices.empty() && !mesh.triangles.empty(), "an empty mesh returned");
    for (const glm::vec3& p : mesh.vertices)
        fuzz::require(finitePosition(p), "a vertex not finite");
    const auto isVertex = [&](const glm::vec3& p) {
        return std::find(mesh.vertices.begin(), mesh.vertices.end(), p) != mesh.vertices.end();
    };
    for (const auto& t : mesh.triangles)
        fuzz::require(isVertex(t.v0) && isVertex(t.v1) && isVertex(t.v2),
                      "a corner that is no vertex");
    return 0;
}
