// The upper envelope: every upward or vertical facet against the vertical
// lines through the cells under it, the highest hit setting each height.

#include "toolpath/slicing/shell/DentaFill.h"

#include "geometry/GeomAlgo.h"
#include "geometry/MathConstants.h"
#include "geometry/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(v) kept to 0 ... n, so a facet outside the grid selects nothing.
int boundedIndex(double v, int n)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(v > 0.0))
        return 0;
    // The bound is checked in double before the cast, because converting a value too large for int
    // is undefined.
    if (v >= double(n))
        return n;
    return int(v);
}

struct CellRange
{
    int rowBegin, rowEnd, colBegin, colEnd;
};

// Finds the half-open block of rows and columns that the facet's XY bounding box can touch. It may
// include cells outside the facet, which pointInTriangle then rejects.
CellRange rangeUnder(const Triangle_T& facet, const std::vector<double>& xs,
                     const std::vector<double>& ys, double spacing)
{
    const double xLo = std::min({facet.p0.x, facet.p1.x, facet.p2.x});
    const double xHi = std::max({facet.p0.x, facet.p1.x, facet.p2.x});
    const double yLo = std::min({facet.p0.y, facet.p1.y, facet.p2.y});
    const double yHi = std::max({facet.p0.y, facet.p1.y, facet.p2.y});
    const int nx = int(xs.size());
    const int ny = int(ys.size());
    if (nx == 0 || ny == 0)
        return {0, 0, 0, 0};
    // The added 1.0 makes each end exclusive. With the first grid value 0 and spacing 0.5, a facet
    // from x 1.2 to 2.3 gives begin 2 (from 2.4) and end 5 (from 5.6), so rows 2 to 4 at x 1.0,
    // 1.5 and 2.0 are tested.
    return {boundedIndex((xLo - xs.front()) / spacing, nx),
            boundedIndex((xHi - xs.front()) / spacing + 1.0, nx),
            boundedIndex((yLo - ys.front()) / spacing, ny),
            boundedIndex((yHi - ys.front()) / spacing + 1.0, ny)};
}

} // namespace

