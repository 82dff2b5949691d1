#include "workspace/commands/ModelLayerLookup.h"

#include <utility>

namespace {

ModelLayerLookup& installedLookup()
{
    static ModelLayerLookup lookup;
    return lookup;
}

} // namespace

void setModelLayerLookup(ModelLayerLookup lookup)
{
    installedLookup() = std::move(lookup);
}

std::optional<std::vector<std::string>> lookUpModelLayer(int id)
{
    const ModelLayerLookup& lookup = installedLookup();
    if (!lookup)
        return std::nullopt;
    return lookup(id);
}
