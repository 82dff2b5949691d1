#pragma once
// Meshing a STEP shape and collecting its triangles, edge lines and face
// data, the step after reading the file. Includes OpenCASCADE: only for
// sources inside cad/step and their tests.

#include "cad/step/StepFaceSelection.h"
#include "cad/step/TriangleData.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>

// Builds the face data from the face and edge maps of the meshed shape.
using StepFaceDataBuilder = std::function<StepFaceSelectionData(
    const TopTools_IndexedMapOfShape& faceMap, const TopTools_IndexedMapOfShape& edgeMap)>;

// Meshes `shape` at the loader's deflection and appends its faces (with
// their face ids) and edges to the records. When `buildFaceData` throws,
// the meshes stay without face records and the reason goes to standard
// error. Other geometry-library failures reach the caller.
void meshStepShape(const TopoDS_Shape& shape, TriangleData& faceData, TriangleData& edgeData,
                   const StepFaceDataBuilder& buildFaceData);
