#pragma once
// What the cutter recommendation needs from above its layer: the main scene
// (to measure selected meshes) and the scene facade's depth of a set of
// meshes below the active work frame. The workspace installs its answer when
// the 3D view is built and removes it when the view goes; tests install
// their own. With none installed there is no scene, so every selection
// measures as empty and no depth is found.
//
// Main thread only; the installed object is not owned.

#include <string>
#include <vector>

class Scene;

class RecommendContext
{
public:
    // What depthFromMeshBounds answers when no mesh was found.
    static constexpr double kNoDepth = -99999.0;

    RecommendContext() = default;
    RecommendContext(const RecommendContext&) = delete;
    RecommendContext& operator=(const RecommendContext&) = delete;
    virtual ~RecommendContext();

    // The main scene, or null.
    virtual Scene* scene() = 0;
    // Depth of the bottom of the meshes' world box below the active work
    // frame's origin plane (positive below); several meshes that disagree
    // give 123456789, no mesh kNoDepth.
    virtual double depthFromMeshBounds(const std::vector<std::string>& ids) = 0;

    // The installed context, or null.
    static RecommendContext* current();
    // The installed context's scene, or null when none is installed.
    static Scene* currentScene();
    // Installs `context` (not owned), replacing any other.
    static void install(RecommendContext* context);
    // Removes `context` when it is the installed one; another stays.
    static void uninstall(RecommendContext* context);
};
