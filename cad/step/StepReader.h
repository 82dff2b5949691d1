#pragma once
// Reading a STEP file into one transferred shape. Includes OpenCASCADE: only
// for sources inside cad/step.

#include <TopoDS_Shape.hxx>

#include <string>

// The shape of every transferable root, in millimetres, read under the C
// numeric locale. Throws std::runtime_error ("Error reading STEP file.",
// "No transferable roots in STEP file.", "Failed to transfer STEP roots.",
// "Transferred shape is null."; a geometry-library failure as "Error
// reading STEP file: " and its message); a partial transfer warns on
// standard error and goes on.
TopoDS_Shape readStepShape(const std::string& utf8Path);
