#pragma once
// The history's name of a copy or a cut: "copy meshes[<first name>...]",
// with "empty" when there is no mesh.

#include "scene/Mesh.h"

#include <fmt/format.h>

#include <string>
#include <vector>

inline std::string clipboardCommandName(const std::vector<Mesh*>& meshes)
{
    const std::string first =
        meshes.empty() ? std::string("empty") : (meshes.front() ? meshes.front()->name : "");
    return fmt::format("copy meshes[{}...]", first);
}
