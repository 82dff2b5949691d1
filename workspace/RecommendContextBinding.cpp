/*
 * Gives the cutter recommendation one context object, created on first use and kept until the
 * program ends, which takes its scene from the callable handed to bind and its depths from the
 * facade.
 */
#include "workspace/RecommendContextBinding.h"

#include "recommend/context/RecommendContext.h"
#include "workspace/Interaction.h"

#include <utility>

namespace {

class WorkspaceRecommendContext final : public RecommendContext
{
public:
    Reach<Scene> mainScene;

    Scene* scene() override { return mainScene(); }
    double depthFromMeshBounds(const std::vector<std::string>& ids) override
    {
        return Interaction::calcDepthFromMeshBounds(ids);
    }
    double deepestCutDepth(const std::map<std::string, std::vector<int>>& faces,
                           const std::vector<std::string>& ids) override
    {
        // Unlike the static call above, this needs a facade instance; without one the answer is
        // kNoDepth.
        Interaction* facade = Interaction::getInstance();
        return facade ? facade->getDeepestCutDepth(faces, ids) : kNoDepth;
    }
};

WorkspaceRecommendContext& workspaceRecommendContext()
{
    static WorkspaceRecommendContext context;
    return context;
}

} // namespace

void RecommendContextBinding::bind(Reach<Scene> scene)
{
    // Set before the install, so that on the first bind the context is not reachable with an empty
    // callable.
    workspaceRecommendContext().mainScene = std::move(scene);
    RecommendContext::install(&workspaceRecommendContext());
}

void RecommendContextBinding::unbind()
{
    RecommendContext::uninstall(&workspaceRecommendContext());
}
