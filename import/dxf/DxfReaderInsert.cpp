// INSERT expansion of the DXF reader: a block's records moved by the
// INSERT's base point, scale (negative mirrors), rotation and extrusion,
// once for every cell of its array, nested INSERTs compounding, and records
// on layer "0" taking the layer of the INSERT that places them.

#include "geometry/MathConstants.h"
#include "import/dxf/DxfBlockCurve.h"
#include "import/dxf/DxfCurves.h"
#include "import/dxf/DxfReader.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace dxfwrap;

namespace {

// Whether the map keeps circles circles: orthogonal columns of one length.
bool similarity(const glm::mat2& m)
{
    const float a = glm::dot(m[0], m[0]);
    const float b = glm::dot(m[1], m[1]);
    const float tolerance = 1e-5f * (a + b);
    return std::abs(glm::dot(m[0], m[1])) <= tolerance && std::abs(a - b) <= tolerance;
}

// A circle or arc under an uneven scale is an ellipse: sampled as one in the
// block (one point a degree of its parameter, as an ELLIPSE is, split by
// the block's chord error) and mapped.
std::unique_ptr<LineList> ellipseOf(const Circle& circle, float start, float end,
                                    const glm::mat2& m, const glm::vec2& t, double chordError)
{
    std::vector<glm::vec2> points =
        sampleEllipse(circle.center, {circle.radius, 0.0f}, 1.0, start, end, false, chordError);
    if (circle.type == CircleType && !points.empty())
        points.back() = points.front();
    if (circle.counterClockwise == 0)
        std::reverse(points.begin(), points.end());
    auto line = std::make_unique<LineList>(std::move(points), circle.layerName);
    line->transform(m, t);
    return line;
}

// The most points sampleEllipse gives a whole turn of a circle of `radius`:
// a point a degree, each split in up to 64.
std::size_t ellipsePointBound(float radius, double chordError)
{
    const double step = Math::kRadPerDeg;
    const double split = std::ceil(step * std::sqrt(std::abs(double(radius)) / (8.0 * chordError)));
    const double parts = std::isfinite(split) ? std::clamp(split, 1.0, 64.0) : 1.0;
    return std::size_t(362.0 * parts);
}

// Whether every point of a placed copy is a number: scales compounded
// through nested blocks overflow to infinity, and a line at infinity is
// another drawing than the one written.
bool placedFinite(const Geometry2D& record)
{
    const auto finite = [](const glm::vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    if (const std::vector<glm::vec2>* points = outlinePoints(record))
        if (!std::all_of(points->begin(), points->end(), finite))
            return false;
    if (record.type == CircleType || record.type == ArcType) {
        const auto& circle = static_cast<const Circle&>(record);
        return finite(circle.center) && std::isfinite(circle.radius);
    }
    return true;
}

} // namespace

void dimeDXFReader::expandInsert(const InsertRecord& insert, const glm::mat2& linear,
                                 const glm::vec2& offset, const std::string& layer, int depth)
{
    if (depth > kMaxInsertDepth)
        return;
    const auto found = blocks.find(insert.blockName);
    if (found == blocks.end())
        return;
    const float theta = static_cast<float>(Math::radiansOf(insert.rotation));
    const float c = std::cos(theta), s = std::sin(theta);
    const glm::mat2 rotation = insert.extrusionZ < 0.0f
                                   ? glm::mat2(glm::vec2(-c, s), glm::vec2(s, c))
                                   : glm::mat2(glm::vec2(c, s), glm::vec2(-s, c));
    // Scaled about the base point in the block, then rotated.
    const glm::mat2 placed =
        rotation * glm::mat2(glm::vec2(insert.scale.x, 0.0f), glm::vec2(0.0f, insert.scale.y));
    const glm::vec2 d = insert.insertionPoint - placed * insert.basePoint;
    const glm::mat2 m = linear * placed;
    // Each placement of an array moves the block by its cell along the
    // INSERT's turned axes; the spacing is not scaled.
    for (int row = 0; row < insert.rows; ++row)
        for (int column = 0; column < insert.columns; ++column) {
            budget.addExpansion();
            const glm::vec2 cell(float(column) * insert.spacing.x, float(row) * insert.spacing.y);
            placeBlock(found->second, m, offset + linear * (d + rotation * cell), layer, depth);
        }
}

void dimeDXFReader::placeBlock(const std::vector<BlockItem>& items, const glm::mat2& m,
                               const glm::vec2& t, const std::string& layer, int depth)
{
    for (const BlockItem& item : items) {
        if (const auto* nested = std::get_if<InsertRecord>(&item)) {
            expandInsert(*nested, m, t, nested->layerName == "0" ? layer : nested->layerName,
                         depth + 1);
            continue;
        }
        std::unique_ptr<Geometry2D> copy;
        if (const auto* curve = std::get_if<BlockCurve>(&item))
            copy = placedCurve(*curve, m, t);
        else
            copy = placedCopy(*std::get<std::unique_ptr<Geometry2D>>(item), m, t);
        if (!copy)
            continue;
        if (!placedFinite(*copy))
            throw std::runtime_error(
                "DXF drawing places a copy of a block beyond any finite coordinate (layer \"" +
                layer +
                "\"): the scales and offsets of its nested INSERTs multiply past what a "
                "number holds");
        if (copy->layerName == "0")
            copy->layerName = layer;
        appendRecord(std::move(copy));
    }
}

std::unique_ptr<Geometry2D> dimeDXFReader::placedCurve(const BlockCurve& curve, const glm::mat2& m,
                                                       const glm::vec2& t)
{
    const double error = blockChordError(m, kArcChordError);
    if (!(error > 0.0))
        return nullptr;
    const std::size_t known = curve.knownPointCount(error);
    budget.spendPoints(known);
    std::vector<glm::vec2> points = curve.sample(error);
    if (known == 0)
        budget.spendPoints(points.size());
    if (points.empty() || !std::all_of(points.begin(), points.end(), [](const glm::vec2& p) {
            return std::isfinite(p.x) && std::isfinite(p.y);
        }))
        return nullptr;
    auto line = std::make_unique<LineList>(std::move(points), curve.layerName);
    line->transform(m, t);
    return line;
}

std::unique_ptr<Geometry2D> dimeDXFReader::placedCopy(const Geometry2D& record, const glm::mat2& m,
                                                      const glm::vec2& t)
{
    const bool even = similarity(m);
    const float size = std::sqrt(std::abs(glm::determinant(m)));
    const double error = blockChordError(m, kArcChordError);
    if (record.type == LineListType) {
        const auto& line = static_cast<const LineList&>(record);
        budget.spendPoints(line.points.size());
        auto copy = std::make_unique<LineList>(line);
        copy->transform(m, t);
        return copy;
    }
    if (record.type == CircleType) {
        const auto& circle = static_cast<const Circle&>(record);
        if (!even) {
            budget.spendPoints(ellipsePointBound(circle.radius, error));
            return ellipseOf(circle, 0.0f, Math::kTwoPiF, m, t, error);
        }
        auto moved = std::make_unique<Circle>(circle);
        moved->transform(m, t);
        moved->radius *= size;
        budget.spendPoints(std::size_t(arcChordCount(moved->radius, Math::kTwoPiF)) + 1);
        return moved;
    }
    if (record.type != ArcType)
        return nullptr;
    const auto& arc = static_cast<const Arc&>(record);
    if (!even) {
        budget.spendPoints(ellipsePointBound(arc.radius, error));
        return ellipseOf(arc, arc.startAngle, arc.endAngle, m, t, error);
    }
    auto moved = std::make_unique<Arc>(arc);
    moved->transform(m, t);
    if (size == 1.0f) {
        budget.spendPoints(moved->points.size() / 2 + 1);
        return moved;
    }
    // Chords drawn again for the new radius, in the order the moved copy
    // had.
    Circle scaled = *moved;
    scaled.radius *= size;
    budget.spendPoints(std::size_t(arcChordCount(scaled.radius, moved->sweep)) + 1);
    auto redrawn = std::make_unique<Arc>(scaled, moved->startPoint, moved->endPoint,
                                         moved->layerName, moved->startAngle, moved->endAngle);
    if (glm::determinant(m) < 0.0f)
        std::reverse(redrawn->points.begin(), redrawn->points.end());
    return redrawn;
}
