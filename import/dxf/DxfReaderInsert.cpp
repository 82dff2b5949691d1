// INSERT expansion of the DXF reader: a block's records moved by the
// INSERT's base point, scale (negative mirrors), rotation and extrusion,
// once for every cell of its array, nested INSERTs compounding, and records
// on layer "0" taking the layer of the INSERT that places them.

#include "geometry/MathConstants.h"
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
// block (one point a degree of its parameter, as an ELLIPSE is) and mapped.
std::unique_ptr<LineList> ellipseOf(const Circle& circle, float start, float end,
                                    const glm::mat2& m, const glm::vec2& t)
{
    std::vector<glm::vec2> points =
        sampleEllipse(circle.center, {circle.radius, 0.0f}, 1.0, start, end, false);
    if (circle.type == CircleType && !points.empty())
        points.back() = points.front();
    if (circle.counterClockwise == 0)
        std::reverse(points.begin(), points.end());
    auto line = std::make_unique<LineList>(std::move(points), circle.layerName);
    line->transform(m, t);
    return line;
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
    const float theta = static_cast<float>(insert.rotation * Math::kPi / 180.0);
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
            if (++insertExpansions > kMaxInsertExpansions)
                throw std::runtime_error("DXF drawing is too large");
            const glm::vec2 cell(float(column) * insert.spacing.x, float(row) * insert.spacing.y);
            placeBlock(found->second, m, offset + linear * (d + rotation * cell), layer, depth);
        }
}

void dimeDXFReader::placeBlock(const std::vector<BlockItem>& items, const glm::mat2& m,
                               const glm::vec2& t, const std::string& layer, int depth)
{
    const bool even = similarity(m);
    const float size = std::sqrt(std::abs(glm::determinant(m)));
    for (const BlockItem& item : items) {
        if (const auto* nested = std::get_if<InsertRecord>(&item)) {
            expandInsert(*nested, m, t, nested->layerName == "0" ? layer : nested->layerName,
                         depth + 1);
            continue;
        }
        const Geometry2D& record = *std::get<std::unique_ptr<Geometry2D>>(item);
        std::unique_ptr<Geometry2D> copy;
        if (record.type == CircleType) {
            const auto& circle = static_cast<const Circle&>(record);
            if (even) {
                auto moved = std::make_unique<Circle>(circle);
                moved->transform(m, t);
                moved->radius *= size;
                copy = std::move(moved);
            } else {
                copy = ellipseOf(circle, 0.0f, Math::kTwoPiF, m, t);
            }
        } else if (record.type == LineListType) {
            copy = std::make_unique<LineList>(static_cast<const LineList&>(record));
            copy->transform(m, t);
        } else if (record.type == ArcType) {
            const auto& arc = static_cast<const Arc&>(record);
            if (!even) {
                copy = ellipseOf(arc, arc.startAngle, arc.endAngle, m, t);
            } else {
                auto moved = std::make_unique<Arc>(arc);
                moved->transform(m, t);
                if (size != 1.0f) {
                    // Chords drawn again for the new radius, in the order
                    // the moved copy had.
                    Circle scaled = *moved;
                    scaled.radius *= size;
                    auto redrawn =
                        std::make_unique<Arc>(scaled, moved->startPoint, moved->endPoint,
                                              moved->layerName, moved->startAngle, moved->endAngle);
                    if (glm::determinant(m) < 0.0f)
                        std::reverse(redrawn->points.begin(), redrawn->points.end());
                    moved = std::move(redrawn);
                }
                copy = std::move(moved);
            }
        }
        if (!copy)
            continue;
        if (copy->layerName == "0")
            copy->layerName = layer;
        appendRecord(std::move(copy));
    }
}
