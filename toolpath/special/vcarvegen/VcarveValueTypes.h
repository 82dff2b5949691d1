#pragma once
// The small value types of the older V-carve generator: points, a vector
// and a named, coloured polyline. The stock-rectangle test carving builds
// its rectangle from them. Plain records, copied by value.

#include <cstdint>
#include <string>
#include <vector>

struct Point3d
{
    Point3d() = default;
    Point3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Point2d
{
    Point2d() = default;
    Point2d(double x_, double y_) : x(x_), y(y_) {}
    double x = 0.0;
    double y = 0.0;
};

struct Vector3d
{
    Vector3d() = default;
    Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Entity
{
};

struct PolylineYK
{
    void AddVertex(Point3d point) { vertices.push_back(point); }
    // Does nothing: the polyline only grows at its end.
    void AddVertexAt(int32_t index, Point3d point);
    // Vertices, texts and flag become the other's.
    void CopyFrom(PolylineYK other);
    // Moves every vertex in the plane: the vector's z and the vertices' z
    // are left alone.
    void TransformBy(Vector3d offset);

    std::vector<Point3d> vertices;
    std::string name;
    std::string color;
    bool flag = false;
};
