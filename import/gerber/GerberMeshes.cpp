// MyGerberParser::render and toMeshes: a parsed layer through the shape
// builder into line meshes, "basic" and "pad" groups for artwork, one group
// per hole size for drill layers.

#include "import/gerber/MyGerberParser.h"
#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/SharedLineLooks.h"
#include "scene/AxisGeometry.h"
#include "scene/LineGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <fmt/format.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace gerber {

std::string drillHoleLabel(double diameterMm)
{
    return fmt::format("{:.6f} mm", diameterMm);
}

std::string drillGroupLabel(double diameterMm)
{
    std::string text = fmt::format("{:.6f}", diameterMm);
    const std::size_t dot = text.find('.');
    text.resize(std::min(text.size(), dot == std::string::npos ? 3 : dot + 4));
    return text + " mm";
}

} // namespace gerber

namespace {

using OwnedMesh = std::unique_ptr<Mesh>;

// Every pair of consecutive vertices as one segment.
std::vector<glm::vec3> segmentList(const std::vector<glm::vec3>& outline)
{
    std::vector<glm::vec3> segments;
    if (outline.size() < 2)
        return segments;
    segments.reserve(2 * (outline.size() - 1));
    for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
        segments.push_back(outline[k]);
        segments.push_back(outline[k + 1]);
    }
    return segments;
}

// The white line look every outline and hole starts with, shared by all
// of them: a layer of copper pours holds hundreds of thousands of outlines,
// and a material each cost a fifth of the layer's memory. A node that
// changes its look moves to the shared look of its new state
// (SharedLineLooks).
Material* startLook()
{
    return SharedLineLooks::plain(glm::vec3(1.0f));
}

// One outline of an artwork group: its outline and material only, named by
// its uuid. A bounds node each (a mesh, a geometry and a material of its
// own) doubled the memory of the layer's meshes.
OwnedMesh outlineMesh(std::unique_ptr<Geometry> geometry, Material* look)
{
    // The geometry was filled just now: its upload is pending and its
    // bounds are current.
    auto mesh = std::make_unique<Mesh>(std::string(), nullptr, MeshType::Vector2D);
    mesh->geometry = geometry.release();
    mesh->material = look;
    mesh->markBoundsDirty();
    return mesh;
}

// One hole of a drill group: its outline and material only. The group
// above it holds the tool's holes; a bounds node for each of tens of
// thousands of holes would cost more than the holes themselves.
OwnedMesh holeMesh(std::unique_ptr<Geometry> geometry, const std::string& name)
{
    // The geometry was filled just now: its upload is pending and its
    // bounds are current.
    auto mesh = std::make_unique<Mesh>(name, nullptr, MeshType::Vector2D);
    mesh->geometry = geometry.release();
    mesh->material = startLook();
    mesh->markBoundsDirty();
    return mesh;
}

OwnedMesh groupMesh(const std::string& name)
{
    auto group = std::make_unique<Mesh>(name, nullptr, MeshType::Model);
    group->kind = MeshType::ModelLayer;
    group->name = name;
    return group;
}

// Each outline's points are let go once its mesh holds them, so the outlines
// and their meshes are not all held twice at once. The list itself gives
// back the room of the outlines already made each time they are half of it:
// it grew by doubling, and at the end of a layer of half a million
// outlines it would still hold tens of megabytes beside the meshes.
OwnedMesh outlineGroup(const std::string& name, std::vector<ShapeData> outlines)
{
    constexpr std::size_t kLeastReleased = 4096;
    OwnedMesh group = groupMesh(name);
    Material* const look = startLook();
    group->children.reserve(outlines.size());
    std::size_t next = 0;
    while (next < outlines.size()) {
        ShapeData& shape = outlines[next++];
        if (shape.points.size() >= 2)
            group->add(outlineMesh(std::make_unique<AxisGeometry>(segmentList(shape.points),
                                                                  glm::vec3(1.0f, 0.0f, 0.0f)),
                                   look)
                           .release());
        shape = ShapeData();
        if (next >= kLeastReleased && 2 * next >= outlines.size()) {
            outlines.erase(outlines.begin(), outlines.begin() + std::ptrdiff_t(next));
            outlines.shrink_to_fit();
            next = 0;
        }
    }
    return group;
}

