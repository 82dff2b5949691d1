// The height field as triangles and points.

#include "toolpath/slicing/shell/DentaFill.h"

#include <algorithm>
#include <iostream>

namespace {

Point3D pointOf(const DentaFill::XY& c)
{
    return Point3D(c.x, c.y, c.z);
}

// Appends the triangle unless it lies on the floor.
void appendAboveFloor(StlModel& out, const Point3D& a, const Point3D& b, const Point3D& c,
                      double floor)
{
    if (a.z == floor && b.z == floor && c.z == floor)
        return;
    Triangle_T t(a, b, c, Vector3D());
    t.calcNormal();
    out.triangles.push_back(t);
}

// The two counter-clockwise triangles of one quad (p1 at the lower x and y,
// p2 next in x, p3 diagonal, p4 next in y), cut along the shorter diagonal,
// p2-p4 on a tie.
void appendQuad(StlModel& out, const Point3D& p1, const Point3D& p2, const Point3D& p3,
                const Point3D& p4, double floor)
{
    if (p2.distanceSquare(p4) > p1.distanceSquare(p3)) {
        appendAboveFloor(out, p1, p2, p3, floor);
        appendAboveFloor(out, p1, p3, p4, floor);
    } else {
        appendAboveFloor(out, p1, p2, p4, floor);
        appendAboveFloor(out, p2, p3, p4, floor);
    }
}

} // namespace

void DentaFill::getResModel(StlModel& out) const
{
    out.triangles.reserve(out.triangles.size() + 2 * cells_.size());
    for (int i = 0; i + 1 < rowCount(); ++i) {
        for (int j = 0; j + 1 < rowLength(); ++j) {
            appendQuad(out, pointOf(cell(i, j)), pointOf(cell(i + 1, j)),
                       pointOf(cell(i + 1, j + 1)), pointOf(cell(i, j + 1)), bndBox_.zMin);
        }
    }
}

void DentaFill::getResModelDt(StlModel& out) const
{
    // The grid without its last row and column. Split cell by cell, a
    // regular grid is already a Delaunay triangulation of its points.
    const int rows = std::max(0, rowCount() - 1);
    const int cols = std::max(0, rowLength() - 1);
    std::vector<Point3D> points;
    points.reserve(cells_.size());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            points.push_back(pointOf(cell(i, j)));
    std::cout << "number of cdt points: " << points.size() << std::endl;
    const auto at = [&](int i, int j) -> const Point3D& { return points[size_t(i * cols + j)]; };
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < cols; ++j) {
            appendAboveFloor(out, at(i, j), at(i + 1, j), at(i, j + 1), bndBox_.zMin);
            appendAboveFloor(out, at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), bndBox_.zMin);
        }
    }
}

void DentaFill::getResPoints(std::vector<Point3D>& points) const
{
    for (const XY& c : cells_)
        if (c.z > bndBox_.zMin)
            points.push_back(pointOf(c));
}

void DentaFill::insertMorePts(std::vector<DtPoint>& points, int row, int col) const
{
    if (row < 0 || col < 0 || row + 1 >= rowCount() || col + 1 >= rowLength())
        return;
    const Point3D p = pointOf(cell(row, col));
    const Point3D q = pointOf(cell(row + 1, col));
    const Point3D r = pointOf(cell(row, col + 1));
    const auto offsets = [this](double length) {
        std::vector<double> along{0.0};
        if (length > 6.0 * gridSize_)
            for (double a = 3.0 * gridSize_; a < length - gridSize_; a += 3.0 * gridSize_)
                along.push_back(a);
        return along;
    };
    const std::vector<double> alongQ = offsets(p.distance(q));
    const std::vector<double> alongR = offsets(p.distance(r));
    const Vector3D uQ = p.pointTo(q).normalized();
    const Vector3D uR = p.pointTo(r).normalized();
    for (double b : alongR) {
        for (double a : alongQ) {
            if (a == 0.0 && b == 0.0)
                continue;
            const Point3D v = p + uR.amplified(b) + uQ.amplified(a);
            points.push_back({v.x, v.y, v.z});
        }
    }
}
