#pragma once
// The STEP sources the exact top shading has read, kept parsed: reading
// and transferring a model takes most of a shading run, and the shading
// is asked again for each frame, angle and face filter of the same model.
// An entry answers only while the file holds the same bytes; a changed
// file is read again. Includes OpenCASCADE: only for
// sources inside cad/step.

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <string>

namespace StepFaceSelection {

// A fresh copy (topology and geometry, no triangulation) of the shape
// readStepShape gives for `path`, so that what one run meshes never
// reaches the next; throws as readStepShape does, and keeps nothing then.
// Thread-safe.
TopoDS_Shape topShadingSourceShape(const std::string& path);

// How many times a source was read (and not answered from what was kept).
std::size_t topShadingSourceReads();

} // namespace StepFaceSelection
