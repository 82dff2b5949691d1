/*
 * Finds line meshes by searching the subtrees of the meshes that references name, and reads a
 * mesh's polygon by treating its segments as a graph. The segments are taken to world XY, their
 * ends welded into numbered vertices, and each vertex must then join exactly two segments. A walk
 * from the first segment has to use every segment and come back to its start, which proves that
 * there is one ring. The two halves share no state: a caller first collects meshes, then extracts
 * each one.
 */
#include "pcb/services/outline/PCBOutlineContourExtraction.h"

#include "pcb/model/PCBObjectReference.h"
#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/services/outline/PCBWeldGrid.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectInfo.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <QObject>
#include <QSet>

#include <glm/vec4.hpp>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Squared: points within 0.01 mm are one, segments that short are none.
constexpr double kOutlineWeldSquared = 1e-4;
// The same weld distance unsquared (0.01 x 0.01 = 1e-4), so the two constants have to change
// together.
constexpr double kOutlineWeldCell = 0.01;
constexpr double kOutlineMinArea = 1e-9;

QString noClosedContour()
{
    return QObject::tr("The selected object does not contain a closed contour.");
}

// `seen` spans all references of one call, so a mesh reached twice is listed once, at its first
// place. A null mesh, as from a failed lookup, adds nothing.
void appendNew(Mesh* mesh, QSet<QString>& seen, QList<Mesh*>& result)
{
    QList<Mesh*> found;
    collectLineMeshes(mesh, found);
    for (Mesh* line : found)
        if (!seen.contains(QString::fromStdString(line->uuid))) {
            seen.insert(QString::fromStdString(line->uuid));
            result.append(line);
        }
}

} // namespace

void collectLineMeshes(Mesh* mesh, QList<Mesh*>& out)
{
    if (!mesh)
        return;
    // A line mesh without positions is not taken, but its children are still searched.
    if (mesh->kind == MeshType::Vector2D && mesh->geometry &&
        !mesh->geometry->position.data.empty()) {
        out.append(mesh);
        return;
    }
    for (Mesh* child : mesh->children)
        collectLineMeshes(child, out);
}

QList<Mesh*> outlineLineMeshes(Scene* scene, const ProjectInfo& project,
                               const QList<PCBObjectReference>& references)
{
    QList<Mesh*> result;
    if (!scene)
        return result;
    QSet<QString> seen;
    for (const PCBObjectReference& reference : references) {
        // Meshes listed by an earlier reference do not raise the count, so a reference that yields
        // only those also goes on to the layers, where `seen` again stops repeats.
        const int before = result.size();
        for (const QString& uuid : reference.meshUuids)
            appendNew(scene->getMeshById(uuid.toStdString()), seen, result);
        if (result.size() != before || reference.graphicsId < 0)
            continue;
        for (const Coordinates* system : project.lstCoordinate) {
            if (!system)
                continue;
            for (const Graphics* layer : system->getGraphics())
                if (layer && layer->getId() == reference.graphicsId)
                    for (const std::string& uuid : layer->getMeshesUuidList())
                        appendNew(scene->getMeshById(uuid), seen, result);
        }
    }
    return result;
}

