/*
 * Rebuilds closed rings in world XY from the loose line segments of scene meshes, for Clipper to
 * work on. The entry function looks up each mesh id and passes the mesh to a helper that welds
 * segment ends into shared nodes, checks that the nodes can be passed through, and then walks the
 * unused edges until it is back where it started. The first failure ends the run with a sentence
 * in the error text. Rings are appended as they are found, so after a failure the output may
 * already hold some.
 */
#include "pcb/services/toolpath/PCBClearanceContours.h"

#include "pcb/services/outline/PCBWeldGrid.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <QObject>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PointD;

constexpr double kClearanceCell = 0.005;
// The square of 0.005, to compare with squared distances: ends up to one cell width apart become
// one node.
constexpr double kClearanceWeldSquared = 2.5e-5;
constexpr double kRingMinArea = 1e-8;

// Two indices into the node list. The direction carries no meaning; the walk may take an edge
// either way.
struct RingEdge
{
    int a;
    int b;
};

void syncFromRoot(Mesh* mesh)
{
    std::vector<Mesh*> chain;
    for (Mesh* node = mesh; node; node = node->parent)
        chain.push_back(node);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->syncTransform();
}

// The rings of one line mesh; false with the sentence when it has none.
bool ringsOf(Mesh* mesh, Clipper2Lib::PathsD& out, QString& error, bool copper, bool& skipped)
{
    skipped = false;
    const Geometry* geometry = mesh->geometry;
    if (!geometry || geometry->drawMode != Geometry::kLines) {
        error = QObject::tr("PCB clearance analysis requires closed 2D line geometry.");
        return false;
    }
    const std::vector<glm::vec3>& vertices = geometry->position.data;
    // Two vertices make a segment and three segments the smallest ring, hence six. An odd count
    // would leave a segment without its end.
    if (vertices.size() < 6 || vertices.size() % 2 != 0) {
        error = QObject::tr("A PCB clearance analysis object does not contain a closed contour.");
        return false;
    }
    syncFromRoot(mesh);
    const glm::mat4 world = mesh->worldMatrix;
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    std::vector<glm::dvec2> nodes;
    std::vector<std::vector<int>> incident;
    std::vector<RingEdge> edges;
    PCBWeldGrid grid(kClearanceCell, kClearanceWeldSquared);
    // Returns the node already near this point or makes a new one; a node keeps the position of
    // the first point that made it. `nodes` and `incident` grow together, so one index serves
    // both.
    const auto weld = [&](const glm::dvec2& p) {
        const int found = grid.firstWithin(p);
        if (found >= 0)
            return found;
        const int index = static_cast<int>(nodes.size());
        nodes.push_back(p);
        incident.emplace_back();
        grid.insert(index, p);
        return index;
    };
    for (std::size_t i = 0; i + 1 < vertices.size(); i += 2) {
        const glm::vec4 a = world * glm::vec4(vertices[i], 1.0f);
        const glm::vec4 b = world * glm::vec4(vertices[i + 1], 1.0f);
        const glm::dvec2 pa(a.x, a.y);
        const glm::dvec2 pb(b.x, b.y);
        // Measured before short segments are dropped, because the test for tiny copper below needs
        // the extent of meshes that lose their edges that way.
        for (const glm::dvec2& p : {pa, pb}) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const glm::dvec2 d = pb - pa;
        // A segment this short would usually have both ends welded into one node and add a loop
        // that leads nowhere.
        if (d.x * d.x + d.y * d.y <= kClearanceWeldSquared)
            continue;
        const int na = weld(pa);
        const int nb = weld(pb);
        // edges.size() is the index this edge is about to get, so both entries must come before
        // the push_back.
        incident[static_cast<std::size_t>(na)].push_back(static_cast<int>(edges.size()));
        incident[static_cast<std::size_t>(nb)].push_back(static_cast<int>(edges.size()));
        edges.push_back({na, nb});
    }
    if (edges.size() < 3) {
        const double w = maxX - minX;
        const double h = maxY - minY;
        // A copper speck no larger than one cell both ways is passed over as success without a
        // ring. 0.004 x 0.004 is skipped, while a sliver of 0.02 x 0.001 is still an error.
        if (copper && std::isfinite(w) && std::isfinite(h) && w <= kClearanceCell &&
            h <= kClearanceCell) {
            skipped = true;
            return true;
        }
        error = QObject::tr("A PCB clearance analysis object does not contain a usable contour.");
        return false;
    }
    // An even count lets a walk that enters a node leave it again. Two rings touching at a point
    // give four edges and pass; a loose end gives one and a T-junction three, and both are
    // refused.
    for (const std::vector<int>& list : incident)
        if (list.empty() || list.size() % 2 != 0) {
            error =
                QObject::tr("PCB clearance analysis found an open or unpaired branched contour.");
            return false;
        }
    const QString unclosed =
        QObject::tr("PCB clearance analysis could not reconstruct a closed contour.");
    std::vector<bool> used(edges.size(), false);
    bool added = false;
    for (std::size_t first = 0; first < edges.size(); ++first) {
        if (used[first])
            continue;
        const int start = edges[first].a;
        int current = start;
        PathD ring;
        std::size_t steps = 0;
        do {
            // Stored before moving on, so the start point is not repeated at the end; Clipper
            // closes the path itself.
            ring.emplace_back(nodes[static_cast<std::size_t>(current)].x,
                              nodes[static_cast<std::size_t>(current)].y);
            int next = -1;
            // At a node shared by several rings the earliest unused edge is taken, which decides
            // how touching rings are split.
            for (int e : incident[static_cast<std::size_t>(current)])
                if (!used[static_cast<std::size_t>(e)]) {
                    next = e;
                    break;
                }
            if (next < 0 || ++steps > edges.size()) {
                error = unclosed;
                return false;
            }
            used[static_cast<std::size_t>(next)] = true;
            const RingEdge& edge = edges[static_cast<std::size_t>(next)];
            current = edge.a == current ? edge.b : edge.a;
        } while (current != start);
        // The sign of the area depends on the walking direction, so only its size counts. Two
        // edges lying on each other return after two nodes and are refused here.
        if (ring.size() < 3 || std::abs(Clipper2Lib::Area(ring)) <= kRingMinArea) {
            error = unclosed;
            return false;
        }
        out.push_back(std::move(ring));
        added = true;
    }
    if (!added) {
        error = QObject::tr("PCB clearance analysis did not find any closed contours.");
        return false;
    }
    return true;
}

} // namespace

// Appends to `out` without clearing it. `kind` matters only when it is "copper", which permits
// specks to be skipped.
bool extractClearanceContours(Scene* scene, const QStringList& meshIds, Clipper2Lib::PathsD& out,
                              QString& error, const QString& kind)
{
    if (!scene) {
        error = QObject::tr("PCB clearance analysis cannot access the current scene.");
        return false;
    }
    const std::size_t before = out.size();
    const bool copper = kind == QLatin1String("copper");
    for (const QString& id : meshIds) {
        Mesh* found = scene->getMeshById(id.toStdString());
        const std::vector<Mesh*> meshes = found ? std::vector<Mesh*>{found} : std::vector<Mesh*>();
        if (meshes.empty()) {
            error = QObject::tr("A PCB clearance analysis object is no longer available.");
            return false;
        }
        for (Mesh* mesh : meshes) {
            bool skipped = false;
            if (!mesh || !ringsOf(mesh, out, error, copper, skipped))
                return false;
        }
    }
    // Compared with the size at entry, since `out` may have come in filled. If each mesh was a
    // skipped speck, or no ids were given, this is where it fails.
    if (out.size() == before) {
        error = QObject::tr("PCB clearance analysis did not find any usable contours.");
        return false;
    }
    return true;
}
