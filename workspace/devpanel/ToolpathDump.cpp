/*
 * Gathers the toolpath polylines of the active coordinate system into one text and writes that
 * text to a file. The walk goes from operations to their mesh ids, and each id is looked up in the
 * scene, so an id without a mesh there drops out. Without a scene or an active coordinate system
 * the text is empty.
 */
#include "workspace/devpanel/ToolpathDump.h"

#include "geometry/SafeFileWrite.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

#include <QStandardPaths>
#include <QString>

#include <fmt/format.h>

#include <iostream>

std::string toolpathDumpPath()
{
    return (QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + "/BwkPaths.txt")
        .toStdString();
}

std::string toolpathDumpText(Application& app)
{
    std::string text;
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!app.scene || !system)
        return text;
    // Counts written blocks across all operations and keys, so a skipped mesh leaves no gap: if
    // the second of three is missing, the others become 0 and 1.
    int block = 0;
    for (Paths* path : system->getPath()) {
        if (!path)
            continue;
        for (const auto& [key, ids] : path->getMapGcodeMeshesUuid()) {
            for (const std::string& id : ids) {
                Mesh* mesh = app.scene->getMeshById(id);
                // Checks the geometry's real type, as an id may lead to a mesh of another kind.
                auto* lines = mesh ? dynamic_cast<GCodeGeometry*>(mesh->geometry.get()) : nullptr;
                if (!lines)
                    continue;
                const std::vector<glm::vec3> points = lines->position.data;
                const std::vector<glm::vec3> colours = lines->color.data;
                text += fmt::format("path_ {}(count:{}):\n", block, points.size());
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const glm::vec3& p = points[i];
                    // A point without its colour (polylines carry one per
                    // point) is written black.
                    const glm::vec3 c = i < colours.size() ? colours[i] : glm::vec3(0.0f);
                    text += fmt::format("{:.16f} {:.16f} {:.16f} {:.2f} {:.2f} {:.2f}\n", p.x, p.y,
                                        p.z, c.r, c.g, c.b);
                }
                ++block;
            }
        }
    }
    return text;
}

bool writeToolpathDump(Application& app, const std::string& path)
{
    // Nothing counts as written until the commit succeeds; both early returns leave without it.
    Utility::SafeFileWrite file(path);
    if (!file.open()) {
        std::cerr << "Path Txt File Open Failed\n";
        return false;
    }
    const std::string text = toolpathDumpText(app);
    if (!file.write(text.data(), text.size()) || !file.commit()) {
        std::cerr << "Path Txt File Write Failed: " << path << "\n";
        return false;
    }
    return true;
}