bool DentaFill::pointInTriangle(const Point3D& q, const Triangle_T& facet)
{
    const Point3D& p0 = facet.p0;
    const Point3D& p1 = facet.p1;
    const Point3D& p2 = facet.p2;
    // Each value is a 2D cross product telling on which side of an edge q lies; z is ignored.
    // Accepting all non-negative or all non-positive values makes the test independent of winding.
    // Zero counts as inside, so a cell on an edge shared by two facets is hit by both and leaves
    // no gap between them.
    const double s1 = (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
    const double s2 = (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
    const double s3 = (p0.x - p2.x) * (q.y - p2.y) - (p0.y - p2.y) * (q.x - p2.x);
    return (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
}

double DentaFill::getFacetAngle(const Triangle_T& facet)
{
    const double angle = facet.normal.getAngle(Vector3D(0.0, 0.0, 1.0));
    // Folds the angle into 0 to 90 degrees, so a facet and its flipped twin agree: 120 degrees
    // becomes 60.
    return angle > Math::kPi / 2.0 ? Math::kPi - angle : angle;
}

std::vector<DentaFill::XY> DentaFill::getValidGrids(const Triangle_T& facet) const
{
    std::vector<XY> found;
    const CellRange r = rangeUnder(facet, xValues_, yValues_, gridSize_);
    for (int i = r.rowBegin; i < r.rowEnd; ++i) {
        for (int j = r.colBegin; j < r.colEnd; ++j) {
            const XY& c = cell(i, j);
            if (!pointInTriangle(Point3D(c.x, c.y, c.z), facet))
                continue;
            // Only indices and position are copied. The height and angle stay 0 and the hit list
            // empty, so the result says where the cells are and not how high they stand.
            XY copy;
            copy.ix = c.ix;
            copy.iy = c.iy;
            copy.x = c.x;
            copy.y = c.y;
            found.push_back(std::move(copy));
        }
    }
    return found;
}

void DentaFill::getValidGrids(const Triangle_T& facet, std::vector<XY*>& cells)
{
    const CellRange r = rangeUnder(facet, xValues_, yValues_, gridSize_);
    for (int i = r.rowBegin; i < r.rowEnd; ++i) {
        for (int j = r.colBegin; j < r.colEnd; ++j) {
            XY& c = at(i, j);
            // Appends without clearing the list. The pointers lead into cells_ and hold only until
            // initGrids lays the grid out again.
            if (pointInTriangle(Point3D(c.x, c.y, c.z), facet))
                cells.push_back(&c);
        }
    }
}

// Reads the cells but writes only to the caller's list, which is why several tasks can run it at
// once without taking the block locks.
void DentaFill::collectHits(int begin, int end, std::vector<Hit>& hits)
{
    std::vector<XY*> under;
    const Vector3D up(0.0, 0.0, 1.0);
    for (int k = begin; k < end; ++k) {
        const Triangle_T& facet = model_.triangles[size_t(k)];
        if (facet.normal.z < 0.0)
            continue;
        double angle = facet.normal.getAngle(up);
        // The list is reused between facets to keep its storage, and has to be emptied because
        // getValidGrids appends.
        under.clear();
        getValidGrids(facet, under);
        if (under.empty())
            continue;
        if (angle > Math::kPi / 2.0)
            angle = Math::kPi - angle;
        const Plane plane(facet.p0, facet.normal);
        for (XY* c : under) {
            Point3D meet;
            // The pointer difference turns the cell back into its row-major index, which
            // intersectModel_mt uses to find it when joining the lists.
            if (GeomAlgo::intersect(Line(Point3D(c->x, c->y, 0.0), up), plane, meet))
                hits.push_back({size_t(c - cells_.data()), meet.z, angle});
        }
    }
}

void DentaFill::mergeHits()
{
    for (XY& c : cells_) {
        for (const auto& [height, angle] : c.hits) {
            // The strict comparison lets the first of equal heights keep its angle, so the result
            // depends on hit order. A cell at 0 with hits 3, 5 and 5 ends at 5 with the angle of
            // the second hit. Hits at or below zMin change nothing.
            if (height > c.z) {
                c.z = height;
                c.angle = angle;
            }
        }
    }
}

void DentaFill::intersectModel()
{
    if (cells_.empty())
        return;
    const Vector3D up(0.0, 0.0, 1.0);
    for (const Triangle_T& facet : model_.triangles) {
        if (facet.normal.z < 0.0)
            continue;
        const std::vector<XY> under = getValidGrids(facet);
        if (under.empty())
            continue;
        const double angle = getFacetAngle(facet);
        const Plane plane(facet.p0, facet.normal);
        // Taken by value because findXyPtr wants modifiable references to the coordinates.
        for (XY copy : under) {
            Point3D meet;
            // The copies carry no pointer: each cell is found again.
            if (GeomAlgo::intersect(Line(Point3D(copy.x, copy.y, 0.0), up), plane, meet))
                findXyPtr(copy.x, copy.y)->hits.emplace_back(meet.z, angle);
        }
    }
    mergeHits();
}

void DentaFill::intersectModel_mt()
{
    if (cells_.empty())
        return;
    const auto ranges = ThreadPool::twelfths(int(model_.triangles.size()));
    // Each task lists its own hits; they join the cells in queuing order,
    // which is facet order, whatever the schedule.
    std::vector<std::vector<Hit>> found(ranges.size());
    {
        ThreadPool pool(11);
        std::vector<std::future<void>> futures;
        futures.reserve(ranges.size());
        for (size_t t = 0; t < ranges.size(); ++t) {
            futures.push_back(pool.enqueue(
                [this, &found, t](int begin, int end) { collectHits(begin, end, found[t]); },
                ranges[t].first, ranges[t].second));
        }
        // Waits for each task and passes on an exception it stored, so the lists are complete
        // before they are joined below.
        for (std::future<void>& f : futures)
            f.get();
    }
    for (const std::vector<Hit>& list : found)
        for (const Hit& h : list)
            cells_[h.cell].hits.emplace_back(h.z, h.angle);
    mergeHits();
}
