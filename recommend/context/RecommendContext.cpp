/*
 * Keeps one plain global pointer to the installed context and answers the static queries through
 * it.
 */
#include "recommend/context/RecommendContext.h"

namespace {
RecommendContext* installedRecommendContext = nullptr;
}

RecommendContext::~RecommendContext()
{
    // Keeps the global pointer from dangling when a context is destroyed while still installed.
    uninstall(this);
}

RecommendContext* RecommendContext::current()
{
    return installedRecommendContext;
}

Scene* RecommendContext::currentScene()
{
    return installedRecommendContext ? installedRecommendContext->scene() : nullptr;
}

void RecommendContext::install(RecommendContext* context)
{
    installedRecommendContext = context;
}

void RecommendContext::uninstall(RecommendContext* context)
{
    // A context torn down after its successor was installed must not remove that successor.
    if (installedRecommendContext == context)
        installedRecommendContext = nullptr;
}

double RecommendContext::deepestCutDepth(const std::map<std::string, std::vector<int>>&,
                                         const std::vector<std::string>&)
{
    return kNoDepth;
}
