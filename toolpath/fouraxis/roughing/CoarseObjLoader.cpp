/*
 * Forwards the path to the contour stages' OBJ reader and returns its mesh unchanged.
 */
#include "toolpath/fouraxis/roughing/CoarseObjLoader.h"

#include "toolpath/fouraxis/contours/ObjLoader.h"

#include <utility>

namespace CoarsePath4d {

FourAxisContours::TriangleMesh ObjLoader::Load(const std::filesystem::path& path)
{
    return FourAxisContours::ObjLoader::Load(path);
}

} // namespace CoarsePath4d
