/*
 * Runs the two laser generations and keeps the ids of the previews they place in the scene. For
 * vector paths, parseSelected forms and orders the parts, parseClipper computes the passes of each
 * in pathHelper, and genGCodeGeometryToScene publishes them from there. For pictures,
 * generateToScene1 prepares and places one raster per image mesh. The selection, and for pictures
 * the image services, must be set beforehand. If generating throws, the previews placed so far are
 * dropped before the exception goes on to the caller.
 */
#include "toolpath/special/LaserPathGenerator.h"

#include "toolpath/special/LaserImagePreview.h"
#include "toolpath/special/LaserVectorParts.h"
#include "toolpath/special/OutlineGrouping.h"
#include "toolpath/special/OutlineReading.h"
#include "toolpath/special/SpecialPreview.h"
#include "toolpath/special/ThreadCircles.h"

#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <QString>

namespace {

// Takes the previews placed since the map was emptied out of the scene and
// frees them: a failed generation leaves none that no operation names.
void dropPlacedPreviews(Scene* scene, LaserPathGenerator::PreviewMap& map)
{
    for (const auto& entry : map) {
        for (const std::string& id : entry.second) {
            Mesh* mesh = scene != nullptr ? scene->getMeshById(id) : nullptr;
            if (mesh == nullptr)
                continue;
            // Taken out before the delete, so that the scene does not hold a freed mesh.
            scene->remove(mesh);
            delete mesh;
        }
    }
    map.clear();
}

} // namespace

LaserPathGenerator::LaserPathGenerator() = default;

LaserPathGenerator::LaserPathGenerator(Scene* scene) : scene(scene)
{
}

LaserPathGenerator::~LaserPathGenerator() = default;

LaserPathGenerator::PreviewMap LaserPathGenerator::generateToScene(LaserVectorParam& param,
                                                                   int& code)
{
    // Checked first, so a bad interval throws while the old previews and the map are still
    // untouched.
    SpecialPaths::checkLaserLineInterval(param);
    SpecialPaths::removePreviousPreviews(scene, gcodeMeshesUuidMap);
    pathHelper.reset();
    try {
        code = parseSelected(param);
    } catch (...) {
        dropPlacedPreviews(scene, gcodeMeshesUuidMap);
        // The progress display may already be open when the engine throws, so it is closed on this
        // path too.
        Sigs::get()->sigProgressVisible(false);
        throw;
    }
    Sigs::get()->sigProgressVisible(false);
    return gcodeMeshesUuidMap;
}

int LaserPathGenerator::parseSelected(const LaserVectorParam& param)
{
    if (scene == nullptr)
        return 0;
    // A selected node without an outline of its own stands for the line
    // mesh its outline comes from; one without any is passed over.
    std::vector<Mesh*> meshes;
    for (Mesh* mesh : selectedMeshes)
        if (Mesh* source = SpecialPaths::laserOutlineSource(mesh))
            meshes.push_back(source);
    std::vector<SpecialPaths::LaserPart> parts;
    // A code other than 0 returns before progress is shown or a preview is placed.
    const int code = SpecialPaths::laserParts(meshes, param, parts);
    if (code != 0)
        return code;
    // Has to be the condition by which laserParts groups, since it tells the ordering whether a
    // part ends at its first vertex or its last.
    const bool groups = param.laserMode != 0 || !(param.indentDistance == 0.0f);
    SpecialPaths::orderLaserParts(parts, groups);

    Sigs* sigs = Sigs::get();
    sigs->sigProgressStage(QStringLiteral("1/1"), static_cast<int>(parts.size()));
    sigs->sigProgress(1);
    sigs->sigProgressVisible(true);
    for (size_t k = 0; k < parts.size(); ++k) {
        parseClipper(parts[k], param);
        sigs->sigProgress(static_cast<int>(k + 1));
    }
    return 0;
}

