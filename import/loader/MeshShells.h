#pragma once
// Tidies the triangles of a mesh file's part before the scene and the
// machining see them. The machining reads which way a triangle faces from
// the turn of its corners (a relief's outline takes the faces turned up),
// so a shell whose triangles disagree, as some writers leave one, loses
// faces there; and a triangle written twice or with a corner repeated adds
// no surface but edges that belong to no outline.
//
// - A triangle with two corners at one point, and a second copy of a
//   triangle (the same three corners in any order), are dropped.
// - Within each shell (triangles joined across edges that exactly two
//   share), every triangle is turned to agree with its neighbours; the
//   way most of the shell's triangles were written wins, so a file wound
//   consistently, either way round, is kept as it is.
// A turned triangle gets corners of its own, its normals reversed.

#include "import/loader/MeshFileContent.h"

#include <cstddef>

struct MeshShellTidy
{
    std::size_t dropped = 0; // repeated corners or copies
    std::size_t turned = 0;  // wound against their shell
};

MeshShellTidy tidyShells(MeshFilePart& part);
