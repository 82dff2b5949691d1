// Construction, the grid and the table of cone heights.

#include "toolpath/slicing/shell/DentaFill.h"

#include "geometry/GetBndBox.h"
#include "geometry/StlNumbers.h"

#include <cmath>
#include <iostream>
#include <stdexcept>

namespace {

const char* const kGridTooLarge = "Shell grid exceeds the supported cell count";

// The grid coordinates from `from` while not above `to`, each the previous
// one plus the spacing. A spacing below the coordinates' resolution would
// never advance, so the count is bounded too.
std::vector<double> gridValues(double from, double to, double spacing)
{
    std::vector<double> values;
    values.reserve(size_t((to - from) / spacing) + 5);
    for (double v = from; v <= to; v += spacing) {
        if (int64_t(values.size()) >= DentaFill::kMaxCells || v + spacing == v)
            throw std::length_error(kGridTooLarge);
        values.push_back(v);
    }
    return values;
}

} // namespace

DentaFill::DentaFill(StlModel& model, double taperAngleDeg, double gridSize) : model_(model)
{
    double degrees = taperAngleDeg;
    if (degrees > 10.0) {
        std::cout << "Warning. The taper angle must not exceed 10 degree..." << std::endl;
        degrees = 10.0;
    } else if (degrees < 0.0) {
        std::cout << "Warning. The taper angle must not be smaller than 0 degree..." << std::endl;
        degrees = 0.0;
    }
    taperAngle_ = Utility::deg2rad(degrees);
    taperTan_ = std::tan(taperAngle_);
    gridSize_ = gridSize > 0.0 ? gridSize : 0.5;
    stepHeight_ = gridSize_ / taperTan_;
}

void DentaFill::work()
{
    initGrids();
    initHTable();
    intersectModel_mt();
    genTaper_better_mt();
}

void DentaFill::initGrids()
{
    xValues_.clear();
    yValues_.clear();
    cells_.clear();
    cells_.shrink_to_fit();
    blockLocks_.reset();
    bndBox_ = BoundingBox();
    // Without facets the bounds are the empty box: no grid, no shell.
    if (model_.triangles.empty())
        return;
    bndBox_ = GetBndBox::forStlModel(model_);

    const double margin = bndBox_.zLength() * taperTan_ + 2.0 * gridSize_ + 1.0;
    const double xFrom = bndBox_.xMin - margin;
    const double xTo = bndBox_.xMax + margin;
    const double yFrom = bndBox_.yMin - margin;
    const double yTo = bndBox_.yMax + margin;
    // Each axis holds at least span / spacing values: refuse before laying
    // out anything (also a NaN or infinite extent).
    const double least = ((xTo - xFrom) / gridSize_) * ((yTo - yFrom) / gridSize_);
    if (!(least <= double(kMaxCells)))
        throw std::length_error(kGridTooLarge);
    std::vector<double> xs = gridValues(xFrom, xTo, gridSize_);
    std::vector<double> ys = gridValues(yFrom, yTo, gridSize_);
    if (int64_t(xs.size()) * int64_t(ys.size()) > kMaxCells)
        throw std::length_error(kGridTooLarge);

    xValues_ = std::move(xs);
    yValues_ = std::move(ys);
    cells_.resize(xValues_.size() * yValues_.size());
    blockLocks_ = std::make_unique<std::mutex[]>(cells_.size() / kCellsPerLock + 1);
    for (int i = 0; i < rowCount(); ++i) {
        for (int j = 0; j < rowLength(); ++j) {
            XY& c = at(i, j);
            c.ix = i;
            c.iy = j;
            c.x = xValues_[size_t(i)];
            c.y = yValues_[size_t(j)];
            c.z = bndBox_.zMin;
        }
    }
}

void DentaFill::initHTable()
{
    hTable_.clear();
    if (cells_.empty())
        return;
    const int n = int(bndBox_.zLength() * taperTan_ / gridSize_ + 2.0);
    hTable_.assign(size_t(n) + 1, std::vector<double>(size_t(n) + 1));
    for (int a = 0; a <= n; ++a)
        for (int b = 0; b <= n; ++b)
            hTable_[size_t(a)][size_t(b)] = std::sqrt(double(a * a + b * b)) * stepHeight_;
}

DentaFill::XY* DentaFill::findXyPtr(double& x, double& y)
{
    if (cells_.empty())
        return nullptr;
    const int row = int((x - xValues_.front()) / gridSize_ + 0.01);
    const int col = int((y - yValues_.front()) / gridSize_ + 0.01);
    return &at(row, col);
}