void LaserPathGenerator::parseClipper(const std::vector<Mesh*>& meshes,
                                      const LaserVectorParam& param)
{
    if (meshes.empty())
        return;
    // Refilled for each part, so after a generation the list holds the outlines of the last part
    // only.
    outlinePolygons.clear();
    for (Mesh* mesh : meshes)
        outlinePolygons.push_back(getLineClipper(mesh, true));
    SpecialPaths::resetThreadHelper(pathHelper);
    // Shared state outside this object, so it is set again before each part's passes.
    PathContant::working_height = 0.0;
    const int type = SpecialPaths::laserPassType(param);
    // The inset is passed on negated, and rings take it in another argument: an indentDistance of
    // 0.5 gives offset 0 and positionOffset -0.5 for type 2, but offset -0.5 and positionOffset 0
    // for the other types.
    const double inset = -static_cast<double>(param.indentDistance);
    const double offset = type == 2 ? 0.0 : inset;
    const double positionOffset = type == 2 ? inset : 0.0;
    pathHelper->genOffsetPathVertex(
        outlinePolygons, type, 0, false, static_cast<double>(param.scanAngle), param.lineInterval,
        offset, positionOffset, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, KeepOrder);
    genGCodeGeometryToScene(ContourParam());
}

glm::polygon LaserPathGenerator::getLineClipper(Mesh* mesh, bool transform)
{
    if (scene == nullptr)
        return {};
    return SpecialPaths::lineMeshOutline(*scene, mesh, transform);
}

void LaserPathGenerator::genGCodeGeometryToScene(ContourParam param)
{
    if (scene == nullptr)
        return;
    double unused = 0.0;
    SpecialPaths::publishPreview(*scene, pathHelper, param, gcodeMeshesUuidMap, unused,
                                 SpecialPaths::PreviewRules::Laser);
}

// Works all or nothing: if the third picture fails, the planes of the first two go as well, and
// the previews removed at the start do not come back. Success leaves code as the caller set it, so
// it needs a starting value.
LaserPathGenerator::PreviewMap LaserPathGenerator::generateToScene1(LaserImageParam& param,
                                                                    int& code)
{
    SpecialPaths::removePreviousPreviews(scene, gcodeMeshesUuidMap);
    if (scene == nullptr)
        return gcodeMeshesUuidMap;
    try {
        for (Mesh* mesh : selectedMeshes) {
            if (mesh == nullptr || mesh->kind != MeshType::Image)
                continue;
            const QImage raster = SpecialPaths::prepareLaserRaster(mesh, param, imageServices);
            if (raster.isNull()) {
                dropPlacedPreviews(scene, gcodeMeshesUuidMap);
                code = -1;
                return {};
            }
            Mesh* plane = SpecialPaths::placeLaserRaster(*scene, mesh, raster, param.lineInterval);
            // Filed right after placing, because the clean-up finds planes only through this map.
            // All planes share key 0.
            gcodeMeshesUuidMap[0].push_back(plane->uuid);
        }
    } catch (...) {
        dropPlacedPreviews(scene, gcodeMeshesUuidMap);
        throw;
    }
    return gcodeMeshesUuidMap;
}

QImage LaserPathGenerator::rotateImage(const QImage& image, double angle, const QColor& fill) const
{
    return SpecialPaths::rotateLaserImage(image, angle, fill);
}

std::pair<int, float> LaserPathGenerator::contain2D(Mesh* first, Mesh* second) const
{
    return SpecialPaths::contain2D(first, second);
}

std::vector<int> LaserPathGenerator::computeInsideOrNot(const std::vector<Mesh*>& meshes) const
{
    return SpecialPaths::computeInsideOrNot(meshes);
}

std::vector<std::vector<Mesh*>>
LaserPathGenerator::groupMeshesForOffset(const std::vector<Mesh*>& meshes) const
{
    return SpecialPaths::groupMeshesForOffset(meshes);
}
