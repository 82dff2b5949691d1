#pragma once
// What the cutter recommendation needs from above its layer: the main scene
// (to measure selected meshes) and the scene facade's depth of a set of
// meshes below the active work frame. The workspace installs its answer when
// the 3D view is built and removes it when the view goes; tests install
// their own. With none installed there is no scene, so every selection
// measures as empty and no depth is found.
//
// Main thread only; the installed object is not owned.

#include <map>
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
    // From the stock's top down to the lowest of the chosen faces (mesh id
    // to STEP face numbers), or of the meshes where no face is chosen: the
    // depth an operation that finds its own bottom cuts its walls to, as
    // its generation's reach check measures it. kNoDepth where nothing is
    // measured (and from a context that measures no faces).
    virtual double deepestCutDepth(const std::map<std::string, std::vector<int>>& faces,
                                   const std::vector<std::string>& ids);

    // The installed context, or null.
    static RecommendContext* current();
    // The installed context's scene, or null when none is installed.
    static Scene* currentScene();
    // Installs `context` (not owned), replacing any other.
    static void install(RecommendContext* context);
    // Removes `context` when it is the installed one; another stays.
    static void uninstall(RecommendContext* context);
};
