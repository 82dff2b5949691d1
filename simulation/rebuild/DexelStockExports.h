#pragma once
// Files of a rebuilt stock surface. Each is written beside its target and
// renamed into place, so a failure keeps the old file; a file that cannot be
// opened throws "failed to open <kind> file for writing: " + path, one that
// cannot be written "failed to write <kind> file: " + path.
#include "simulation/rebuild/DexelSurfaceMesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cutsim {

// Wavefront OBJ text: a "v x y z" line per vertex (C-locale "%g"), then an
// "f a b c d" line per quad, counting from 1.
std::string DexelSurfaceObjText(const DexelSurfaceMesh& surface);
// Binary STL, little-endian: the header "DexelVoxelRebuilder", the triangle
// count and 50 bytes per triangle with its unit normal ((0, 0, 1) when the
// triangle is degenerate).
std::string DexelSurfaceStlBytes(const DexelSurfaceMesh& surface);

void WriteDexelSurfaceObj(const DexelSurfaceMesh& surface, const std::string& path);
void WriteDexelSurfaceStl(const DexelSurfaceMesh& surface, const std::string& path);
void WriteVoxelRaw(const std::vector<std::uint8_t>& data, const std::string& path);

} // namespace cutsim
