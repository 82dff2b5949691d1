// Board-outline loops taken out of the machining geometry of one side.

#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBNameBasedMeshId.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineContourExtraction.h"
#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/services/outline/PCBOutlineLoops.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"
#include "render/core/MeshBasicLineMaterial.h"
#include "scene/LineGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <QSet>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// Gathers the loops of the line meshes under `mesh`, in the order they are collected. A `seen` set
// passed through several calls skips a line already read, so a group and one of its own children
// listed side by side yield each loop once.
QList<OutlineContour> loopsBelow(Mesh* mesh, std::set<std::string>* seen = nullptr)
{
    QList<OutlineContour> loops;
    QList<Mesh*> lines;
    collectLineMeshes(mesh, lines);
    for (Mesh* line : lines) {
        if (seen) {
            if (seen->count(line->uuid))
                continue;
            seen->insert(line->uuid);
        }
        loops.append(extractClosedContours(line));
    }
    return loops;
}

// The middle of the bounding box, not a mean of the points, so extra vertices along one edge do
// not shift it.
glm::dvec2 boundsCentre(const OutlineContour& loop)
{
    return {0.5 * (loop.minX + loop.maxX), 0.5 * (loop.minY + loop.maxY)};
}

// Starts from loops[0], so the list must not be empty; outlineTargets tests both lists before
// mirroredOnto gets here. Areas compare without sign, because the sign only tells which way round
// a loop was walked.
glm::dvec2 largestLoopCentre(const QList<OutlineContour>& loops)
{
    int largest = 0;
    for (int k = 1; k < loops.size(); ++k)
        if (std::abs(loops[k].signedArea) > std::abs(loops[largest].signedArea))
            largest = k;
    return boundsCentre(loops[largest]);
}

// A double line chosen on the outline side, turned over onto the other
// side and moved onto that side's centreline.
QList<OutlineContour> mirroredOnto(const QList<OutlineContour>& source,
                                   const QList<OutlineContour>& representation)
{
    // Only x is turned over, about the centre of the largest source loop, then everything shifts
    // by d. With c = (10, 5) and a representation centred on (-10, 5), d is (-20, 0) and a point
    // at x = 12 lands on 20 - 12 - 20 = -12: two right of the old centre becomes two left of the
    // new one.
    const glm::dvec2 c = largestLoopCentre(source);
    const glm::dvec2 d = largestLoopCentre(representation) - c;
    QList<OutlineContour> moved = source;
    for (OutlineContour& loop : moved) {
        for (glm::dvec2& p : loop.points)
            p = glm::dvec2(2.0 * c.x - p.x + d.x, p.y + d.y);
        // Until this runs the bounds still describe the unmoved points, and outlineLoopsMatch
        // rejects on bounds first.
        computeContourMetrics(loop);
    }
    return moved;
}

// The loops to take out on `side`. An enabled fallback state decides alone: when it yields no
// loops the answer is empty and the Outline sources further down are not consulted.
QList<OutlineContour> outlineTargets(const ProjectInfo& project, PCBExecutionSide side,
                                     Scene* scene)
{
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    const PCBExecutionSide outlineSide = PCBOutlineSelectionService::sourceSide(pcb);
    const PCBOutlineFallbackState* state =
        outlineSide == PCBExecutionSide::Unassigned
            ? nullptr
            : PCBOutlineSelectionService::fallbackState(pcb, outlineSide);
    if (state && state->enabled && state->contourMode != PCBOutlineFallbackMode::Disabled) {
        QList<OutlineContour> sourceLoops;
        std::set<std::string> seen;
        for (const PCBObjectReference& reference : state->objectReferences)
            for (const QString& uuid : reference.meshUuids)
                if (Mesh* mesh = scene->getMeshById(uuid.toStdString()))
                    sourceLoops.append(loopsBelow(mesh, &seen));
        if (side == outlineSide || sourceLoops.isEmpty())
            return sourceLoops;
        const PCBOutlineRepresentation representation =
            PCBOutlineCenterlineService::resolveRepresentation(scene, project, *state, side);
        Mesh* mesh = representation.resolved
                         ? scene->getMeshById(representation.meshId.toStdString())
                         : nullptr;
        const QList<OutlineContour> representationLoops =
            mesh ? extractClosedContours(mesh) : QList<OutlineContour>();
        // Without a resolved line on this side there is nothing to align to, and mirroredOnto
        // would index an empty list.
        if (representationLoops.isEmpty())
            return {};
        // A single line's representation is itself the outline on this side. For a double line it
        // is only the anchor onto which the two chosen lines are mirrored.
        if (state->contourMode == PCBOutlineFallbackMode::SingleLine)
            return representationLoops;
        return mirroredOnto(sourceLoops, representationLoops);
    }
    // No `seen` set is needed here: a loop listed twice only repeats a comparison in
    // matchesAnyTarget and cannot change its answer.
    QList<OutlineContour> targets;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (source.layerType != PCBLayerType::Outline ||
            !PCBSourceService::isMachiningEligible(source))
            continue;
        for (const Graphics* layer : PCBSourceService::graphicsForSourceSide(project, source, side))
            if (layer)
                for (const std::string& uuid : layer->getMeshesUuidList())
                    if (Mesh* mesh = scene->getMeshById(uuid))
                        targets.append(loopsBelow(mesh));
    }
    return targets;
}

bool matchesAnyTarget(const OutlineContour& loop, const QList<OutlineContour>& targets)
{
    for (const OutlineContour& target : targets)
        if (outlineLoopsMatch(loop, target))
            return true;
    return false;
}

