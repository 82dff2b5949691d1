#include "workspace/RecommendContextBinding.h"

#include "recommend/context/RecommendContext.h"
#include "workspace/Interaction.h"
#include "workspace/commands/WorkspaceServices.h"

namespace {

// Reads the workspace at each call, so a scene replaced under it is seen.
class WorkspaceRecommendContext final : public RecommendContext
{
public:
    Scene* scene() override { return WorkspaceServices::get().scene(); }
    double depthFromMeshBounds(const std::vector<std::string>& ids) override
    {
        return Interaction::calcDepthFromMeshBounds(ids);
    }
    double deepestCutDepth(const std::map<std::string, std::vector<int>>& faces,
                           const std::vector<std::string>& ids) override
    {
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

void RecommendContextBinding::bind()
{
    RecommendContext::install(&workspaceRecommendContext());
}

void RecommendContextBinding::unbind()
{
    RecommendContext::uninstall(&workspaceRecommendContext());
}
