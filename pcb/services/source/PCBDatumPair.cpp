/*
 * Finds where the board lies on each side for automatic alignment, and switches the project
 * between the Top and Bottom execution sides. With a usable Outline source the datum pair comes
 * from the outline service. Otherwise the Top layers' box is carried to the Bottom by comparing
 * the placements the two sides' drawing meshes share. Side activation updates the project, the
 * coordinate systems and the camera together.
 */
#include "pcb/services/source/PCBSourceService.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "geometry/Aabb.h"
#include "model/Coordinates.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "render/core/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <QObject>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>

namespace {

// Drawing meshes of one side may differ by this much per matrix element.
constexpr float kSamePlacement = 1e-4f;
// Top and Bottom rotation and scale may differ by this much per element.
constexpr float kSameRotation = 1e-5f;

bool allFinite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

// A source counts only when it is parsed and refers to an object; an Outline layer that is not
// ready leaves the layer placements in use.
bool hasOutlineReference(const SchemeInfoPCB& pcb)
{
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.layerType == PCBLayerType::Outline && source.status == PCBParseStatus::Ready &&
            source.objectReference.hasReference())
            return true;
    return false;
}

QList<Graphics*> sideLayers(const ProjectInfo& project, PCBSourceSide side)
{
    QList<Graphics*> layers;
    for (const PCBSourceRecord& source : project.SchemeInfoPCB.sources)
        if (source.sourceSide == side && source.layerType != PCBLayerType::Ignore &&
            source.status == PCBParseStatus::Ready)
            layers << PCBSourceService::graphicsForReference(project, source.objectReference);
    return layers;
}

// The world matrix the side's drawing meshes share; false, with the
// message set, when there is none.
bool sidePlacement(const QList<Mesh*>& roots, glm::mat4& placement, PCBAlignmentDatumPair& pair)
{
    // The first drawing mesh found sets the placement and each later one is compared with it.
    // Being still `first` after the loop means the side has no drawing geometry.
    bool first = true;
    bool consistent = true;
    for (Mesh* root : roots) {
        PCBSourceService::syncMeshHierarchy(root);
        // Only ModelLayer roots can serve as reference; one root of another kind rejects the whole
        // side.
        if (root->kind != MeshType::ModelLayer) {
            pair.message =
                QObject::tr("The original PCB reference is unavailable. Please align manually.");
            return false;
        }
        root->traverse([&](Mesh* node) {
            if (!node->geometry || node->kind != MeshType::Vector2D)
                return;
            const glm::mat4& world = node->worldMatrix;
            if (!allFinite(world))
                consistent = false;
            // The comparison is written as a negated "<=" so that a NaN, for which every
            // comparison is false, counts as a mismatch.
            if (!first)
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        if (!(std::abs(world[c][r] - placement[c][r]) <= kSamePlacement))
                            consistent = false;
            if (first)
                placement = world;
            first = false;
        });
    }
    if (first || !consistent) {
        pair.message = QObject::tr("PCB layers on the same side have different placements or no "
                                   "original geometry. Please align manually.");
        return false;
    }
    return true;
}

// The orientation and the `viewFromAbove` flag are set together so that they agree.
void turnCamera(PCBExecutionSide side, Camera* camera)
{
    if (!camera)
        return;
    const bool fromAbove = side == PCBExecutionSide::Top;
    camera->toTopView(fromAbove);
    camera->viewFromAbove = fromAbove;
}

} // namespace

