/*
 * Keeps a one-colour line list whose position, normal, uv, colour and index arrays have one entry
 * per point; updateGeometry refills them together and regenerates, and clone regenerates its copy.
 */
#include "scene/AxisGeometry.h"

AxisGeometry::AxisGeometry()
{
    drawMode = kLines;
}

AxisGeometry::AxisGeometry(const std::vector<glm::vec3>& points, const glm::vec3& lineColour)
    : colour(lineColour)
{
    updateGeometry(points, lineColour);
}

void AxisGeometry::updateGeometry(const std::vector<glm::vec3>& points, const glm::vec3& lineColour)
{
    // The colour passed in serves this build only; the stored one stays as it was.
    const glm::vec3 used = lineColour.x < 0.0f ? colour : lineColour;
    position.setData(points);
    // One value for every vertex: held as that value.
    normal.data.fill(points.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    normal.enabled = true;
    uv.data.fill(points.size(), glm::vec2(0.0f));
    uv.enabled = true;
    color.data.fill(points.size(), used);
    color.enabled = true;
    // The vertices in order: held as their count.
    indices.data.fillSequence(points.size());
    indices.enabled = true;
    drawMode = kLines;
    generate(true, false);
}

// Regenerates from the arrays as they stand, without refilling them.
void AxisGeometry::updateVBO()
{
    generate(true, false);
}

Geometry* AxisGeometry::clone() const
{
    auto* copy = new AxisGeometry(*this);
    copy->generate(true, true);
    return copy;
}
