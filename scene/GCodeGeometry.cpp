/*
 * Fills the vertex arrays of a toolpath in one go, all constructors with points ending in
 * setPath(). Lists passed as temporaries are moved through to the attributes, the others are
 * copied once on the way in.
 */
#include "scene/GCodeGeometry.h"

#include <stdexcept>
#include <utility>

GCodeGeometry::GCodeGeometry()
{
    drawMode = kLines;
}

GCodeGeometry::GCodeGeometry(const std::vector<glm::vec3>& points, glm::vec3 colour)
    : GCodeGeometry()
{
    setPath(points, std::vector<glm::vec3>(points.size(), colour));
}

GCodeGeometry::GCodeGeometry(const std::vector<glm::vec3>& points,
                             const std::vector<glm::vec3>& colours)
    : GCodeGeometry()
{
    setPath(points, colours);
}

GCodeGeometry::GCodeGeometry(std::vector<glm::vec3>&& points, std::vector<glm::vec3>&& colours)
    : GCodeGeometry()
{
    setPath(std::move(points), std::move(colours));
}

namespace {

// As GeometryAttribute::setData, taking over the elements instead of copying
// them: an empty list leaves the array empty and raises std::out_of_range.
template <typename T, typename V>
void takeData(GeometryAttribute<T, V>& attribute, std::vector<T>&& source)
{
    if (source.empty()) {
        attribute.data.clear();
        throw std::out_of_range("vector");
    }
    attribute.data = std::move(source);
    attribute.enabled = true;
}

} // namespace

void GCodeGeometry::setPath(std::vector<glm::vec3> points, std::vector<glm::vec3> colours)
{
    // Taken before the move below, which empties `points`.
    const std::size_t count = points.size();
    std::vector<uint32_t> order(count);
    // One index per vertex, in order: addNewSeg() numbers its new vertices from the index count
    // and relies on this.
    for (std::size_t i = 0; i < count; ++i)
        order[i] = static_cast<uint32_t>(i);
    takeData(position, std::move(points));
    takeData(normal, std::vector<glm::vec3>(count, glm::vec3(0.0f, 1.0f, 0.0f)));
    takeData(uv, std::vector<glm::vec2>(count, glm::vec2(0.0f)));
    // Callers supply one colour per point, as the lengths are not compared. An empty colour list
    // throws here, after the positions are already replaced but before the upload.
    takeData(color, std::move(colours));
    takeData(indices, std::move(order));
    generate(false, false);
}

Geometry* GCodeGeometry::clone() const
{
    auto* copy = new GCodeGeometry(*this);
    copy->generate(true, true);
    return copy;
}