bool isSlot(const ShapeData& shape)
{
    return !shape.isFlash && shape.name == "DRILL_SLOT";
}

} // namespace

void MyGerberParser::render(const GStruct& layer, std::vector<ShapeData>& out)
{
    builder.reset();
    builder.bindG(&layer);
    // About one shape a command: room for them at once, instead of up to
    // twice that while the list doubles.
    builder.shapes.reserve(layer.commands.size());
    bool region = false;
    for (const GCommand& c : layer.commands) {
        switch (c.kind) {
        case GCommandKind::Operation: {
            const bool plain = region || isOutline;
            builder.addPt(glm::dvec4(c.x, c.y, c.i, c.j), plain ? -1 : c.aperture, c.operation,
                          c.interpolation, plain);
            break;
        }
        case GCommandKind::Region:
            region = c.value != 0;
            break;
        case GCommandKind::Polarity:
            builder.clearPolarity = c.value != 0;
            break;
        case GCommandKind::Quadrant:
            builder.singleQuadrant = c.value == 0;
            break;
        default:
            break;
        }
    }
    out = builder.outData(isDrill || isGerberDrill, isOutline, isGerberDrill ? 1 : -1);
}

std::vector<Mesh*> MyGerberParser::toMeshes()
{
    struct ResetBuilder
    {
        ShapeDataManager& builder;
        ~ResetBuilder() { builder.reset(); }
    } resetAfter{builder};

    if (currentLayer < 0 || static_cast<std::size_t>(currentLayer) >= layers.size())
        return {};
    GStruct& layer = layers[static_cast<std::size_t>(currentLayer)];
    std::vector<ShapeData> outlines;
    render(layer, outlines);
    // The outlines hold all that the meshes need: a large layer's commands
    // (tens of megabytes) are let go before its meshes are made.
    std::vector<GCommand>().swap(layer.commands);

    std::vector<OwnedMesh> groups;
    if (!outlines.empty()) {
        if (isDrill || isGerberDrill) {
            std::stable_sort(
                outlines.begin(), outlines.end(),
                [](const ShapeData& a, const ShapeData& b) { return a.radius < b.radius; });
            const double tolerance = isGerberDrill ? 1e-9 : 0.001;
            double groupRadius = -1.0;
            bool groupSlot = false;
            for (const ShapeData& shape : outlines) {
                const bool slot = isSlot(shape);
                const double diameter = shape.radius * 2.0 * layer.unitScale;
                if (groups.empty() || std::fabs(groupRadius - shape.radius) > tolerance ||
                    slot != groupSlot) {
                    groups.push_back(
                        groupMesh((slot ? "-- slot -- " : "") + gerber::drillGroupLabel(diameter)));
                    groupRadius = shape.radius;
                    groupSlot = slot;
                }
                auto geometry = std::make_unique<LineGeometry>();
                const std::vector<glm::vec3> segments = segmentList(shape.points);
                if (!segments.empty())
                    geometry->setPos(segments);
                groups.back()->add(
                    holeMesh(std::move(geometry), gerber::drillHoleLabel(diameter)).release());
            }
        } else {
            // The pads come from the builder's flashes; the builder's shapes
            // are let go before the meshes are made.
            std::vector<ShapeData> pads = builder.outData(false, isOutline, 1);
            builder.reset();
            // Uniting the copper freed hundreds of megabytes in blocks of
            // every size: the pages the meshes would not reuse go back to
            // the system now instead of staying resident beside them.
            malloc_trim(0);
            groups.push_back(outlineGroup("basic", std::move(outlines)));
            if (!pads.empty())
                groups.push_back(outlineGroup("pad", std::move(pads)));
        }
    }
    std::vector<Mesh*> result;
    result.reserve(groups.size());
    for (OwnedMesh& group : groups)
        result.push_back(group.release());
    return result;
}
