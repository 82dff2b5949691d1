// GerberParser::render and toMeshes: the older reader's layers as polylines
// with start flags and stroke widths, then as line meshes (outlines closed
// and united, tracks stroked) and one group of circles per drill diameter.

#include "geometry/ClipperHelper.h"
#include "geometry/MathConstants.h"
#include "import/gerber/GerberParser.h"
#include "import/gerber/MyGerberParser.h"
#include "import/gerber/ObroundPoints.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "scene/AxisGeometry.h"
#include "scene/CircleGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// One degree in radians, the step between arc samples in pushArc.
constexpr double kLegacyDegree = Math::kPiTo7Places / 180.0;
constexpr double kLegacyTurnFloat = Math::kTwoPiF;

using LegacyMesh = std::unique_ptr<Mesh>;

LegacyMesh legacyLineMesh(const std::vector<glm::vec3>& segments)
{
    auto geometry = std::make_unique<AxisGeometry>(segments, glm::vec3(1.0f, 0.0f, 0.0f));
    auto material = std::make_unique<MeshInstanceLineMaterial>(glm::vec3(1.0f), std::string());
    auto mesh = std::make_unique<Mesh>(geometry.release(), material.release(), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

} // namespace

// Lives on the stack of render and is reached by pushPoint, pushArc and closeRegion through
// m_render, so those three work only while render runs.
struct GerberParser::RenderState
{
    // In each entry x and y are scaled, z is 1 where a polyline starts and 0 where it goes on, and
    // w is the stroke width.
    std::vector<glm::vec4>* out = nullptr;
    float scale = 1.0f;
    // Already scaled; zero marks an outline rather than a stroke.
    float width = 0.0f;
    bool regionOpen = false;
    // Kept in file units; closeRegion applies the scale.
    glm::vec2 regionStart{0.0f};
};

void GerberParser::closeRegion()
{
    RenderState& s = *m_render;
    s.out->emplace_back(s.regionStart * s.scale, 0.0f, s.width);
    s.regionOpen = false;
}

void GerberParser::pushPoint(bool start, const glm::vec2& point)
{
    RenderState& s = *m_render;
    // A new start ends the contour before it, so an open region gets its closing edge before the
    // flag moves on.
    if (start && s.regionOpen)
        closeRegion();
    s.out->emplace_back(point * s.scale, start ? 1.0f : 0.0f, s.width);
}

// Samples the arc at whole degrees from a0, then adds the exact end if the steps miss it. Centre
// and radius come in file units and are scaled in double before the cast to float.
void GerberParser::pushArc(bool ccw, bool start, const glm::vec2& centre, double radius, double a0,
                           double a1)
{
    RenderState& s = *m_render;
    if (start && s.regionOpen)
        closeRegion();
    // The angles from atan2 lie within one turn, so a single added turn makes the sweep run the
    // right way. Counter-clockwise from 3 to -3, the end becomes 3.283: a sweep of 0.283, 16 whole
    // steps and a short last one.
    if (ccw && a1 < a0)
        a1 += Math::kTwoPi;
    if (!ccw && a0 < a1)
        a1 -= Math::kTwoPi;
    const double direction = ccw ? 1.0 : -1.0;
    const int n = static_cast<int>(std::fabs(a1 - a0) / kLegacyDegree);
    const glm::dvec2 c = glm::dvec2(centre) * static_cast<double>(s.scale);
    const double r = radius * static_cast<double>(s.scale);
    const auto at = [&](double angle) {
        return glm::vec2(c + r * glm::dvec2(std::cos(angle), std::sin(angle)));
    };
    for (int k = 0; k <= n; ++k)
        s.out->emplace_back(at(a0 + direction * k * kLegacyDegree), k == 0 && start ? 1.0f : 0.0f,
                            s.width);
    if (a1 != a0 + direction * n * kLegacyDegree)
        s.out->emplace_back(at(a1), 0.0f, s.width);
}

void GerberParser::render(const GStruct& layer, std::vector<glm::vec4>& out)
{
    if (currentLayer < 0 || static_cast<std::size_t>(currentLayer) >= layers.size())
        return;
    RenderState state;
    state.out = &out;
    state.scale = static_cast<float>(layer.unitScale);
    m_render = &state;
    // Clears m_render on every way out, exceptions included, so it never points at a dead stack
    // frame.
    struct Unbind
    {
        RenderState*& bound;
        ~Unbind() { bound = nullptr; }
    } unbind{m_render};

    // The current point in file units, from which the next draw or arc starts.
    glm::dvec2 prev(0.0);
    const auto markerCircles = [&](const glm::vec2& p) {
        pushArc(true, true, p, 0.5, 0.0, kLegacyTurnFloat);
        pushArc(true, true, p, 1.5, 0.0, kLegacyTurnFloat);
    };
    // The start angle is that of the vector from the centre back to prev. From (0,0) with i=0, j=1
    // to (1,1), the centre is (0,1), the angles are -90 and 0 degrees and the radius is 1. The end
    // point gives only an angle; the radius comes from the start.
    const auto drawArc = [&](const GLegacyCommand& r, bool ccw, bool start, bool fullCircleRule) {
        const glm::dvec2 c = prev + glm::dvec2(r.i, r.j);
        const double radius = std::sqrt(r.i * r.i + r.j * r.j);
        const double a0 = std::atan2(-r.j, -r.i);
        double a1 = std::atan2(r.y - c.y, r.x - c.x);
        if (fullCircleRule && std::fabs(a0 - a1) < 1e-7)
            a1 += Math::kTwoPi;
        pushArc(ccw, start, glm::vec2(c), radius, a0, a1);
    };

    for (const GLegacyCommand& r : layer.legacyCommands) {
        if (r.marker)
            continue;
        // The low two bits hold the operation, the next two the interpolation, then one bit for
        // multi-quadrant and one for region. Code 37 is 32 + 4 + 1: a linear draw inside a region.
        const auto code = static_cast<std::uint32_t>(r.code);
        const std::uint32_t op = code & 3u;
        const std::uint32_t mode = code / 4u;
        const std::uint32_t interpolation = mode & 3u;
        const bool multiQuadrant = (mode & 4u) != 0;
        const glm::dvec2 p(r.x, r.y);
        const glm::vec2 pf(p);
        if (mode == 16)
            continue;
        // Region contours ignore the aperture and keep the width at zero, so toMeshes treats them
        // as outlines.
        if ((code & 32u) != 0) {
            if (op == 2) {
                // This call closes the previous contour with the old regionStart, so it must come
                // before the two lines that replace the state.
                pushPoint(true, pf);
                state.regionOpen = true;
                state.regionStart = pf;
            } else if (op == 1 && interpolation == 1) {
                pushPoint(false, pf);
            } else if (op == 1 && (interpolation == 2 || interpolation == 3) && multiQuadrant) {
                drawArc(r, interpolation == 3, false, false);
            } else if (op == 0) {
                if (r.aperture >= 0)
                    pushPoint(true, glm::vec2(prev));
                continue;
            }
            prev = p;
            continue;
        }
        // Indices are not checked when recorded, and a negative one means no aperture is selected.
        if (r.aperture < 0 || static_cast<std::size_t>(r.aperture) >= layer.apertures.size())
            continue;
        const GAperture& a = layer.apertures[static_cast<std::size_t>(r.aperture)];
        const std::vector<double>& q = a.params;
        const char c = a.name.empty() ? '\0' : a.name[0];
        if (op == 1) {
            if (c == 'C' && !q.empty()) {
                // The floor keeps a zero-size pen above the 0.00001 at which flush stops stroking:
                // at a scale of 1 it gives 0.0001.
                state.width = static_cast<float>(std::max(0.0001, q[0]) * layer.unitScale);
                if (interpolation == 1) {
                    // Each draw starts its own polyline, so every track segment is stroked
                    // separately.
                    pushPoint(true, glm::vec2(prev));
                    pushPoint(false, pf);
                } else if ((interpolation == 2 || interpolation == 3) && multiQuadrant) {
                    drawArc(r, interpolation == 3, true, true);
                } else {
                    markerCircles(pf);
                }
                // Outlines and regions that follow rely on a zero width.
                state.width = 0.0f;
            }
        } else if (op == 3) {
            if (c == 'C') {
                // Drilled holes bypass the point list, so scale is applied here; drillCircles
                // holds the raw pointer until toMeshes takes it over.
                if (!q.empty() && r.hole) {
                    const float radius = static_cast<float>(q[0] / 2 * layer.unitScale);
                    if (radius > 0.0f) {
                        auto circle = std::make_unique<CircleGeometry>();
                        circle->setPos(pf * state.scale, radius, 0.0f);
                        drillCircles.push_back(circle.release());
                    }
                } else if (!q.empty()) {
                    pushArc(true, true, pf, q[0] / 2, 0.0, kLegacyTurnFloat);
                }
            } else if (c == 'O') {
                if (q.size() >= 2) {
                    const std::vector<glm::dvec2> outline =
                        obroundOutline(pf.x, pf.y, q[0], q[1], 1.0);
                    for (std::size_t k = 0; k < outline.size(); ++k)
                        pushPoint(k == 0, glm::vec2(outline[k]));
                }
            } else if (c == 'R') {
                if (a.name != "ROUNDEDRECTD" && q.size() >= 2) {
                    const glm::vec2 h(static_cast<float>(q[0] / 2), static_cast<float>(q[1] / 2));
                    // The first corner is repeated at the end, which lets flush see the outline as
                    // closed.
                    pushPoint(true, pf - h);
                    pushPoint(false, glm::vec2(pf.x + h.x, pf.y - h.y));
                    pushPoint(false, pf + h);
                    pushPoint(false, glm::vec2(pf.x - h.x, pf.y + h.y));
                    pushPoint(false, pf - h);
                }
            } else if (c == 'M') {
                const int primitive = q.empty() ? 0 : static_cast<int>(q[0] + 0.5);
                if (q.size() >= 6 && (primitive == 20 || primitive == 21)) {
                    const float w = static_cast<float>(q[2]);
                    const float h = static_cast<float>(q[3]);
                    // The fifth and sixth parameters place the centre relative to the flash. A 4
                    // by 2 rectangle with offset (1,0), flashed at (10,5), has its corner at
                    // (9,4).
                    const glm::vec2 corner(static_cast<float>(q[4] + r.x - q[2] / 2),
                                           static_cast<float>(q[5] + r.y - q[3] / 2));
                    pushPoint(true, corner);
                    pushPoint(false, corner + glm::vec2(w, 0.0f));
                    pushPoint(false, corner + glm::vec2(w, h));
                    pushPoint(false, corner + glm::vec2(0.0f, h));
                    pushPoint(false, corner);
                }
            } else {
                markerCircles(pf);
            }
        } else if (op == 0) {
            markerCircles(pf);
        }
        // A move outside a region draws nothing and only updates this point.
        prev = p;
    }
    // No later start will close a region still open at the last command.
    if (state.regionOpen)
        closeRegion();
}

// Renders all layers into one point list, cuts it at the start flags and lets flush turn each
// polyline into meshes. The caller receives raw pointers and owns them.
std::vector<Mesh*> GerberParser::toMeshes()
{
    holeMeshes.clear();
    std::vector<glm::vec4> points;
    for (const GStruct& layer : layers)
        render(layer, points);
    // A drill file may have no points at all, since its holes wait in drillCircles.
    if (!isDrill && points.empty())
        return {};

    LegacyMesh outlineGroup;
    const auto addLine = [&](const std::vector<glm::vec3>& segments) -> Mesh* {
        if (!outlineGroup) {
            outlineGroup = std::make_unique<Mesh>(std::string(), nullptr, MeshType::Model);
            outlineGroup->kind = MeshType::Vector2D;
        }
        LegacyMesh line = legacyLineMesh(segments);
        Mesh* raw = line.get();
        outlineGroup->add(line.release());
        return raw;
    };
    std::vector<glm::vec3> segments;
    // Segments holds pairs of end points for one polyline. Each path through here must leave it
    // empty, or the next polyline would be joined to this one.
    const auto flush = [&](float w) {
        if (segments.empty())
            return;
        if (w <= 0.00001f) {
            const bool closed = glm::distance(segments.back(), segments.front()) <= 0.001f;
            if (closed) {
                Utility::Ring ring;
                // Taking the first point of each pair drops the repeated end: A-B, B-C, C-A gives
                // A, B, C.
                for (std::size_t k = 0; k < segments.size(); k += 2)
                    ring.emplace_back(segments[k].x, segments[k].y);
                for (const Utility::Ring& contour : clipper->genContourUnion(ring)) {
                    if (contour.size() < 2)
                        continue;
                    std::vector<glm::vec3> lines;
                    for (std::size_t k = 0; k + 1 < contour.size(); ++k) {
                        lines.emplace_back(glm::vec2(contour[k]), 0.0f);
                        lines.emplace_back(glm::vec2(contour[k + 1]), 0.0f);
                    }
                    addLine(lines);
                }
            } else {
                addLine(segments);
            }
            segments.clear();
            return;
        }
        // Wider strokes grow slightly: 0.3 becomes 0.35, while 0.25 stays as it is.
        if (w > 0.25f)
            w += 0.05f;
        Utility::Ring path;
        for (std::size_t k = 0; k < segments.size(); k += 2)
            path.emplace_back(segments[k].x, segments[k].y);
        // An open path also needs its last end point: A-B, B-C gives A, B, C.
        path.emplace_back(segments.back().x, segments.back().y);
        std::size_t made = 0;
        for (const Utility::Ring& contour : clipper->genContourSimple(path, w)) {
            if (contour.size() < 2)
                continue;
            std::vector<glm::vec3> lines;
            for (std::size_t k = 0; k + 1 < contour.size(); ++k) {
                lines.emplace_back(glm::vec2(contour[k]), 0.0f);
                lines.emplace_back(glm::vec2(contour[k + 1]), 0.0f);
            }
            lines.emplace_back(glm::vec2(contour.back()), 0.0f);
            lines.emplace_back(glm::vec2(contour.front()), 0.0f);
            Mesh* mesh = addLine(lines);
            // The first contour counts as the outer edge; later ones are also listed in
            // holeMeshes, which shares the pointers with the group.
            if (made++ > 0)
                holeMeshes.push_back(mesh);
        }
        // A track that gives no contour is dropped rather than joined to
        // the next polyline.
        segments.clear();
    };

    float w = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec4& p = points[i];
        const glm::vec4& q = points[i + 1];
        w = p.w;
        // A start flag is ignored when an unstroked polyline begins within 0.0001 of where the
        // last one ended, so touching outline pieces join into one that may then close.
        const bool continues = q.z <= 0.5f || (std::fabs(p.x - q.x) < 0.0001f &&
                                               std::fabs(p.y - q.y) < 0.0001f && p.w == 0.0f);
        if (continues) {
            if (p != q) {
                segments.emplace_back(p.x, p.y, 0.0f);
                segments.emplace_back(q.x, q.y, 0.0f);
            }
        } else {
            flush(w);
        }
    }
    // The last polyline has no start after it to trigger a flush.
    flush(w);

    std::vector<LegacyMesh> result;
    if (outlineGroup)
        result.push_back(std::move(outlineGroup));
    if (isDrill) {
        // Grouping below compares only neighbours, so equal radii must be adjacent; the stable
        // sort keeps file order within a size.
        std::stable_sort(
            drillCircles.begin(), drillCircles.end(),
            [](const CircleGeometry* a, const CircleGeometry* b) { return a->radius < b->radius; });
        float previous = -1.0f;
        while (!drillCircles.empty()) {
            // Ownership is taken before the pointer leaves the list, so a later throw frees the
            // circle once.
            std::unique_ptr<CircleGeometry> circle(drillCircles.front());
            drillCircles.erase(drillCircles.begin());
            // Read before circle.release() empties the pointer; the radius was scaled in render.
            const double diameter = 2.0 * static_cast<double>(circle->radius);
            if (circle->radius != previous) {
                result.push_back(std::make_unique<Mesh>(gerber::drillGroupLabel(diameter), nullptr,
                                                        MeshType::Model));
                previous = circle->radius;
            }
            auto material =
                std::make_unique<MeshInstanceLineMaterial>(glm::vec3(1.0f), std::string());
            auto hole =
                std::make_unique<Mesh>(circle.release(), material.release(), MeshType::Model);
            hole->kind = MeshType::Vector2D;
            hole->name = gerber::drillHoleLabel(diameter);
            result.back()->add(hole.release());
        }
    }
    std::vector<Mesh*> meshes;
    // With the room reserved, push_back cannot throw and leak a released mesh.
    meshes.reserve(result.size());
    for (LegacyMesh& mesh : result)
        meshes.push_back(mesh.release());
    return meshes;
}