// The square (0,0), (2,0), (2,2), (0,2) sums to 0 + 4 + 4 + 0 = 8 and gives 4; walked the other
// way it gives -4. An empty list gives 0, as the loop with its modulo never runs.
double polygonSignedArea(const QList<glm::dvec2>& points)
{
    double sum = 0.0;
    for (int k = 0; k < points.size(); ++k) {
        const glm::dvec2& a = points[k];
        const glm::dvec2& b = points[(k + 1) % points.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum / 2.0;
}

// Callers must go by the return value: the contour is emptied at the start, but the area check at
// the end fails with the points still filled in.
bool extractClosedContour(Mesh* mesh, PCBOutlineContour& contour, QString& message)
{
    contour = PCBOutlineContour();
    if (!mesh || !mesh->geometry || mesh->geometry->drawMode != Geometry::kLines) {
        message = QObject::tr("The selected object is not line geometry.");
        return false;
    }
    const std::vector<glm::vec3>& positions = mesh->geometry->position.data;
    // Each two positions are one segment, so an odd count cannot be paired, and the smallest
    // polygon, a triangle, needs six.
    if (positions.size() < 6 || positions.size() % 2 != 0) {
        message = noClosedContour();
        return false;
    }
    // Has to come before the loop below, which multiplies by `worldMatrix`; a stale ancestor would
    // put the contour in the wrong place.
    PCBOutlineGeometry::syncTransformChain(mesh);

    // Welded to the earliest vertex within reach: the grid's lowest index.
    std::vector<glm::dvec2> vertices;
    PCBWeldGrid grid(kOutlineWeldCell, kOutlineWeldSquared);
    // Only a new vertex enters the grid, so clusters do not creep: of points at 0, 0.008 and 0.016
    // mm along a line the second joins the first, while the third, 0.016 away, becomes a vertex of
    // its own.
    const auto weld = [&](const glm::dvec2& p) {
        const int found = grid.lowestWithin(p);
        if (found >= 0)
            return found;
        const int index = static_cast<int>(vertices.size());
        vertices.push_back(p);
        grid.insert(index, p);
        return index;
    };
    std::vector<std::pair<int, int>> edges;
    double zMax = std::numeric_limits<double>::lowest();
    for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
        const glm::vec4 a = mesh->worldMatrix * glm::vec4(positions[i], 1.0f);
        const glm::vec4 b = mesh->worldMatrix * glm::vec4(positions[i + 1], 1.0f);
        const glm::dvec2 pa(a.x, a.y);
        const glm::dvec2 pb(b.x, b.y);
        // Both ends could weld to one vertex, and such an edge would count twice there and upset
        // the two-edge test.
        if (PCBOutlineGeometry::distanceSquared(pa, pb) <= kOutlineWeldSquared)
            continue;
        const int va = weld(pa);
        const int vb = weld(pb);
        edges.emplace_back(va, vb);
        zMax = std::max(zMax, double(std::max(a.z, b.z)));
    }
    std::vector<std::vector<int>> edgesOf(vertices.size());
    for (std::size_t e = 0; e < edges.size(); ++e) {
        edgesOf[std::size_t(edges[e].first)].push_back(int(e));
        edgesOf[std::size_t(edges[e].second)].push_back(int(e));
    }
    if (edges.size() < 3 || vertices.size() < 3) {
        message = noClosedContour();
        return false;
    }
    // One edge means a loose end, three or more a junction or a segment drawn twice. What passes
    // can still be several separate rings, which the walk below tells apart.
    for (const std::vector<int>& list : edgesOf)
        if (list.size() != 2) {
            message = QObject::tr(
                "Each selected double-line object must be one unbranched closed contour.");
            return false;
        }

    // For edges 0-1, 1-2, 2-0 the walk appends 0, 1 and 2, and the third step returns to 0 without
    // repeating it. Marking edges as used keeps it from turning back.
    std::vector<bool> used(edges.size(), false);
    const int start = edges.front().first;
    int current = start;
    contour.points.append(vertices[std::size_t(start)]);
    std::size_t walked = 0;
    for (std::size_t step = 0; step < edges.size(); ++step) {
        int edge = -1;
        for (int e : edgesOf[std::size_t(current)])
            if (!used[std::size_t(e)]) {
                edge = e;
                break;
            }
        if (edge < 0)
            break;
        used[std::size_t(edge)] = true;
        ++walked;
        const auto& pair = edges[std::size_t(edge)];
        // Segments may be drawn in either direction, so the next vertex is whichever end is not
        // the current one.
        const int next = pair.first == current ? pair.second : pair.first;
        if (next != start)
            contour.points.append(vertices[std::size_t(next)]);
        current = next;
    }
    // With two separate triangles the walk runs out of edges after 3 of 6 and is rejected here.
    if (current != start || walked != edges.size()) {
        message = QObject::tr(
            "Each selected double-line object must contain exactly one closed contour.");
        contour = PCBOutlineContour();
        return false;
    }
    contour.signedArea = polygonSignedArea(contour.points);
    contour.z = std::isfinite(zMax) ? zMax : 0.0;
    // Catches outlines folded back on themselves, whose areas cancel, and coordinates that are not
    // finite.
    if (!std::isfinite(contour.signedArea) || std::abs(contour.signedArea) <= kOutlineMinArea) {
        message = QObject::tr("The selected contour has no usable enclosed area.");
        return false;
    }
    return true;
}
