#pragma once
// The triangles, edges and face records of a STEP model, read, meshed and
// collected without a scene. Free of OpenCASCADE headers.

#include "cad/step/TriangleData.h"

#include <string>

// Reads the file (UTF-8 path), meshes its shape and fills both records,
// which are expected empty. Throws std::runtime_error with the reason
// ("Error reading STEP file.", "No transferable roots in STEP file.", ...);
// geometry-library failures arrive as std::runtime_error too. On a throw
// both records are left as they were.
void readStepMeshData(const std::string& utf8Path, TriangleData& faceData, TriangleData& edgeData);

// The same reporting failure by false, with the reason on standard error.
bool loadStepMeshData(const std::string& utf8Path, TriangleData& faceData, TriangleData& edgeData);

// The mesher's relative linear deflection for a model whose largest extent
// is `size`; an empty or non-finite size takes the finest.
double stepLinearDeflection(double size);
