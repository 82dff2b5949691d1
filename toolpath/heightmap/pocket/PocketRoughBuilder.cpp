#include "PocketRoughBuilder.h"

PocketRoughTopClearanceAnalysis
PocketRoughBuilder::analyzeTopClearanceContours(const std::vector<std::string>&)
{
    return {};
}

std::vector<Mesh*>
PocketRoughBuilder::buildTopClearanceContours(const PocketRoughTopClearanceAnalysis&)
{
    return {};
}

bool PocketRoughBuilder::resolveTopClearanceRootMeshIds(const std::vector<std::string>&,
                                                        std::vector<std::string>& roots)
{
    roots.clear();
    return false;
}

PocketRoughThroughContours
PocketRoughBuilder::buildPreparedThroughContours(const std::vector<Mesh*>&, bool, bool)
{
    return {};
}
