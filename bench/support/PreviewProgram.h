#pragma once
// The program a writer makes of a generation's preview meshes, in the
// order the generator filed them: `write` turns one preview's geometry
// into its text (one GCodeGenerator's method, so that what the machine
// already has in force is not written twice).

#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <map>
#include <string>
#include <vector>

template <class Write>
std::string previewProgram(Scene& scene, const std::map<int, std::vector<std::string>>& previews,
                           Write write)
{
    std::string text;
    for (const auto& entry : previews)
        for (const std::string& id : entry.second)
            if (Mesh* mesh = scene.getMeshById(id))
                if (auto* geometry = dynamic_cast<GCodeGeometry*>(mesh->geometry.get()))
                    text += write(geometry);
    return text;
}
