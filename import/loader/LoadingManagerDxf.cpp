// LoadingManager::loadDxf: one group of line meshes per layer from the
// joined records of the DXF reader.

#include "import/LoadingManager.h"

#include "geometry/MathConstants.h"
#include "import/dxf/DxfGeometry2D.h"
#include "import/dxf/DxfReader.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "scene/CircleGeometry.h"
#include "scene/LineGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Sigs.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using MeshOwner = std::unique_ptr<Mesh>;

MeshOwner lineChild(Geometry* geometry, const char* prefix)
{
    std::unique_ptr<Geometry> owned(geometry);
    auto material = std::make_unique<MeshInstanceLineMaterial>(glm::vec3(1.0f), std::string());
    auto mesh = std::make_unique<Mesh>(owned.release(), material.release(), MeshType::Vector2D);
    mesh->kind = MeshType::Vector2D;
    mesh->name = prefix + mesh->uuid;
    return mesh;
}

MeshOwner childOf(const dxfwrap::Geometry2D& record)
{
    switch (record.type) {
    case dxfwrap::LineListType:
    case dxfwrap::ArcType: {
        const auto& points = record.type == dxfwrap::LineListType
                                 ? static_cast<const dxfwrap::LineList&>(record).points
                                 : static_cast<const dxfwrap::Arc&>(record).points;
        auto geometry = std::make_unique<LineGeometry>();
        geometry->setPos(points, 0.0f);
        return lineChild(geometry.release(),
                         record.type == dxfwrap::LineListType ? "spline_" : "arc_");
    }
    case dxfwrap::CircleType: {
        const auto& circle = static_cast<const dxfwrap::Circle&>(record);
        auto geometry = std::make_unique<CircleGeometry>();
        // By the same chord error as the arcs.
        geometry->setPos(circle.center, circle.radius, 0.0f,
                         dxfwrap::arcChordCount(circle.radius, Math::kTwoPiF));
        return lineChild(geometry.release(), "circle_");
    }
    default:
        return nullptr;
    }
}

// The boxes of all children in one parallel loop: a drawing holds thousands
// of contours, and a region of threads started for each large one cost the
// import more than its boxes. A box inside the loop is worked out on its
// thread alone, and each child's box is its own, so the result does not
// depend on the threads.
void updateBoxes(const std::map<std::string, std::vector<MeshOwner>>& layers)
{
    std::vector<Mesh*> children;
    for (const auto& layer : layers)
        for (const MeshOwner& child : layer.second)
            children.push_back(child.get());
    const auto n = static_cast<long long>(children.size());
#pragma omp parallel for schedule(static) if (n > 1)
    for (long long i = 0; i < n; ++i)
        children[static_cast<std::size_t>(i)]->updateBoundingBox();
}

} // namespace

std::vector<Mesh*> LoadingManager::loadDxf(const std::wstring& path, bool)
{
    return reportFailure([&]() -> std::vector<Mesh*> {
        std::map<std::string, std::vector<MeshOwner>> layers;
        {
            dimeDXFReader reader(path);
            Sigs::get()->sigLoadProgress(2);
            for (auto& record : reader.geometries) {
                // Each record goes once its mesh holds its points: a drawing
                // of large arcs would otherwise hold them twice at the peak.
                const std::unique_ptr<dxfwrap::Geometry2D> taken = std::move(record);
                if (taken->type == dxfwrap::MergedType)
                    continue;
                MeshOwner child = childOf(*taken);
                if (!child)
                    continue;
                Sigs::get()->sigLoadProgress(4);
                layers[taken->layerName].push_back(std::move(child));
            }
        }
        updateBoxes(layers);
        std::vector<MeshOwner> groups;
        for (auto& [layer, children] : layers) {
            auto group = std::make_unique<Mesh>(layer, nullptr, MeshType::Model);
            group->kind = MeshType::ModelLayer;
            group->name = layer;
            for (MeshOwner& child : children)
                group->add(child.release());
            groups.push_back(std::move(group));
        }
        Sigs::get()->sigLoadProgress(5);
        if (groups.empty())
            throw std::runtime_error("DXF drawing holds nothing to import");
        std::vector<Mesh*> result;
        result.reserve(groups.size());
        for (MeshOwner& group : groups)
            result.push_back(group.release());
        return result;
    });
}
