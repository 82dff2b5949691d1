/*
 * Collects the holes and slots of one machining side from its drill layers and turns them into
 * tool groups. detectDrillGroups drives the run: it reads kind and size from the layer names,
 * files them as candidates by group key, drops line meshes met twice, adds the Top side's pins,
 * sorts the candidates and lets buildGroup merge each with the stored group of the same side and
 * key. The candidate list is what the steps hand on, and their order matters: pins join after the
 * duplicate pass, so that pass cannot remove them.
 */
#include "pcb/services/toolpath/PCBDrillGroupDetection.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "project/ProjectInfo.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <QRegularExpression>
#include <QUuid>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const QString kPinKey = QStringLiteral("registration-pins");

// Three fixed decimals give nearly equal sizes the same key: 0.6 and 0.6000001 both become
// "0.600". Stored groups are found again by this text, so another format would cut them off from
// their ids and chosen tools.
QString keyNumber(double value)
{
    return QString::number(value, 'f', 3);
}

// One drill line mesh already met in this run.
struct MeshSignature
{
    PCBDrillFeatureType type = PCBDrillFeatureType::Unknown;
    double sizeMm = 0.0;
    std::vector<glm::dvec3> points; // segment k is points 2k and 2k + 1
    // Corners of the box around all points, a cheap test before segments are compared.
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};
};

// Accepts zero and normal numbers of either sign. NaN, infinities and subnormal values are
// refused, so the distance tests further down do not have to deal with them.
bool usableCoordinate(double value)
{
    return value == 0.0 || std::isnormal(value);
}

// Builds the world-space signature of one line mesh. False means only that the mesh cannot be
// compared: removeDuplicateHoles then keeps it and does not remember it. `out` may be partly
// filled in that case.
bool meshSignatureOf(Mesh* mesh, const PCBDrillFeatureInfo& feature, MeshSignature& out)
{
    const Geometry* geometry = mesh->geometry;
    if (!geometry || geometry->drawMode != Geometry::kLines)
        return false;
    const std::vector<glm::vec3>& vertices = geometry->position.data;
    // Vertices are read in pairs, so an odd count is no segment list, and a mesh of fewer than
    // three segments (six vertices) is not compared.
    if (vertices.size() <= 5 || vertices.size() % 2 != 0)
        return false;
    // The comparison uses world positions, because equal local vertices placed at two spots are
    // two holes. The transform chain is therefore synchronised before worldMatrix is read.
    PCBOutlineGeometry::syncTransformChain(mesh);
    out.type = feature.featureType;
    out.sizeMm = feature.featureSizeMm;
    out.points.clear();
    out.points.reserve(vertices.size());
    for (const glm::vec3& vertex : vertices) {
        const glm::vec4 world = mesh->worldMatrix * glm::vec4(vertex, 1.0f);
        const glm::dvec3 point(world.x, world.y, world.z);
        if (!usableCoordinate(point.x) || !usableCoordinate(point.y) || !usableCoordinate(point.z))
            return false;
        out.points.push_back(point);
    }
    // front() is valid here, since the count check above leaves at least six points.
    out.min = out.max = out.points.front();
    for (const glm::dvec3& point : out.points) {
        out.min = glm::min(out.min, point);
        out.max = glm::max(out.max, point);
    }
    return true;
}

// World points are computed in float, so the same hole can come out slightly shifted. 10.0 and
// 10.000001 count as one point, 10.0 and 10.0001 do not.
bool closeTo(const glm::dvec3& a, const glm::dvec3& b)
{
    return glm::distance(a, b) <= 1e-5;
}

