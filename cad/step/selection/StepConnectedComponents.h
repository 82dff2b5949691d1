#pragma once
// How many separate bodies (edge-connected components of all faces) the
// STEP models under chosen scene objects have: read by the automatic tool
// choice of the 3D pocket generators and the contour preview of the guided
// schemes.

#include <cstdint>
#include <string>
#include <vector>

namespace StepFaceSelection {

// One edge-connected component of one STEP model mesh.
struct StepConnectedComponent
{
    std::string meshUuid;
    int32_t seedFaceId = -1;      // smallest face id of the component
    std::vector<int32_t> faceIds; // ascending, no repeats
};

// The components under one scene object: mesh by mesh in collection order,
// each mesh's in ascending seed face id.
struct StepObjectConnectedComponents
{
    std::string objectId;
    std::vector<StepConnectedComponent> components;
};

struct StepConnectedComponentsAnalysis
{
    bool analyzed = false;                              // some object analysed, no failure
    bool hasMultipleComponents = false;                 // some object has two or more
    int32_t componentCount = 0;                         // over all analysed objects
    std::vector<StepObjectConnectedComponents> objects; // in id order
};

// The components of the STEP models under each object of the main scene
// (ids are mesh uuids; repeats analysed once, edge-line meshes passed over).
// An empty id, an id naming no mesh, an object without a STEP model mesh
// with face ids, or a model whose neighbour lists do not cover its face
// count gives the default record: callers read it as no answer.
StepConnectedComponentsAnalysis
analyzeStepConnectedComponentsFromObjects(const std::vector<std::string>& objectIds);

} // namespace StepFaceSelection
