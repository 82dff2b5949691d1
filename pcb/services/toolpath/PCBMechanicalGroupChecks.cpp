// The mechanical builder's checks of one hole group and one outline, and
// the cutters they load.

#include "pcb/services/toolpath/PCBMechanicalToolpathBuilderDetail.h"

#include "library/CutterLibraryStore.h"
#include "model/Coordinates.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QObject>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using MechanicalDetail = PCBMechanicalToolpathBuilderDetail;
using Shared = PCBToolpathBuilderShared;

namespace {

// Compared with a tool's type to decide which of its diameters cuts, and whether the drill rules
// apply.
constexpr int kEngravingToolType = 3;
constexpr int kDrillToolType = 5;
// A hole this much wider than the cutter is milled rather than plunged.
constexpr double kPocketMarginMm = PCBToolRecommendationService::kMillingMarginMm;
// How far a hole's size may lie from its drill's: the drilling itself
// refuses a drill farther off.
constexpr double kDrillFitMm = 0.02;

// Refuses NaN and infinity as well as zero and negative values, so callers can use it to tell a
// usable dimension from an unset one.
bool positiveFiniteValue(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The caller keeps `seen` from one call to the next, so a mesh shared by two features is still
// listed once.
void appendOnce(const QStringList& from, QStringList& to, QSet<QString>& seen)
{
    for (const QString& id : from)
        Shared::appendUniqueMeshId(id, to, seen);
}

QString outlineLabel(PCBExecutionSide side)
{
    return QObject::tr("%1 board outline").arg(Shared::sideName(side));
}

// The centre of each of the feature's holes (a line mesh each, the
// entry's meshes holding them) in its machining side's frame, as the side's
// program reads it; none without a scene, a side or a vertex.
std::vector<glm::dvec2> featureCentres(Scene* scene, const ProjectInfo& project,
                                       PCBExecutionSide side, const PCBDrillFeatureInfo& feature)
{
    std::vector<glm::dvec2> centres;
    // Entry 0 serves Top and any side other than Bottom, entry 1 serves Bottom; a list too short
    // gives null and so no centres.
    const Coordinates* system =
        project.lstCoordinate.value(side == PCBExecutionSide::Bottom ? 1 : 0, nullptr);
    AxisNodeMesh* frame = scene && system ? scene->getCoordinateById(system->getUuid()) : nullptr;
    if (!frame)
        return centres;
    // The frame's matrix has to be current before it is inverted, or every centre would be off by
    // the pending move.
    frame->syncTransform();
    const glm::mat4 toFrame = glm::inverse(frame->worldMatrix);
    for (const QString& id : feature.objectReference.meshUuids)
        if (Mesh* root = scene->getMeshById(id.toStdString()))
            root->traverse([&](Mesh* mesh) {
                // Nodes without vertices only hold children, so they add no centre and do not
                // raise the hole count.
                if (!mesh->geometry || mesh->geometry->position.data.empty())
                    return;
                // Brings the mesh and its parents up to date before worldMatrix is read below.
                PCBOutlineGeometry::syncTransformChain(mesh);
                // The box starts inside out, so the first vertex sets both corners.
                glm::dvec2 low(std::numeric_limits<double>::max());
                glm::dvec2 high(std::numeric_limits<double>::lowest());
                for (const glm::vec3& v : mesh->geometry->position.data) {
                    const glm::vec4 p = toFrame * mesh->worldMatrix * glm::vec4(v, 1.0f);
                    low = glm::min(low, glm::dvec2(p.x, p.y));
                    high = glm::max(high, glm::dvec2(p.x, p.y));
                }
                // The middle of the bounding box, not the mean of the vertices, so unevenly spaced
                // points do not shift it: x from 2 to 4 gives 3.
                centres.push_back(0.5 * (low + high));
            });
    return centres;
}

// How many places a refusal lists before it counts the rest.
constexpr std::size_t kNamedPlaces = 8;

} // namespace

// Builds the phrase that refusals use for a feature, from its size and the places of its meshes.
// Without a scene or usable meshes it falls back to the size alone, in the singular. `several` may
// be null; otherwise it is written on every path, so the caller can choose the verb after the
// call.
QString MechanicalDetail::featureText(Scene* scene, const ProjectInfo& project,
                                      PCBExecutionSide side, const PCBDrillFeatureInfo& feature,
                                      bool* several)
{
    const QString size = QString::number(feature.featureSizeMm, 'g', 6);
    const bool slot = feature.featureType == PCBDrillFeatureType::Slot;
    const std::vector<glm::dvec2> centres = featureCentres(scene, project, side, feature);
    if (several)
        *several = centres.size() > 1;
    if (centres.empty())
        return slot ? QObject::tr("the %1 mm slot").arg(size)
                    : QObject::tr("the %1 mm hole").arg(size);
    QStringList places;
    // Ten holes list eight places, and the text then ends in "and 2 more".
    for (std::size_t i = 0; i < centres.size() && i < kNamedPlaces; ++i)
        places << QStringLiteral("X%1 Y%2").arg(QString::number(centres[i].x, 'f', 2),
                                                QString::number(centres[i].y, 'f', 2));
    QString place = places.join(QStringLiteral(", "));
    if (centres.size() > kNamedPlaces)
        place = QObject::tr("%1 and %2 more").arg(place).arg(centres.size() - kNamedPlaces);
    if (centres.size() == 1)
        return slot ? QObject::tr("the %1 mm slot at %2").arg(size, place)
                    : QObject::tr("the %1 mm hole at %2").arg(size, place);
    return slot ? QObject::tr("%1 slots of %2 mm at %3").arg(centres.size()).arg(size, place)
                : QObject::tr("%1 holes of %2 mm at %3").arg(centres.size()).arg(size, place);
}

// Reads the cutter afresh from the library by id, so a tool deleted since it was chosen is caught
// here. `tool` is to be used only when this returns true; otherwise `error` names the operation
// through `label`.
bool MechanicalDetail::loadTool(const QString& toolId, const QString& label, Tool& tool,
                                QString* error)
{
    if (toolId.trimmed().isEmpty()) {
        Shared::setError(error, QObject::tr("Select a machining tool for %1.").arg(label));
        return false;
    }
    if (!CutterLibraryStore::instance().getCutterFromSql(toolId, tool)) {
        Shared::setError(
            error, QObject::tr("The selected tool for %1 is no longer available.").arg(label));
        return false;
    }
    return true;
}

// The diameter that counts for the cut: a drill's drill diameter, an engraving tool's tip,
// otherwise the plain diameter. An unset special value falls through to the plain one, which is
// returned unchecked, so callers must still test that it is positive.
double MechanicalDetail::effectiveToolDiameter(const Tool& tool)
{
    if (tool.getToolType() == kDrillToolType && positiveFiniteValue(tool.getDrillDiameter()))
        return tool.getDrillDiameter();
    if (tool.getToolType() == kEngravingToolType && positiveFiniteValue(tool.getTipDiameter()))
        return tool.getTipDiameter();
    return tool.getDiameter();
}

namespace {

QString unassignedRefusal(Scene* scene, const ProjectInfo& project, const PCBDrillGroupInfo& group)
{
    // Each hole and slot no tool of the list fits is named where the user
    // looks for it.
    QStringList named;
    for (const PCBDrillFeatureInfo& feature : group.features)
        named << MechanicalDetail::featureText(scene, project, group.executionSide, feature);
    // Both texts go in through one arg call, so a percent sign within them is not taken for a
    // placeholder.
    return QObject::tr("Some holes are unassigned: no tool of the %1 drill list fits %2 (the "
                       "group of unassigned holes). Add or change tools in Drill Layer before "
                       "calculating.")
        .arg(Shared::sideName(group.executionSide), named.join(QStringLiteral(", ")));
}

// Whether the group's tool may machine the feature, and whether it pockets
// it (a milling tool in a hole wider than itself, or a slot) rather than
// plunging; false with the refusal naming the feature.
bool toolFitsFeature(Scene* scene, const ProjectInfo& project, const PCBDrillGroupInfo& group,
                     const MechanicalDetail::DrillGroupPathInput& input,
                     const PCBDrillFeatureInfo& feature, bool pin, const QString& label,
                     bool& pocket, QString* error)
{
    using Assign = PCBDrillToolAssignmentService;
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    bool several = false;
    const auto featureText = [&](const PCBDrillFeatureInfo& f) {
        // Also sets `several` as a side effect, which the messages below read.
        return MechanicalDetail::featureText(scene, project, group.executionSide, f, &several);
    };
    // "In the group, the hole ... does not match its tool.", or "... do not
    // match ..." for several.
    const auto notMatching = [&](const QString& label, const PCBDrillFeatureInfo& f) {
        // Must run before `several` is tested, since this call is what sets it.
        const QString named = featureText(f);
        return several ? QObject::tr("In the %1, %2 do not match its tool.").arg(label, named)
                       : QObject::tr("In the %1, %2 does not match its tool.").arg(label, named);
    };
    const bool drillTool = input.tool.getToolType() == kDrillToolType;
    const bool round = feature.featureType == PCBDrillFeatureType::RoundHole;
    // Cleared first, so drills, pins and the rounded small-hole group all leave here as plunged.
    pocket = false;
    if (drillTool) {
        // A dowel pin hole is excused from the diameter match but not from being round.
        if (!round || (!pin && !Assign::matchesTool(input.tool, feature))) {
            Shared::setError(error, QObject::tr("A Drill tool can only drill round holes with "
                                                "matching diameters. Reassign tools in Drill Layer "
                                                "before calculating.") +
                                        QLatin1Char(' ') + notMatching(label, feature));
            return false;
        }
        // A small hole drilled at its size rounded to 0.1 mm: the hole
        // comes out the drill's size, which the drilling refuses beyond
        // what a hole's size may give.
        if (!pin && std::abs(feature.featureSizeMm - input.toolDiameterMm) > kDrillFitMm + 1e-9) {
            // With a 0.8 mm drill, a 0.82 mm hole still passes, the tiny tolerance absorbing
            // rounding in the subtraction, while a 0.83 mm hole is refused as wider.
            const QString named = featureText(feature);
            Shared::setError(
                error,
                (several ? QObject::tr("In the %1, %2 are %3 than their %4 mm drill, which "
                                       "makes holes of its own size only. Add a drill of the "
                                       "holes' size in Drill Layer, or correct the holes in the "
                                       "drill file.")
                         : QObject::tr("In the %1, %2 is %3 than its %4 mm drill, which makes "
                                       "holes of its own size only. Add a drill of the hole's "
                                       "size in Drill Layer, or correct the hole in the drill "
                                       "file."))
                    .arg(label, named,
                         feature.featureSizeMm > input.toolDiameterMm ? QObject::tr("wider")
                                                                      : QObject::tr("narrower"),
                         QString::number(input.toolDiameterMm, 'g', 6)));
            return false;
        }
    } else if (!pin) {
        // Only a manual assignment is matched again here; an automatic one goes straight on to the
        // choice between plunging and pocketing.
        if (Assign::isManual(pcb, group.executionSide) &&
            !Assign::matchesTool(input.tool, feature)) {
            Shared::setError(error, QObject::tr("A tool no longer matches its assigned holes. "
                                                "Reassign tools in Drill Layer before "
                                                "calculating.") +
                                        QLatin1Char(' ') + notMatching(label, feature));
            return false;
        }
        // This group only plunges, so a slot cannot be machined in it and is refused instead of
        // being pocketed.
        if (group.roundedSmallHoleGroup) {
            if (!round) {
                Shared::setError(error, QObject::tr("A non-round hole cannot use the rounded "
                                                    "small-hole drilling group."));
                return false;
            }
        } else {
            // The rounded size is compared, not the measured one, so a slight excess in the file
            // does not by itself turn a plunge into a pocket.
            const double rounded =
                PCBToolRecommendationService::roundedHoleSizeMm(feature.featureSizeMm);
            // A slot is pocketed whatever its width. For a round hole the small tolerance keeps a
            // difference of exactly the margin on the pocket side.
            pocket = !round || rounded - input.toolDiameterMm >= kPocketMarginMm - 1e-9;
        }
    }
    return true;
}

} // namespace

// Checks a group and sorts its holes into plunged, pocketed and pin meshes, stopping at the first
// refusal. Without geometry it checks only settings and tools and leaves the three lists empty.
// After a false return `input` may be partly filled and must not be used to build operations.
bool MechanicalDetail::prepareDrillGroupPathInput(Scene* scene, const ProjectInfo& project,
                                                  const PCBDrillGroupInfo& group,
                                                  DrillGroupPathInput& input, QString* error,
                                                  bool withGeometry)
{
    using Assign = PCBDrillToolAssignmentService;
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // Comes before the tool is loaded, so the user reads which holes lack a tool rather than a
    // plain request to select one.
    if (Assign::isUnassignedGroup(group)) {
        Shared::setError(error, unassignedRefusal(scene, project, group));
        return false;
    }
    const QString size = QString::number(group.nominalToolDiameterMm, 'f', 1);
    const QString label = group.roundedSmallHoleGroup
                              ? QObject::tr("%1 %2 mm drilling group")
                                    .arg(Shared::sideName(group.executionSide), size)
                              : QObject::tr("%1 %2 mm corn-cutter group")
                                    .arg(Shared::sideName(group.executionSide), size);
    // The features must not be empty, as the loop below would otherwise check nothing.
    if (group.groupKey.isEmpty() || !positiveFiniteValue(group.nominalToolDiameterMm) ||
        group.features.isEmpty()) {
        Shared::setError(error,
                         QObject::tr("The feature information for %1 is invalid.").arg(label));
        return false;
    }
    if (!loadTool(group.toolId, label, input.tool, error))
        return false;
    input.toolDiameterMm = effectiveToolDiameter(input.tool);
    // A cutter without a usable diameter of its own is taken at the group's nominal one, so the
    // comparisons with hole sizes below always have a positive number.
    if (!positiveFiniteValue(input.toolDiameterMm))
        input.toolDiameterMm = group.nominalToolDiameterMm;
    // The lists are emptied because the caller may pass an input that was filled before.
    input.drillMeshIds.clear();
    input.pocketMeshIds.clear();
    input.pinMeshIds.clear();
    // One set per list: duplicates are dropped within a kind of hole, not across kinds.
    QSet<QString> drilled, pocketed, pinned;

    // A hole deeper than the cutter's flute keeps its chips: such a hole
    // is refused, as the other drilling operations refuse it.
    const double flute = input.tool.getFluteLength();
    const auto deeperThanFlute = [&](double depth) {
        // An unset flute length turns the check off. With a 2 mm flute, a depth of 2 mm passes and
        // 2.01 mm is refused.
        return positiveFiniteValue(flute) && depth > flute + 1e-6;
    };
    // The same for every through hole of the group, since it depends only on the stock and the
    // tool.
    const double throughDepth = throughHoleEndDepth(stockThickness(project), input.tool);
    for (const PCBDrillFeatureInfo& feature : group.features) {
        if (!feature.isValid()) {
            Shared::setError(error,
                             QObject::tr("An invalid hole feature is present in %1.").arg(label));
            return false;
        }
        // Pins have a depth of their own in place of the through depth, so the two kinds take
        // separate depth checks.
        const bool pin = isRegistrationPinFeature(pcb, feature);
        const double pinDepth = registrationPinEndDepth(pcb, group.executionSide, &input.tool);
        if (pin && !positiveFiniteValue(pinDepth)) {
            Shared::setError(error, QObject::tr("Set a valid positive end depth for Dowel Pins."));
            return false;
        }
        // An empty text means that the depth fits the flute; otherwise the text is itself the
        // refusal.
        if (pin && !pinDepthBeyondFluteText(pinDepth, input.tool).isEmpty()) {
            Shared::setError(error, pinDepthBeyondFluteText(pinDepth, input.tool));
            return false;
        }
        // Applies to plunged and pocketed holes alike, which is why it can come before that choice
        // is made.
        if (!pin && deeperThanFlute(throughDepth)) {
            Shared::setError(error, QObject::tr("The holes of %1 go %2 mm deep to pass through "
                                                "the board, deeper than the %3 mm flute of its "
                                                "tool: its chips could not leave them. Choose a "
                                                "tool with a longer flute.")
                                        .arg(label, QString::number(throughDepth, 'f', 2),
                                             QString::number(flute, 'f', 2)));
            return false;
        }
        bool pocket = false;
        // Placed ahead of the mesh lookup so that a tool that does not fit is reported even when
        // geometry is not asked for.
        if (!toolFitsFeature(scene, project, group, input, feature, pin, label, pocket, error))
            return false;
        if (!withGeometry)
            continue;
        // Looked up one feature at a time, so a single hole without meshes is refused rather than
        // hidden among the others.
        const QStringList meshes = referenceMeshes(scene, project, {feature.objectReference});
        if (meshes.isEmpty()) {
            Shared::setError(
                error, QObject::tr("No valid geometry is available for a %1 mm feature in %2.")
                           .arg(QString::number(feature.featureSizeMm, 'f', 3), label));
            return false;
        }
        // Pins are sorted out first, so a pin hole goes to the pin list whatever kind of tool the
        // group has.
        if (pin)
            appendOnce(meshes, input.pinMeshIds, pinned);
        else if (pocket)
            appendOnce(meshes, input.pocketMeshIds, pocketed);
        else
            appendOnce(meshes, input.drillMeshIds, drilled);
    }
    if (withGeometry && input.drillMeshIds.isEmpty() && input.pocketMeshIds.isEmpty() &&
        input.pinMeshIds.isEmpty()) {
        Shared::setError(error, QObject::tr("No valid geometry is available for %1.").arg(label));
        return false;
    }
    return true;
}

// Checks an outline taken from a mapped layer. The tool is loaded only to prove that it still
// exists and is then dropped; meshes are looked up only when geometry is asked for.
bool MechanicalDetail::validateMappedOutline(Scene* scene, const ProjectInfo& project,
                                             const PCBLayerStrategyInfo& process,
                                             PCBExecutionSide side, QString* error,
                                             bool withGeometry)
{
    Tool tool;
    if (!loadTool(process.toolId, outlineLabel(side), tool, error))
        return false;
    if (withGeometry && outlineProcessMeshes(scene, project, process, side).isEmpty()) {
        Shared::setError(error, QObject::tr("No valid geometry is available for the %1 board "
                                            "outline.")
                                    .arg(Shared::sideName(side)));
        return false;
    }
    return true;
}

// Checks an outline made from a fallback state, whose tool comes from the state and not from a
// process. Without geometry it succeeds as soon as the tool loads.
bool MechanicalDetail::validateFallbackOutline(Scene* scene, const ProjectInfo& project,
                                               const PCBOutlineFallbackState& state,
                                               PCBExecutionSide side, QString* error,
                                               bool withGeometry)
{
    Tool tool;
    if (!loadTool(state.toolId, outlineLabel(side), tool, error))
        return false;
    if (!withGeometry || !fallbackOutlineMeshes(scene, project, state, side).isEmpty())
        return true;
    if (state.contourMode == PCBOutlineFallbackMode::DoubleLine) {
        // Resolved again only for its message, which tells why the centre contour failed; the
        // general text stands in when there is none.
        const QString message =
            PCBOutlineCenterlineService::resolveRepresentation(scene, project, state, side).message;
        Shared::setError(error,
                         !message.isEmpty()
                             ? message
                             : QObject::tr("No valid double-line center contour is available "
                                           "for %1.")
                                   .arg(Shared::sideName(side)));
    } else {
        Shared::setError(error,
                         QObject::tr("No valid manual board-outline geometry is available for %1.")
                             .arg(Shared::sideName(side)));
    }
    return false;
}
