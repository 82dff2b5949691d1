#pragma once
// The faces picked on a STEP model mesh as units to project one by one:
// the walls of one closed hole together, any other face alone.

#include <cstdint>
#include <vector>

class Mesh;

// The mesh's selected face ids above 0, each once in their first order,
// then its current face when above 0 and not among them.
std::vector<int32_t> collectSelectedStepFaceIds(Mesh* mesh);

// Whether the face with this id is the wall of a closed hole, by the mesh's
// face records (the record at id - 1 when it carries the id, else the
// first that does).
bool isClosedHoleStepFace(Mesh* mesh, int32_t id);

// With current face records and a hole face among the ids: one group per
// closed hole that holds a picked face. Otherwise, or when that gives none,
// one group per id.
std::vector<std::vector<int32_t>> groupSelectedStepFaces(Mesh* mesh);
