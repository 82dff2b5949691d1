#pragma once
// The outer shell of an STL model seen from above (+Z): the model's upper
// envelope sampled on a regular XY grid (so every undercut is filled), each
// wall drafted outward at the taper angle down to the model's lowest z, and
// the height field cut into an open surface with no floor.
//
// The cells live in one flat row-major array guarded by a lock per block of
// cells, so a fine grid costs a few dozen bytes a cell. The pooled stages
// give the same cells as their serial forms: envelope hits are merged in
// facet order, and every taper raises from the source heights as they stood
// before the stage (a raised cell's cone never reaches past its raiser's).

#include "geometry/StlModel.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class DentaFill
{
public:
    // One grid cell at (xValues[ix], yValues[iy]).
    struct XY
    {
        int32_t ix = 0;
        int32_t iy = 0;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;                              // never below zMin, never lowered
        double angle = 0.0;                          // facet angle (radians) of the hit that set z
        std::vector<std::pair<double, double>> hits; // (height, facet angle)
    };
    // A vertex handed to a triangulation.
    struct DtPoint
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };

    // The largest grid laid out; a finer one is refused before allocating.
    static constexpr int64_t kMaxCells = int64_t(1) << 24;

    // The angle is clamped to 0 ... 10 degrees (with a message); a spacing
    // not above 0 becomes 0.5. The model must outlive the object unchanged.
    DentaFill(StlModel& model, double taperAngleDeg, double gridSize);
    DentaFill(const DentaFill&) = delete;
    DentaFill& operator=(const DentaFill&) = delete;

    // initGrids, initHTable, intersectModel_mt, genTaper_better_mt.
    void work();
    // These append to `out`.
    void getResModel(StlModel& out) const;
    void getResModelDt(StlModel& out) const;
    void getResPoints(std::vector<Point3D>& points) const;
    void insertMorePts(std::vector<DtPoint>& points, int row, int col) const;

    // The stages, in this order. A model without facets lays out no grid
    // and every later stage does nothing. initGrids throws
    // std::length_error when the grid would exceed kMaxCells.
    void initGrids();
    void initHTable();
    void intersectModel();
    void intersectModel_mt();
    void genTaper();
    void genTaper_mt();
    void genTaper_better_mt();

    std::vector<XY> getValidGrids(const Triangle_T& facet) const;
    void getValidGrids(const Triangle_T& facet, std::vector<XY*>& cells);
    static bool pointInTriangle(const Point3D& point, const Triangle_T& facet);
    static double getFacetAngle(const Triangle_T& facet);
    // The position must lie inside the grid; null before a grid is laid out.
    XY* findXyPtr(double& x, double& y);
    // The cone raise from one cell with its current height.
    void fixNbrGrids(XY* cell);
    void fixNbrGrid(XY* from, double& x, double& y);

    double taperAngle() const { return taperAngle_; }
    double gridSize() const { return gridSize_; }
    double taperTan() const { return taperTan_; }
    double stepHeight() const { return stepHeight_; }
    const struct BoundingBox& bndBox() const { return bndBox_; }
    const std::vector<double>& xValues() const { return xValues_; }
    const std::vector<double>& yValues() const { return yValues_; }
    int rowCount() const { return int(xValues_.size()); }
    int rowLength() const { return int(yValues_.size()); }
    const XY& cell(int row, int col) const { return cells_[index(row, col)]; }
    const std::vector<std::vector<double>>& hTable() const { return hTable_; }

private:
    size_t index(int row, int col) const { return size_t(row) * yValues_.size() + size_t(col); }
    XY& at(int row, int col) { return cells_[index(row, col)]; }
    // Facets [begin, end) against the grid: (cell index, height, angle) in
    // facet order.
    struct Hit
    {
        size_t cell;
        double z;
        double angle;
    };
    void collectHits(int begin, int end, std::vector<Hit>& hits);
    void mergeHits();
    // Raises every cell within the reach of a source of height zS at
    // (row, col) to the cone under it.
    void coneRaise(int row, int col, double zS);
    void raise(XY& target, double candidate);
    std::mutex& lockOf(size_t cellIndex) { return blockLocks_[cellIndex / kCellsPerLock]; }

    static constexpr size_t kCellsPerLock = 64;

    StlModel& model_;
    double taperAngle_ = 0.0;
    double gridSize_ = 0.5;
    double taperTan_ = 0.0;
    double stepHeight_ = 0.0;
    struct BoundingBox bndBox_;
    std::vector<double> xValues_;
    std::vector<double> yValues_;
    std::vector<XY> cells_; // row-major: row i holds the cells of xValues_[i]
    std::unique_ptr<std::mutex[]> blockLocks_;
    std::vector<std::vector<double>> hTable_;
};
