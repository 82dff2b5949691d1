/*
 * Builds an FCL bounding-volume tree from a triangle list once, then answers pose queries by
 * moving one stored cylinder and colliding it with that mesh. The query method is const yet
 * rewrites the shared cutter's transform, so two calls on the same object must not overlap.
 */
#include "bench/toolpath/FclToolReference.h"

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/geometry/shape/cylinder.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>

struct FclToolReference::Data
{
    std::shared_ptr<fcl::BVHModel<fcl::OBBRSSd>> model;
    std::unique_ptr<fcl::CollisionObjectd> mesh;
    std::unique_ptr<fcl::CollisionObjectd> cutter;
    double length = 0.0;
};

FclToolReference::FclToolReference(const std::vector<glm::dvec3>& corners, double radius,
                                   double length)
    : data(std::make_unique<Data>())
{
    std::vector<fcl::Vector3d> points;
    std::vector<fcl::Triangle> triangles;
    points.reserve(corners.size());
    triangles.reserve(corners.size() / 3);
    // Vertices are not shared, so triangle indices simply follow the corners. An incomplete tail
    // is dropped: 7 corners give triangles at 0 and 3, and corner 6 is left out.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k)
            points.emplace_back(corners[i + k].x, corners[i + k].y, corners[i + k].z);
        triangles.emplace_back(i, i + 1, i + 2);
    }
    data->model = std::make_shared<fcl::BVHModel<fcl::OBBRSSd>>();
    data->model->beginModel();
    data->model->addSubModel(points, triangles);
    data->model->endModel();
    data->mesh = std::make_unique<fcl::CollisionObjectd>(data->model);
    data->cutter =
        std::make_unique<fcl::CollisionObjectd>(std::make_shared<fcl::Cylinderd>(radius, length));
    data->length = length;
}

FclToolReference::~FclToolReference() = default;

bool FclToolReference::collides(const glm::dvec3& tip, const glm::dvec3& direction) const
{
    // FCL's cylinder is centred on its origin along its z axis.
    const fcl::Vector3d d(direction.x, direction.y, direction.z);
    fcl::Transform3d placement = fcl::Transform3d::Identity();
    placement.linear() =
        fcl::Quaterniond::FromTwoVectors(fcl::Vector3d::UnitZ(), d).toRotationMatrix();
    // Half the length moves the centre off the tip: length 30 along x from the origin puts it at x
    // = 15. This needs a unit direction, which the rotation above does not.
    placement.translation() = fcl::Vector3d(tip.x, tip.y, tip.z) + d * (data->length / 2.0);
    data->cutter->setTransform(placement);
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    fcl::collide(data->mesh.get(), data->cutter.get(), request, result);
    return result.isCollision();
}
