#pragma once
// The uuids of a list of meshes, in order, null entries skipped: how the
// pages and the workspace name a selection to the project and the hub.

#include "scene/Mesh.h"

#include <string>
#include <vector>

inline std::vector<std::string> meshUuids(const std::vector<Mesh*>& meshes)
{
    std::vector<std::string> ids;
    ids.reserve(meshes.size());
    for (const Mesh* mesh : meshes)
        if (mesh)
            ids.push_back(mesh->uuid);
    return ids;
}
