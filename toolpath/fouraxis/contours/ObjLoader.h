#pragma once
// Reads vertex positions and faces of a Wavefront OBJ text; everything else
// in the file (normals, texture coordinates, groups, materials) is skipped.
// Faces are fanned into triangles that copy their corner positions. One
// reader serves every planner that takes a mesh file.
//
// Errors end the read without a partial mesh: std::runtime_error with the
// line or the file named, or std::invalid_argument / std::out_of_range for a
// face index that is not a number or does not fit an int32.

#include "toolpath/fouraxis/contours/PlannerTriangleMesh.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace FourAxisContours {

// The reader over any text stream; `source` names it in the "no usable
// triangles" error (the file path when read from a file).
TriangleMesh ReadObjMesh(std::istream& in, const std::string& source);

struct ObjLoader
{
    static TriangleMesh Load(const std::filesystem::path& path);
};

} // namespace FourAxisContours
