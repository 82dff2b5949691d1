#pragma once
// Measures the narrowest gap of chosen 2D outlines and the clearing-tool
// diameters that suit a mesh, for the cutter recommendation. A detector is
// made and dropped around one query; the OpenCL objects it makes for a
// query are its own and are released when it is destroyed.
//
// The measuring itself is not built yet: the gap query answers -1 and the
// diameter query an empty list, which its callers read as "no advice".

#include <memory>
#include <vector>

class Mesh;
class OpenCLManager;
class Scene;

class NarrowestDetector
{
public:
    NarrowestDetector();
    ~NarrowestDetector();
    NarrowestDetector(const NarrowestDetector&) = delete;
    NarrowestDetector& operator=(const NarrowestDetector&) = delete;

    // The narrowest distance over the 2D outlines among `meshes`; -1 for an
    // empty list or when none is measured.
    float detect(const std::vector<Mesh*>& meshes, bool option);
    // The clearing-tool diameters among `standard` that suit the mesh;
    // empty for a null mesh, a mesh without geometry or an empty list.
    std::vector<float> detectSuitableClearKnief(Scene* scene, Mesh* mesh,
                                                const std::vector<float>& candidates,
                                                const std::vector<float>& standard, bool option);

private:
    // Made on the first query that runs on OpenCL; none does yet.
    std::unique_ptr<OpenCLManager> opencl;
};
