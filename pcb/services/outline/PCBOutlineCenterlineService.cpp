/*
 * Turns the stored board-outline choice into one preview mesh on the wanted side, drawn from the
 * copper box, a single contour or the centerline of two. The three routes share a sequence: work
 * out the geometry, describe its inputs in a key, reuse the scope's preview if the key still
 * matches, and otherwise erase it and enter a new one. The mesh id is hashed from scope and key,
 * so equal inputs lead to the same id. Failures come back as an unresolved result with a message
 * for the user.
 */
#include "pcb/services/outline/PCBOutlineCenterlineService.h"

#include "pcb/model/PCBOutlineFallbackState.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBNameBasedMeshId.h"
#include "pcb/services/outline/PCBOutlineCenterlineGeometry.h"
#include "pcb/services/outline/PCBOutlineContourExtraction.h"
#include "pcb/services/outline/PCBOutlineCopperBox.h"
#include "pcb/services/outline/PCBOutlineCounterparts.h"
#include "pcb/services/outline/PCBOutlinePreviewMesh.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "pcb/services/source/PCBSourceService.h"

#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QObject>

#include <vector>

namespace {

using OutlineLayer = PCBSourceService::DerivedLayer;

struct RepresentationSides
{
    PCBExecutionSide source = PCBExecutionSide::Top;
    PCBExecutionSide target = PCBExecutionSide::Top;
};

bool representationTopOrBottom(PCBExecutionSide side)
{
    return side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom;
}

// The side the choice was made on, and the side its preview is wanted on
// (that same side unless Top or Bottom is asked for).
RepresentationSides sidesOf(const PCBOutlineFallbackState& state, PCBExecutionSide requested)
{
    // state.side wins when it is Top or Bottom; otherwise executionSide decides, and anything but
    // Bottom counts as Top. Both resulting sides are therefore Top or Bottom, which outlineLayerOf
    // relies on.
    RepresentationSides sides;
    if (representationTopOrBottom(state.side))
        sides.source = state.side;
    else
        sides.source = state.executionSide == PCBExecutionSide::Bottom ? PCBExecutionSide::Bottom
                                                                       : PCBExecutionSide::Top;
    sides.target = representationTopOrBottom(requested) ? requested : sides.source;
    return sides;
}

OutlineLayer outlineLayerOf(PCBExecutionSide side)
{
    return side == PCBExecutionSide::Bottom ? OutlineLayer::BottomOutline
                                            : OutlineLayer::TopOutline;
}

PCBOutlineRepresentation unresolved(const QString& message)
{
    PCBOutlineRepresentation result;
    result.message = message;
    return result;
}

PCBOutlineRepresentation resolvedAs(const QString& meshId, const QString& message)
{
    PCBOutlineRepresentation result;
    result.resolved = true;
    result.meshId = meshId;
    result.message = message;
    return result;
}

QString noOutlineSelected()
{
    return QObject::tr("No board outline is selected. Select contour objects in the canvas, then "
                       "use the current selection.");
}

QString sceneMissing()
{
    return QObject::tr("The PCB scene is not available.");
}

// Opens a key as version|source|target|mapping| and callers append the geometry. The version text
// also enters the mesh id through enterPreview, so changing it both forces a rebuild and gives the
// preview a new id, which operations saved with the old one do not select.
QString sideHeader(const char* version, const RepresentationSides& sides, const QString& mapping)
{
    return QLatin1String(version) + QLatin1Char('|') + outlineSideText(sides.source) +
           QLatin1Char('|') + outlineSideText(sides.target) + QLatin1Char('|') + mapping +
           QLatin1Char('|');
}

// The scope's preview when it was built from exactly `key` and is still in
// the scene.
const PCBOutlineRepresentationEntry* reusable(const QByteArray& scope, const QString& key,
                                              Scene* scene)
{
    // The scene is checked as well as the key, because the mesh can be gone while its entry
    // remains. `scene` must not be null. The returned entry belongs to the cache, so read it
    // before storing or erasing there.
    const PCBOutlineRepresentationEntry* entry = findRepresentation(scope);
    if (entry && entry->key == key && scene->getMeshById(entry->meshId.toStdString()))
        return entry;
    return nullptr;
}

// The mesh builder takes floats, while the geometry and the keys are computed from the double
// values.
std::vector<glm::vec2> singlePrecision(const QList<glm::dvec2>& points)
{
    std::vector<glm::vec2> result;
    result.reserve(points.size());
    for (const glm::dvec2& p : points)
        result.emplace_back(float(p.x), float(p.y));
    return result;
}

// Builds and enters the scope's preview, named as the side's outline layer.
QString enterPreview(const QByteArray& scope, const PCBOutlineRepresentationEntry& base,
                     const std::vector<glm::vec2>& points, float z, bool doubleLine,
                     const QString& name, PCBExecutionSide target, Scene* scene)
{
    const OutlineLayer layer = outlineLayerOf(target);
    // Named after the choice, its side and what it was built from, so that
    // the operations of a reopened project find it again once rebuilt.
    const QString id = PCBSourceService::derivedMeshPrefix(layer) +
                       nameBasedMeshId(scope + '|' + base.key.toUtf8());
    // The id depends on the scope and the key, so a mesh already carrying it was made for the same
    // inputs. It is kept, and only the registration and the entry below are renewed.
    if (!scene->getMeshById(id.toStdString())) {
        Mesh* mesh = buildOutlinePreviewMesh(points, z, doubleLine, name, QString());
        // Set before the mesh enters the scene, because this function and reusable() find it there
        // by this id.
        mesh->uuid = id.toStdString();
        scene->addNoSave(mesh);
    }
    PCBSourceService::registerDerivedLayer(layer, {id});
    // `base` arrives with its key filled in, since the id is made from it; only the mesh id is
    // added here.
    PCBOutlineRepresentationEntry entry = base;
    entry.meshId = id;
    storeRepresentation(scope, entry);
    return id;
}

// The copper box is drawn afresh on each side from the copper as it lies
// there, so it follows the layers however they were placed or mirrored.
PCBOutlineRepresentation resolveCopperBox(Scene* scene, const ProjectInfo& project,
                                          const PCBOutlineFallbackState& state,
                                          PCBExecutionSide side)
{
    // The sides come first because the box is measured on the target side, not mapped over from
    // the source side.
    const RepresentationSides sides = sidesOf(state, side);
    if (!scene)
        return unresolved(sceneMissing());
    const double margin = copperBoxMarginForTool(state.toolId);
    const PCBCopperBox box = copperBoxOnSide(project, sides.target, scene, margin);
    if (!box.valid)
        return unresolved(box.message);
    // No mapping text is needed, as the box comes from the target side's own copper. Its points go
    // into the key, so copper that moves the box makes the old preview unusable.
    QString key = sideHeader("copper-box-v1", sides, QString());
    contourSignature(key, box.points);
    const QString success = copperBoxText(margin);
    const QByteArray scope = representationScope(state, sides.target);
    if (const PCBOutlineRepresentationEntry* entry = reusable(scope, key, scene))
        return resolvedAs(entry->meshId, success);
    // Clears the scope's outdated preview before the new one is entered under a different id.
    eraseRepresentation(scene, scope);
    PCBOutlineRepresentationEntry entry;
    entry.key = key;
    entry.sameSide = sides.target == sides.source;
    const QString name = QStringLiteral("PCB copper-box outline %1 %2")
                             .arg(state.fallbackId, outlineSideText(sides.target));
    return resolvedAs(enterPreview(scope, entry, singlePrecision(box.points), float(box.z), false,
                                   name, sides.target, scene),
                      success);
}

} // namespace

