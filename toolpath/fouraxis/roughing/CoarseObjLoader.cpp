#include "toolpath/fouraxis/roughing/CoarseObjLoader.h"

#include "toolpath/fouraxis/contours/ObjLoader.h"

#include <utility>

namespace CoarsePath4d {

TriangleMesh ObjLoader::Load(const std::filesystem::path& path)
{
    FourAxis::TriangleMesh read = FourAxis::ObjLoader::Load(path);
    TriangleMesh mesh;
    mesh.Vertices = std::move(read.vertices);
    mesh.Triangles = std::move(read.triangles);
    return mesh;
}

} // namespace CoarsePath4d
