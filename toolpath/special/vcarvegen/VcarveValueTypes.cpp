#include "toolpath/special/vcarvegen/VcarveValueTypes.h"

#include <utility>

void PolylineYK::AddVertexAt(int32_t, Point3d)
{
}

void PolylineYK::CopyFrom(PolylineYK other)
{
    vertices = std::move(other.vertices);
    name = std::move(other.name);
    color = std::move(other.color);
    flag = other.flag;
}

void PolylineYK::TransformBy(Vector3d offset)
{
    for (Point3d& p : vertices) {
        p.x += offset.x;
        p.y += offset.y;
    }
}
