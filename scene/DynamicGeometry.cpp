/*
 * Keeps changing the arrays apart from uploading them: updateInput() and updateIndices() only
 * store, and one flush() after a batch of changes sends the result. The constructor goes through
 * the same calls to set up its default square.
 */
#include "scene/DynamicGeometry.h"

DynamicGeometry::DynamicGeometry()
{
    fastFill();
}

void DynamicGeometry::fastFill()
{
    // The vector type is spelled out because std::any matches the exact stored type.
    updateInput("position",
                std::vector<glm::vec3>{
                    {0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {0, 0, 0}, {100, 100, 0}, {100, 0, 0}});
    // As the default square has always carried them: only vertex 3's normal
    // is perpendicular to the square.
    updateInput("normal", std::vector<glm::vec3>{
                              {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 0}});
    updateInput("uv", std::vector<glm::vec2>{{1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}});
    updateIndices({0, 1, 2, 3, 4, 5});
    drawMode = kTriangles;
    generate(true, false);
}

void DynamicGeometry::updateInput(const std::string& name, const std::any& value)
{
    if (name == "position") {
        // The pointer form of any_cast returns null on a type mismatch rather than throwing, so a
        // wrong type is ignored.
        if (const auto* v = std::any_cast<std::vector<glm::vec3>>(&value))
            position.setData(*v);
    } else if (name == "normal") {
        if (const auto* v = std::any_cast<std::vector<glm::vec3>>(&value))
            normal.setData(*v);
    } else if (name == "uv") {
        if (const auto* v = std::any_cast<std::vector<glm::vec2>>(&value))
            uv.setData(*v);
    }
}

// Indices are stored as given; callers keep them below the vertex count before flush().
void DynamicGeometry::updateIndices(const std::vector<uint32_t>& newIndices)
{
    indices.setData(newIndices);
}

void DynamicGeometry::flush()
{
    generate(true, false);
}

Geometry* DynamicGeometry::clone() const
{
    auto* copy = new DynamicGeometry(*this);
    copy->generate(true, true);
    return copy;
}