// Picks the route by mode. DoubleLine goes to resolve(), SingleLine continues here, and any other
// mode counts as disabled. The copper box is a variant of SingleLine, so its flag has no effect in
// the double-line mode.
PCBOutlineRepresentation
PCBOutlineCenterlineService::resolveRepresentation(Scene* scene, const ProjectInfo& project,
                                                   const PCBOutlineFallbackState& state,
                                                   PCBExecutionSide side)
{
    if (PCBOutlineSelectionService::generatedLayerMissing(project))
        return unresolved(noOutlineSelected());
    if (state.contourMode == PCBOutlineFallbackMode::DoubleLine)
        return resolve(scene, project, state, side);
    if (state.contourMode != PCBOutlineFallbackMode::SingleLine)
        return unresolved(QObject::tr("The board-outline mode is disabled."));
    // Must precede the mesh count below: the box is computed from the copper and needs no selected
    // contour.
    if (state.copperBox)
        return resolveCopperBox(scene, project, state, side);

    const QList<Mesh*> meshes = outlineLineMeshes(scene, project, state.objectReferences);
    if (meshes.size() != 1)
        return unresolved(QObject::tr(
            "Select exactly one closed contour object for the single-line board outline."));
    PCBOutlineContour contour;
    QString message;
    if (!extractClosedContour(meshes.front(), contour, message))
        return unresolved(message);

    const RepresentationSides sides = sidesOf(state, side);
    // The cache lookup and the preview both call through `scene`, so a null one has to stop here.
    if (!scene)
        return unresolved(sceneMissing());
    // Stays ahead of the key and the conversion to floats, since both read contour.points after
    // this call and the key also needs the mapping's signature.
    const PCBOutlineSideMapping mapping = mapContourToSide(
        project, meshes, sides.source, sides.target, contour.points, contour.z, scene);

    // The mapping signature is part of the key, so a change in how the source side maps to the
    // target rebuilds the preview even when the contour is the same.
    QString key = sideHeader("single-line-side-v4", sides, mapping.signature);
    contourSignature(key, contour.points);
    const QString success = sides.target == sides.source
                                ? QObject::tr("A single closed board contour is selected.")
                                : QObject::tr("A mirrored single-line board contour is available.");
    const QByteArray scope = representationScope(state, sides.target);
    if (const PCBOutlineRepresentationEntry* entry = reusable(scope, key, scene))
        return resolvedAs(entry->meshId, success);

    // The old preview goes before the point count is checked, so a contour refused below does not
    // leave an outdated outline behind.
    eraseRepresentation(scene, scope);
    const std::vector<glm::vec2> points = singlePrecision(contour.points);
    if (points.size() < 3)
        return unresolved(
            QObject::tr("The selected contour does not contain enough usable edges."));
    PCBOutlineRepresentationEntry entry;
    entry.key = key;
    // A single-line preview has exactly one source mesh, so the entry can name it.
    entry.sourceMeshId = QString::fromStdString(meshes.front()->uuid);
    entry.sameSide = sides.target == sides.source;
    const QString name = QStringLiteral("PCB single-line outline %1 %2")
                             .arg(state.fallbackId, outlineSideText(sides.target));
    return resolvedAs(
        enterPreview(scope, entry, points, mapping.z, false, name, sides.target, scene), success);
}

