#pragma once
// The roughing planner's way to read its workpiece from a Wavefront OBJ file.
// It is the contour planner's reader under the roughing planner's names: the
// same records are read, the same errors thrown, no partial mesh returned.

#include "toolpath/fouraxis/roughing/CoarseTriangleMesh.h"

#include <filesystem>

namespace CoarsePath4d {

struct ObjLoader
{
    static FourAxisContours::TriangleMesh Load(const std::filesystem::path& path);
};

} // namespace CoarsePath4d

namespace Path4d {
using CoarsePath4d::ObjLoader;
} // namespace Path4d