PCBAlignmentDatumPair PCBSourceService::alignmentDatumPair(const ProjectInfo& project, Scene* scene,
                                                           bool* usesSharedTopReference)
{
    const bool outline = hasOutlineReference(project.SchemeInfoPCB);
    // Reported before any check can fail, so the caller learns which reference applies even when
    // no pair results.
    if (usesSharedTopReference)
        *usesSharedTopReference = !outline;
    // Once an outline reference exists its result is final; there is no fallback to the layer
    // placements.
    if (outline)
        return PCBOutlineSelectionService::resolveAlignmentDatumPair(scene,
                                                                     project.SchemeInfoPCB.sources);

    PCBAlignmentDatumPair pair;
    if (!scene)
        return pair;

    glm::mat4 placements[2];
    glm::AABB topBox;
    const PCBSourceSide sides[2] = {PCBSourceSide::Top, PCBSourceSide::Bottom};
    for (int i = 0; i < 2; ++i) {
        const QList<Graphics*> layers = sideLayers(project, sides[i]);
        const QList<Mesh*> roots = rootMeshesOfGraphics(layers, scene);
        if (roots.isEmpty()) {
            pair.message = QObject::tr(
                "Automatic alignment requires PCB objects on both sides. Please align manually.");
            return pair;
        }
        // Only the Top box is measured; the Bottom box is derived from it below. `pair.top` is
        // therefore already filled when a later check returns unmatched.
        if (i == 0) {
            if (!layerRootsWorldBounds(layers, scene, topBox))
                return pair;
            pair.top.valid = true;
            pair.top.minX = topBox.min.x;
            pair.top.minY = topBox.min.y;
            pair.top.maxX = topBox.max.x;
            pair.top.maxY = topBox.max.y;
        }
        if (!sidePlacement(roots, placements[i], pair))
            return pair;
    }

    const glm::mat4& top = placements[0];
    const glm::mat4& bottom = placements[1];
    // Only the upper-left 2x2 part must agree, so the sides may lie any distance apart. A Bottom
    // mirrored in x fails here: 1 against -1 in the first element differs by 2.
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r)
            if (!(std::abs(top[c][r] - bottom[c][r]) <= kSameRotation)) {
                pair.message = QObject::tr(
                    "Top and Bottom have different rotation or scale. Please align manually.");
                return pair;
            }
    // A matrix this close to singular has no usable inverse; the negated test also catches NaN.
    if (!(std::abs(glm::determinant(top)) >= 1e-8f))
        return pair;

    // Takes a point from the Top placement back to board coordinates and on to the Bottom
    // placement. With Top moved by (10, 0) and Bottom by (110, 5), the centre (60, 40) becomes
    // (50, 40) and then (160, 45). Double precision limits rounding in the inverse.
    const glm::dmat4 carry = glm::dmat4(bottom) * glm::inverse(glm::dmat4(top));
    const glm::dvec3 centre = glm::dvec3(topBox.getCenter());
    const glm::dvec4 q = carry * glm::dvec4(centre, 1.0);
    if (!std::isfinite(q.x) || !std::isfinite(q.y))
        return pair;
    // As rotation and scale agree, the box keeps its size and is only shifted by the centre's
    // travel, (100, 5) in that example.
    pair.bottom = pair.top;
    pair.bottom.minX += q.x - centre.x;
    pair.bottom.maxX += q.x - centre.x;
    pair.bottom.minY += q.y - centre.y;
    pair.bottom.maxY += q.y - centre.y;
    // Set only here, after both sides have passed every check.
    pair.matched = true;
    return pair;
}

bool PCBSourceService::activateExecutionSide(const ProjectRecord& record, PCBExecutionSide side,
                                             PcbSceneContext* interaction)
{
    if (!interaction || (side != PCBExecutionSide::Top && side != PCBExecutionSide::Bottom))
        return false;
    // Runs before any project state is touched, so a failure leaves the active side as it was. The
    // error text is not passed on; the caller sees only false.
    if (side == PCBExecutionSide::Bottom) {
        QString error;
        if (!synchronizeSharedOutlineRepresentations(record, interaction, &error))
            return false;
    }
    ProjectInfo& project = record.info();
    Coordinates* coordinate =
        project.lstCoordinate.value(side == PCBExecutionSide::Bottom ? 1 : 0, nullptr);
    if (!coordinate || coordinate->getUuid().empty())
        return false;
    // The same index picks the coordinate system in `lstCoordinate`: 0 for Top, 1 for Bottom.
    project.emCurMachiningAngle = side == PCBExecutionSide::Bottom ? 1 : 0;
    // All systems are switched off first so that the chosen one ends up as the only active one.
    for (Coordinates* each : project.lstCoordinate)
        if (each)
            each->setActiveState(false);
    coordinate->setActiveState(true);
    interaction->activateCoordinateSystem(coordinate->getUuid());
    turnCamera(side, interaction->currentCamera());
    return true;
}

// Turns the camera alone; the active coordinate system and the project stay as they are.
void PCBSourceService::applyExecutionView(PCBExecutionSide side, PcbSceneContext* interaction)
{
    if (interaction && (side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom))
        turnCamera(side, interaction->currentCamera());
}