// Builds the double-line preview from exactly two contours. It repeats the layer and mode checks
// of resolveRepresentation, so it does not depend on being reached through it.
PCBOutlineRepresentation PCBOutlineCenterlineService::resolve(Scene* scene,
                                                              const ProjectInfo& project,
                                                              const PCBOutlineFallbackState& state,
                                                              PCBExecutionSide side)
{
    if (PCBOutlineSelectionService::generatedLayerMissing(project))
        return unresolved(noOutlineSelected());
    if (state.contourMode != PCBOutlineFallbackMode::DoubleLine)
        return unresolved(QObject::tr("The board-outline mode is not Double line."));

    const QList<Mesh*> selected = outlineLineMeshes(scene, project, state.objectReferences);
    if (selected.size() != 2)
        return unresolved(QObject::tr(
            "Select exactly two closed contour objects for the double-line board outline."));
    const RepresentationSides sides = sidesOf(state, side);
    if (!scene)
        return unresolved(sceneMissing());

    // Contours that already lie on the target side need no mapping.
    QList<Mesh*> counterparts;
    const bool onTarget = sharedOutlineCounterparts(project, selected, sides.source, sides.target,
                                                    scene, counterparts);
    // From here on the contours are read from the target side when they exist there. Both lists
    // are locals that outlive the reference. The indexing below needs two meshes: `selected` has
    // been counted, and `counterparts` must hold as many when onTarget is true.
    const QList<Mesh*>& contourMeshes = onTarget ? counterparts : selected;
    PCBOutlineContour first;
    PCBOutlineContour second;
    QString message;
    // The second contour is not read once the first fails, so the message belongs to the first one
    // at fault.
    if (!extractClosedContour(contourMeshes[0], first, message) ||
        !extractClosedContour(contourMeshes[1], second, message))
        return unresolved(message);

    PCBOutlineCenterline centerline;
    // The order of the two contours does not matter here, as the outer one is found by area.
    if (!buildOutlineCenterline(first, second, centerline, message))
        return unresolved(message);

    // On the target side nothing is moved, so the height comes straight from the outer contour.
    // The fixed signature keeps such a key distinct from that of a preview mapped from the source
    // side, so the two are not taken for each other.
    PCBOutlineSideMapping mapping;
    if (onTarget) {
        mapping.z = static_cast<float>(centerline.outer.z);
        mapping.signature = QStringLiteral("shared-outline-target-leaves-v1");
    } else {
        // The centerline is mapped as a finished line, so its spacing is measured where the
        // contours lie and not after the move.
        mapping = mapContourToSide(project, selected, sides.source, sides.target, centerline.points,
                                   centerline.outer.z, scene);
    }

    // The key describes the two contours, not the resulting centerline. A change to how the
    // centerline is computed therefore goes unnoticed by the cache unless the version text changes
    // with it.
    const QString key = sideHeader("midpoint-side-v6", sides, mapping.signature) +
                        contourPairSignature(centerline.outer, centerline.inner);
    const QString success =
        QObject::tr("A centerline was generated between the two selected contours (spacing %1 mm).")
            .arg(QString::number(centerline.spacing, 'f', 3));
    const QByteArray scope = representationScope(state, sides.target);
    if (const PCBOutlineRepresentationEntry* entry = reusable(scope, key, scene))
        return resolvedAs(entry->meshId, success);

    // Reached only after the centerline has been built, so a selection refused earlier leaves the
    // scope's previous preview in place.
    eraseRepresentation(scene, scope);
    const std::vector<glm::vec2> points = singlePrecision(centerline.points);
    if (points.size() < 3)
        return unresolved(
            QObject::tr("The generated centerline does not contain enough usable edges."));
    // Unlike the single-line route, this one sets neither sourceMeshId nor sameSide. The line
    // comes from two meshes, so no single one could be named as its source.
    PCBOutlineRepresentationEntry entry;
    entry.key = key;
    const QString name = QStringLiteral("PCB double-line centerline %1 %2")
                             .arg(state.fallbackId, outlineSideText(sides.target));
    return resolvedAs(
        enterPreview(scope, entry, points, mapping.z, true, name, sides.target, scene), success);
}