void fold(std::uint64_t& h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

// Covers what was cut and what is left, with coordinates rounded to four decimals: 1.23456 counts
// as 12346, so a shift too small to change the rounding keeps the cached copy. The value also goes
// into the mesh id built by filteredMeshFor, so a change to this formula changes the ids that
// saved operations select.
std::uint64_t fingerprintOf(const std::set<std::uint64_t>& removed,
                            const std::vector<glm::vec3>& remaining)
{
    std::uint64_t h = 1469598103934665603ULL;
    fold(h, remaining.size());
    for (std::uint64_t index : removed)
        fold(h, index);
    for (const glm::vec3& v : remaining)
        for (float c : {v.x, v.y, v.z})
            fold(h, static_cast<std::uint64_t>(std::llround(static_cast<double>(c) * 10000.0)));
    return h;
}

// The filtered copy for `line`, reused while its fingerprint holds; empty
// when nothing remains.
QString filteredMeshFor(Mesh* line, PCBExecutionSide side, const std::set<std::uint64_t>& removed,
                        const std::vector<glm::vec3>& remaining, Scene* scene)
{
    // One line can have a separate copy for each side, since the two sides may lose different
    // loops.
    const QString key =
        QString::fromStdString(line->uuid) +
        (side == PCBExecutionSide::Bottom ? QStringLiteral("|bottom") : QStringLiteral("|top"));
    const std::uint64_t fingerprint = fingerprintOf(removed, remaining);
    QMap<QString, PCBOutlineSelectionTables::PCBFilteredGeometryEntry>& cache =
        PCBOutlineSelectionTables::filteredGeometryCache();
    const auto found = cache.find(key);
    if (found != cache.end()) {
        Mesh* old = scene->getMeshById(found->meshId.toStdString());
        if (old && found->fingerprint == fingerprint)
            return found->meshId;
        // A copy with another fingerprint is outdated and leaves the scene before it is deleted.
        // If the mesh was already gone, only the cache entry is dropped.
        if (old) {
            scene->remove(old);
            delete old;
        }
        cache.erase(found);
    }
    if (remaining.empty())
        return QString();
    // Named after what it is made of: the same copy made again (after the
    // project was reopened) has the id the saved operations select.
    const QString id =
        nameBasedMeshId((key + QLatin1Char('|') + QString::number(fingerprint, 16)).toUtf8());
    // The scene can hold this mesh while the cache does not know it; adopting it avoids a second
    // mesh with the same id.
    if (scene->getMeshById(id.toStdString())) {
        cache.insert(key, {fingerprint, id});
        return id;
    }
    auto* geometry = new LineGeometry();
    // The vertices are already in world coordinates, so the copy gets no transform of its own.
    geometry->setPos(remaining);
    auto* material = new MeshBasicLineMaterial(glm::vec3(0.0f), std::string(), false);
    auto* mesh = new Mesh(geometry, material, MeshType::Vector2D);
    mesh->name = "PCB outline-filtered machining geometry " + line->uuid;
    mesh->pickable = false;
    mesh->show(false);
    mesh->uuid = id.toStdString();
    scene->addNoSave(mesh);
    cache.insert(key, {fingerprint, id});
    return id;
}

} // namespace

// Replaces `meshIds` with the ids of the line meshes found under them: untouched lines keep their
// own id, lines that lose some segments are swapped for a filtered copy, and lines that lose all
// drop out. When an early return is taken the list stays as it was, group ids included. Past that
// point an id that yields no line mesh adds nothing to the result.
void PCBOutlineSelectionService::filterMatchingOutlineGeometry(Scene* scene,
                                                               const ProjectInfo& project,
                                                               PCBExecutionSide side,
                                                               QStringList& meshIds)
{
    if (meshIds.isEmpty())
        return;
    if (!scene)
        return;
    const QList<OutlineContour> targets = outlineTargets(project, side, scene);
    if (targets.isEmpty())
        return;

    QStringList result;
    QSet<QString> kept;
    const auto keep = [&result, &kept](const QString& id) {
        if (!id.isEmpty() && !kept.contains(id)) {
            kept.insert(id);
            result.append(id);
        }
    };
    for (const QString& id : meshIds) {
        QList<Mesh*> lines;
        collectLineMeshes(scene->getMeshById(id.toStdString()), lines);
        for (Mesh* line : lines) {
            const QString own = QString::fromStdString(line->uuid);
            const QList<OutlineContour> loops = extractClosedContours(line);
            std::set<std::uint64_t> removed;
            for (const OutlineContour& loop : loops)
                if (matchesAnyTarget(loop, targets))
                    removed.insert(loop.segmentStartIndices.begin(),
                                   loop.segmentStartIndices.end());
            if (removed.empty()) {
                keep(own);
                continue;
            }
            const std::vector<glm::vec3>& vertices = line->geometry->position.data;
            // Each removed entry stands for one segment, that is two vertices. Four removed out of
            // 8 vertices is the whole line, which is skipped; four out of 24 leaves 16 vertices
            // for a copy.
            if (2 * removed.size() >= vertices.size())
                continue;
            PCBOutlineGeometry::syncTransformChain(line);
            std::vector<glm::vec3> remaining;
            // Stepping by two makes i the same start index that the loops record. Segments too
            // short for the loop search appear in no loop and therefore stay in the copy.
            for (std::size_t i = 0; i + 1 < vertices.size(); i += 2) {
                if (removed.count(static_cast<std::uint64_t>(i)))
                    continue;
                for (std::size_t j : {i, i + 1}) {
                    const glm::vec4 w = line->worldMatrix * glm::vec4(vertices[j], 1.0f);
                    remaining.emplace_back(w.x, w.y, w.z);
                }
            }
            keep(filteredMeshFor(line, side, removed, remaining, scene));
        }
    }
    meshIds = result;
}
