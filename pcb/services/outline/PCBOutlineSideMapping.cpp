#include "pcb/services/outline/PCBOutlineSideMapping.h"

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/services/source/PCBSourceService.h"

#include "geometry/Aabb.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr float kSingularPlacement = 1e-8f;
constexpr float kSameTransform = 1e-4f;
constexpr float kHomogeneous = 1e-8f;

bool finiteMatrix(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

bool isTopOrBottom(PCBExecutionSide side)
{
    return side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom;
}

bool isSharedOutlineSource(const PCBSourceRecord& source)
{
    return source.sourceSide == PCBSourceSide::SharedMechanical &&
           source.layerType == PCBLayerType::Outline && source.objectReference.hasReference() &&
           source.sharedBottomObjectReference.hasReference();
}

const PCBObjectReference& referenceFor(const PCBSourceRecord& source, PCBExecutionSide side)
{
    return side == PCBExecutionSide::Bottom ? source.sharedBottomObjectReference
                                            : source.objectReference;
}

// `mesh` is `ancestor` or lies below it.
bool within(const Mesh* mesh, const Mesh* ancestor)
{
    for (const Mesh* node = mesh; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

std::optional<glm::mat4> placementTransform(const PCBSourceRecord& shared,
                                            const QList<Mesh*>& selected, PCBExecutionSide source,
                                            PCBExecutionSide target, Scene* scene)
{
    const QStringList& from = referenceFor(shared, source).meshUuids;
    const QStringList& to = referenceFor(shared, target).meshUuids;
    if (from.isEmpty() || to.size() != from.size())
        return std::nullopt;
    std::set<const Mesh*> covered;
    std::optional<glm::mat4> kept;
    for (int k = 0; k < from.size(); ++k) {
        Mesh* a = scene->getMeshById(from[k].toStdString());
        Mesh* b = scene->getMeshById(to[k].toStdString());
        if (!a || !b)
            continue;
        if (!selected.isEmpty()) {
            bool any = false;
            for (const Mesh* mesh : selected)
                if (mesh && within(mesh, a)) {
                    covered.insert(mesh);
                    any = true;
                }
            if (!any)
                continue;
        }
        PCBOutlineGeometry::syncTransformChain(a);
        PCBOutlineGeometry::syncTransformChain(b);
        const float det = glm::determinant(a->worldMatrix);
        if (!std::isfinite(det) || std::abs(det) <= kSingularPlacement)
            return std::nullopt;
        const glm::mat4 t = b->worldMatrix * glm::inverse(a->worldMatrix);
        if (!finiteMatrix(t))
            return std::nullopt;
        if (kept)
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    if (!(std::abs(t[c][r] - (*kept)[c][r]) <= kSameTransform))
                        return std::nullopt;
        kept = t;
        if (selected.isEmpty())
            return kept;
    }
    if (!kept)
        return std::nullopt;
    for (const Mesh* mesh : selected)
        if (mesh && !covered.count(mesh))
            return std::nullopt;
    return kept;
}

QString sharedSignature(const glm::mat4& m)
{
    QString text = QStringLiteral("shared-outline-root-v1|");
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            text += QString::number(m[c][r], 'f', 6) + QLatin1Char(',');
    return text;
}

QString fixed4(double value)
{
    return QString::number(value, 'f', 4);
}

} // namespace

bool graphicsWorldBounds(const QList<Graphics*>& layers, Scene* scene, glm::AABB& box)
{
    std::set<std::string> seen;
    for (const Graphics* layer : layers) {
        if (!layer || !scene)
            continue;
        for (const std::string& uuid : layer->getMeshesUuidList()) {
            if (!seen.insert(uuid).second)
                continue;
            Mesh* mesh = scene->getMeshById(uuid);
            if (!mesh)
                continue;
            PCBOutlineGeometry::syncTransformChain(mesh);
            mesh->traverse([&box](Mesh* node) {
                node->syncTransform();
                // An outline cut's tabs hang under the outline they hold,
                // reaching past it: they are the operation's, not the
                // board's, as every mesh's own box leaves them out.
                if (node->kind == MeshType::TabMarker)
                    return;
                node->updateBoundingBox();
                box.extend(node->getWorldBounds());
            });
        }
    }
    return !box.isEmpty();
}

bool sidePlacementCenter(const ProjectInfo& project, PCBExecutionSide side, Scene* scene,
                         glm::vec3& center)
{
    const Coordinates* system =
        project.lstCoordinate.value(side == PCBExecutionSide::Bottom ? 1 : 0, nullptr);
    if (!system || !scene)
        return false;
    QSet<const Graphics*> excluded;
    for (const PCBSourceRecord& source : project.SchemeInfoPCB.sources)
        if (source.layerType == PCBLayerType::Silkscreen ||
            source.layerType == PCBLayerType::Ignore)
            for (const Graphics* layer :
                 PCBSourceService::graphicsForSourceSide(project, source, side))
                excluded.insert(layer);
    std::set<std::string> seen;
    glm::AABB box;
    for (const Graphics* layer : system->getGraphics()) {
        if (!layer || excluded.contains(layer))
            continue;
        for (const std::string& uuid : layer->getMeshesUuidList()) {
            if (!seen.insert(uuid).second)
                continue;
            if (Mesh* mesh = scene->getMeshById(uuid)) {
                PCBOutlineGeometry::syncTransformChain(mesh);
                box.extend(mesh->getWorldBounds());
            }
        }
    }
    if (box.isEmpty())
        return false;
    center = box.getCenter();
    return true;
}

PCBOutlineSideMapping mapContourToSide(const ProjectInfo& project, const QList<Mesh*>& selected,
                                       PCBExecutionSide source, PCBExecutionSide target,
                                       QList<glm::dvec2>& points, double z, Scene* scene)
{
    PCBOutlineSideMapping mapping;
    const float z0 = static_cast<float>(z);
    mapping.z = z0;
    if (target == source) {
        mapping.signature = QStringLiteral("same-side-v1");
        return mapping;
    }

    const QList<PCBSourceRecord>& sources = project.SchemeInfoPCB.sources;
    std::optional<glm::mat4> matrix;
    if (scene && isTopOrBottom(source) && isTopOrBottom(target) && !sources.isEmpty()) {
        std::optional<glm::mat4> candidate;
        for (const PCBSourceRecord& shared : sources) {
            if (!isSharedOutlineSource(shared))
                continue;
            if ((matrix = placementTransform(shared, selected, source, target, scene)))
                break;
            const QList<Graphics*> fromLayers =
                PCBSourceService::graphicsForSourceSide(project, shared, source);
            const QList<Graphics*> toLayers =
                PCBSourceService::graphicsForSourceSide(project, shared, target);
            glm::AABB fromBox;
            glm::AABB toBox;
            if (!graphicsWorldBounds(fromLayers, scene, fromBox) ||
                !graphicsWorldBounds(toLayers, scene, toBox))
                continue;
            const glm::vec3 cs = fromBox.getCenter();
            const glm::vec3 cd = toBox.getCenter();
            const glm::mat4 mirror = glm::translate(glm::mat4(1.0f), cd) *
                                     glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}) *
                                     glm::translate(glm::mat4(1.0f), -cs);
            if (!finiteMatrix(mirror))
                continue;
            bool ownLayer = selected.isEmpty();
            for (const Mesh* mesh : selected)
                for (const Graphics* layer : fromLayers)
                    for (const std::string& uuid :
                         layer ? layer->getMeshesUuidList() : std::vector<std::string>())
                        if (const Mesh* root = scene->getMeshById(uuid))
                            ownLayer = ownLayer || (mesh && within(mesh, root));
            if (ownLayer) {
                matrix = mirror;
                break;
            }
            if (!candidate)
                candidate = mirror;
        }
        if (!matrix)
            matrix = candidate;
    }

    if (matrix) {
        for (int i = 0; i < points.size(); ++i) {
            glm::vec4 q = *matrix * glm::vec4(float(points[i].x), float(points[i].y), z0, 1.0f);
            if (std::abs(q.w) > kHomogeneous)
                q /= q.w;
            points[i] = glm::dvec2(q.x, q.y);
            if (i == 0)
                mapping.z = q.z;
        }
        mapping.signature = sharedSignature(*matrix);
        return mapping;
    }

    glm::dvec2 contourCentre(0.0);
    if (!points.isEmpty()) {
        glm::dvec2 low = points.front();
        glm::dvec2 high = points.front();
        for (const glm::dvec2& p : points) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        contourCentre = (low + high) / 2.0;
    }
    const PCBAlignmentDatumPair datums =
        PCBSourceService::alignmentDatumPair(project, scene, nullptr);
    const auto centreOf = [](const PCBAlignmentDatum& d) {
        return glm::dvec2((d.minX + d.maxX) / 2.0, (d.minY + d.maxY) / 2.0);
    };
    const glm::dvec2 sourceDatum =
        centreOf(source == PCBExecutionSide::Bottom ? datums.bottom : datums.top);
    const glm::dvec2 targetDatum =
        centreOf(target == PCBExecutionSide::Bottom ? datums.bottom : datums.top);
    const bool useDatums = datums.matched && datums.top.valid && datums.bottom.valid &&
                           std::isfinite(sourceDatum.x) && std::isfinite(sourceDatum.y) &&
                           std::isfinite(targetDatum.x) && std::isfinite(targetDatum.y);
    glm::vec3 targetPlacement(0.0f);
    const bool hasTarget = sidePlacementCenter(project, target, scene, targetPlacement);

    QString method;
    glm::vec3 from;
    glm::vec3 to;
    if (useDatums) {
        method = QStringLiteral("alignment-datum-v1");
        from = glm::vec3(float(sourceDatum.x), float(sourceDatum.y), z0);
        to = glm::vec3(float(targetDatum.x), float(targetDatum.y),
                       hasTarget ? targetPlacement.z : z0);
    } else {
        method = QStringLiteral("placement-center-v1");
        glm::vec3 sourcePlacement(0.0f);
        const bool hasSource = sidePlacementCenter(project, source, scene, sourcePlacement);
        const glm::vec3 own(float(contourCentre.x), float(contourCentre.y), z0);
        from = hasTarget && hasSource ? sourcePlacement : own;
        to = hasTarget ? targetPlacement : own;
    }
    const double dx = double(to.x) - double(from.x);
    const double dy = double(to.y) - double(from.y);
    for (glm::dvec2& p : points)
        p += glm::dvec2(dx, dy);
    mapping.z = to.z;
    mapping.signature = QStringLiteral("fallback-side-v4|%1|src=%2,%3,%4|dst=%5,%6,%7")
                            .arg(method, fixed4(from.x), fixed4(from.y), fixed4(from.z),
                                 fixed4(to.x), fixed4(to.y), fixed4(to.z));
    return mapping;
}