// Pairs each segment of one mesh with an unused segment of the other, in any order and in either
// direction, so an outline listed from another start point or the other way round still matches.
// Both meshes must have the same number of points, because `later` is indexed with the count of
// `earlier`.
bool sameSegments(const MeshSignature& earlier, const MeshSignature& later)
{
    const std::size_t count = earlier.points.size() / 2;
    std::vector<bool> matched(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::dvec3& a = earlier.points[2 * i];
        const glm::dvec3& b = earlier.points[2 * i + 1];
        bool found = false;
        for (std::size_t j = 0; j < count && !found; ++j) {
            // A segment is used up by its match; otherwise two coinciding segments could pair with
            // the same one and hide a difference.
            if (matched[j])
                continue;
            const glm::dvec3& c = later.points[2 * j];
            const glm::dvec3& d = later.points[2 * j + 1];
            if ((closeTo(a, c) && closeTo(b, d)) || (closeTo(a, d) && closeTo(b, c))) {
                matched[j] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool duplicates(const MeshSignature& earlier, const MeshSignature& later)
{
    // The cheap tests run first and spare most of the work of the quadratic segment match. The
    // point count must be compared before sameSegments, which relies on it.
    return earlier.type == later.type && std::abs(earlier.sizeMm - later.sizeMm) <= 1e-6 &&
           earlier.points.size() == later.points.size() && closeTo(earlier.min, later.min) &&
           closeTo(earlier.max, later.max) && sameSegments(earlier, later);
}

// The feature's line meshes; false when any of its ids finds nothing or
// leads to something that is not a line mesh.
bool featureLineMeshes(Scene* scene, const PCBDrillFeatureInfo& feature, QList<Mesh*>& meshes)
{
    const QStringList& ids = feature.objectReference.meshUuids;
    if (ids.isEmpty() || !scene)
        return false;
    for (const QString& id : ids) {
        Mesh* found = scene->getMeshById(id.toStdString());
        if (!found || !collectDrillLineMeshes(found, meshes))
            return false;
    }
    return true;
}

// Drops the meshes seen before; a feature left without meshes goes.
void removeDuplicateHoles(Scene* scene, QList<PCBDrillGroupCandidate>& candidates)
{
    // One list serves all candidates, so a repeat is found across layers, and the mesh met first
    // is the one that stays.
    std::vector<MeshSignature> seen;
    for (PCBDrillGroupCandidate& candidate : candidates) {
        QList<PCBDrillFeatureInfo> kept;
        for (PCBDrillFeatureInfo feature : candidate.features) {
            QList<Mesh*> meshes;
            // A feature whose meshes cannot all be resolved was not compared, so it stays with its
            // ids unchanged.
            if (!featureLineMeshes(scene, feature, meshes)) {
                kept.append(feature);
                continue;
            }
            QStringList keptIds;
            for (Mesh* mesh : meshes) {
                MeshSignature signature;
                const bool signed_ = meshSignatureOf(mesh, feature, signature);
                // Each kept mesh is remembered at once, so repeats inside one feature are found
                // too: of three meshes where the second equals the first, two ids remain.
                if (signed_ && std::any_of(seen.begin(), seen.end(), [&](const MeshSignature& s) {
                        return duplicates(s, signature);
                    }))
                    continue;
                keptIds.append(QString::fromStdString(mesh->uuid));
                if (signed_)
                    seen.push_back(std::move(signature));
            }
            if (keptIds.isEmpty())
                continue;
            // The ids now name the line meshes themselves, even where the layer referred to a
            // parent mesh.
            feature.objectReference.meshUuids = keptIds;
            kept.append(feature);
        }
        candidate.features = kept;
    }
}

// Returns the first Drill strategy of the side, or null. The pointer leads into
// pcb.layerStrategies and holds only while that list is unchanged.
const PCBLayerStrategyInfo* sideDrillStrategy(const SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    for (const PCBLayerStrategyInfo& strategy : pcb.layerStrategies)
        if (strategy.executionSide == side && strategy.layerType == PCBLayerType::Drill)
            return &strategy;
    return nullptr;
}

// Starts from a copy of the stored group with this side and key, so whatever is not overwritten
// below carries over, and then derives the hole lists again from the candidate. A tool is
// recommended only while toolId is empty, which keeps a tool the user chose.
PCBDrillGroupInfo buildGroup(const SchemeInfoPCB& pcb, PCBExecutionSide side,
                             const PCBDrillGroupCandidate& candidate)
{
    PCBDrillGroupInfo group;
    for (const PCBDrillGroupInfo& stored : pcb.drillGroups)
        if (stored.executionSide == side && stored.groupKey == candidate.groupKey) {
            group = stored;
            break;
        }
    // Only a group without an id gets new ids and takes its switch from the side's Drill strategy,
    // off when there is none. A continued group keeps its own switch.
    if (group.groupId.isEmpty()) {
        group.groupId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        group.taskId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const PCBLayerStrategyInfo* strategy = sideDrillStrategy(pcb, side);
        group.machiningEnabled = strategy && strategy->machiningEnabled;
    } else if (candidate.groupKey == kPinKey &&
               std::abs(group.nominalToolDiameterMm - candidate.nominalToolDiameterMm) > 1e-4) {
        // Another pin diameter needs another drill.
        group.toolId.clear();
    }
    group.executionSide = side;
    group.groupKey = candidate.groupKey;
    group.nominalToolDiameterMm = candidate.nominalToolDiameterMm;
    group.roundedSmallHoleGroup = candidate.roundedSmallHoleGroup;
    group.features = candidate.features;
    // The sort is stable, so features of equal kind and size stay in collection order.
    // holeReferences is filled in this order too.
    std::stable_sort(group.features.begin(), group.features.end(),
                     [](const PCBDrillFeatureInfo& a, const PCBDrillFeatureInfo& b) {
                         if (a.featureType != b.featureType)
                             return a.featureType < b.featureType;
                         return a.featureSizeMm < b.featureSizeMm;
                     });

    group.holeDiametersMm.clear();
    group.holeReferences.clear();
    bool anyValid = false;
    for (const PCBDrillFeatureInfo& feature : group.features) {
        if (!feature.isValid())
            continue;
        // The first valid feature sets the kind; a later one of another kind turns it to Unknown,
        // where it stays.
        if (!anyValid)
            group.featureType = feature.featureType;
        else if (group.featureType != feature.featureType)
            group.featureType = PCBDrillFeatureType::Unknown;
        anyValid = true;
        // Sizes within 1e-4 mm are listed as one diameter, so 0.8 and 0.80005 appear once, while
        // each valid feature still adds its own reference.
        const bool listed =
            std::any_of(group.holeDiametersMm.begin(), group.holeDiametersMm.end(),
                        [&](double d) { return std::abs(d - feature.featureSizeMm) <= 1e-4; });
        if (!listed)
            group.holeDiametersMm.append(feature.featureSizeMm);
        group.holeReferences.append(feature.objectReference);
    }
    if (!anyValid)
        group.featureType = PCBDrillFeatureType::Unknown;
    std::sort(group.holeDiametersMm.begin(), group.holeDiametersMm.end());

    if (group.toolId.isEmpty()) {
        using Service = PCBToolRecommendationService;
        const double nominal = candidate.nominalToolDiameterMm;
        // Pins are tested first because they set neither flag and would otherwise end in the last
        // branch, which serves the corn groups.
        if (candidate.groupKey == kPinKey)
            group.toolId = Service::recommendToolId(PCBToolRole::RegistrationPinDrilling, nominal);
        else if (candidate.roundedSmallHoleGroup)
            group.toolId = Service::recommendToolId(PCBToolRole::HoleDrilling, nominal);
        else if (candidate.slotGroup)
            group.toolId = Service::recommendSlotToolId(nominal);
        else
            group.toolId = Service::recommendToolId(PCBToolRole::SlotMilling, nominal);
    }
    return group;
}

} // namespace

bool drillFeatureFromLayerName(const QString& name, PCBDrillFeatureType& type, double& sizeMm)
{
    static const QRegularExpression kinded(
        QStringLiteral("--\\s*(hole|slot)\\s*--\\s*([0-9]+(?:\\.[0-9]+)?)\\s*mm\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(QStringLiteral("--\\s*([0-9]+(?:\\.[0-9]+)?)\\s*mm\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = name.trimmed();
    QString number;
    PCBDrillFeatureType kind = PCBDrillFeatureType::RoundHole;
    // The form with a kind must be tried first, because the plain pattern also matches its tail:
    // "--slot-- 1.2 mm" ends in "-- 1.2 mm" and would be taken for a round hole.
    const QRegularExpressionMatch first = kinded.match(trimmed);
    if (first.hasMatch()) {
        if (first.captured(1).compare(QLatin1String("slot"), Qt::CaseInsensitive) == 0)
            kind = PCBDrillFeatureType::Slot;
        number = first.captured(2);
    } else {
        const QRegularExpressionMatch second = plain.match(trimmed);
        if (!second.hasMatch())
            return false;
        number = second.captured(1);
    }
    bool converted = false;
    const double size = number.toDouble(&converted);
    if (!converted || !std::isfinite(size) || size <= 0.0 || size > 100.0)
        return false;
    // The outputs are written only after all checks, so the caller's values stay as they were on
    // false.
    type = kind;
    sizeMm = size;
    return true;
}

void collectDrillFeature(QList<PCBDrillGroupCandidate>& candidates, int featureType, double sizeMm,
                         const PCBObjectReference& reference, bool registrationPin)
{
    const auto type = static_cast<PCBDrillFeatureType>(registrationPin ? 1 : featureType);
    if (type == PCBDrillFeatureType::Unknown || !std::isfinite(sizeMm) || sizeMm <= 0.0 ||
        sizeMm > 100.0)
        return;
    // The rounded size only chooses the group of a hole or slot; the feature itself stores the
    // exact size.
    const double rounded = PCBToolRecommendationService::roundedHoleSizeMm(sizeMm);
    PCBDrillGroupCandidate made;
    if (registrationPin) {
        made.groupKey = kPinKey;
        made.nominalToolDiameterMm = sizeMm;
    } else if (type == PCBDrillFeatureType::Slot) {
        made.groupKey = QStringLiteral("slot-") + keyNumber(rounded);
        made.nominalToolDiameterMm = rounded;
        made.slotGroup = true;
    } else if (rounded <= 0.6) {
        // Small holes are drilled at their own size, with one group for each tenth of a
        // millimetre.
        const double tenth = SchemeCommFunc::roundToolParamToTenth(rounded);
        made.groupKey = QStringLiteral("drill-rounded-") + keyNumber(tenth);
        made.nominalToolDiameterMm = tenth;
        made.roundedSmallHoleGroup = true;
    } else {
        // Larger holes take the widest of three bits that is not wider than the hole: a rounded
        // size of 0.8 gives 0.6, 1.2 gives 1.0 and 3.0 gives 1.5. Holes of 1.2 and 1.4 mm
        // therefore share "corn-1.000".
        const double corn = rounded < 1.0 ? 0.6 : (rounded < 1.5 ? 1.0 : 1.5);
        made.groupKey = QStringLiteral("corn-") + keyNumber(corn);
        made.nominalToolDiameterMm = corn;
    }
    auto candidate =
        std::find_if(candidates.begin(), candidates.end(),
                     [&](const PCBDrillGroupCandidate& c) { return c.groupKey == made.groupKey; });
    if (candidate == candidates.end()) {
        candidates.append(made);
        // Appending may move the list's storage, so the iterator is taken anew.
        candidate = candidates.end() - 1;
    }
    PCBDrillFeatureInfo feature;
    feature.featureType = type;
    feature.featureSizeMm = sizeMm;
    feature.objectReference = reference;
    if (feature.isValid())
        candidate->features.append(feature);
}

// A line mesh ends the descent, and its own children are not visited. On false, `out` may already
// hold meshes of earlier branches, so it must not be used then.
bool collectDrillLineMeshes(Mesh* mesh, QList<Mesh*>& out)
{
    if (!mesh)
        return false;
    if (mesh->kind == MeshType::Vector2D && mesh->geometry &&
        !mesh->geometry->position.data.empty()) {
        out.append(mesh);
        return true;
    }
    if (mesh->children.empty())
        return false;
    for (Mesh* child : mesh->children)
        if (!collectDrillLineMeshes(child, out))
            return false;
    return true;
}

QList<PCBDrillGroupInfo> detectDrillGroups(Scene* scene, const ProjectInfo& info,
                                           PCBExecutionSide side)
{
    const SchemeInfoPCB& pcb = info.SchemeInfoPCB;
    QList<PCBDrillGroupCandidate> candidates;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (source.executionSide != side || source.layerType != PCBLayerType::Drill ||
            !PCBSourceService::isMachiningEligible(source))
            continue;
        for (const Graphics* layer : PCBSourceService::graphicsForSource(info, source)) {
            if (!layer)
                continue;
            PCBDrillFeatureType type = PCBDrillFeatureType::Unknown;
            double size = 0.0;
            if (!drillFeatureFromLayerName(layer->getName(), type, size))
                continue;
            PCBObjectReference reference;
            reference.graphicsId = layer->getId();
            // One layer becomes one feature, however many meshes it has.
            for (const std::string& uuid : layer->getMeshesUuidList())
                reference.meshUuids.append(QString::fromStdString(uuid));
            reference.referenceState = PCBReferenceState::Valid;
            collectDrillFeature(candidates, static_cast<int>(type), size, reference, false);
        }
    }
    removeDuplicateHoles(scene, candidates);
    // A candidate is empty when its holes were all duplicates or invalid. Walking backwards keeps
    // the indexes still to be visited correct after a removal.
    for (int i = candidates.size() - 1; i >= 0; --i)
        if (candidates[i].features.isEmpty())
            candidates.removeAt(i);

    const PCBRegistrationPinState& pins = pcb.registrationPins;
    const auto usablePin = [](const PCBPointInfo& point) {
        return point.geometryReference.referenceState == PCBReferenceState::Valid &&
               point.geometryReference.hasReference();
    };
    if (side == PCBExecutionSide::Top && pins.enabled &&
        pins.executionSide == PCBExecutionSide::Top &&
        std::any_of(pins.positions.begin(), pins.positions.end(), usablePin)) {
        for (const PCBPointInfo& point : pins.positions)
            if (usablePin(point))
                collectDrillFeature(candidates, static_cast<int>(PCBDrillFeatureType::RoundHole),
                                    pins.diameterMm, point.geometryReference, true);
    }

    // Small drilled groups come first, then the rest by tool diameter, for example drills 0.3 and
    // 0.5 before bits 0.6 and 1.0. Being stable, the sort leaves a slot and a corn group of equal
    // diameter in the order they were met.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PCBDrillGroupCandidate& a, const PCBDrillGroupCandidate& b) {
                         if (a.roundedSmallHoleGroup != b.roundedSmallHoleGroup)
                             return a.roundedSmallHoleGroup;
                         return a.nominalToolDiameterMm < b.nominalToolDiameterMm;
                     });
    QList<PCBDrillGroupInfo> groups;
    for (const PCBDrillGroupCandidate& candidate : candidates)
        groups.append(buildGroup(pcb, side, candidate));
    return groups;
}
