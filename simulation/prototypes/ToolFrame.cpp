/*
 * Builds an orthonormal frame around the tool's axis and stores it with its inverse as row-major
 * arrays; radius and height stay untouched.
 */
#include "simulation/prototypes/ToolFrame.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace voxel {

void toolFrameFromDirection(ToolModel& tool, const glm::vec3& position, const glm::vec3& direction)
{
    tool.position[0] = position.x;
    tool.position[1] = position.y;
    tool.position[2] = position.z;
    // The direction may have any length but zero, which cannot be normalized.
    const glm::vec3 n = glm::normalize(direction);
    // A reference nearly parallel to n would make the cross product vanish. For n = (0, 0, 1) x is
    // taken, giving r = (0, -1, 0) and u = (1, 0, 0).
    const glm::vec3 reference = std::fabs(n.z) < 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 r = glm::normalize(glm::cross(reference, n));
    const glm::vec3 u = glm::normalize(glm::cross(n, r));
    const glm::vec3 rows[3] = {r, u, n};
    // glm is column-major: build the transpose so that m[c][r] = rows[r][c].
    glm::mat3 m;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[col][row] = rows[row][col];
    const glm::mat3 inv = glm::inverse(m);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            tool.rotation[3 * row + col] = m[col][row];
            tool.inv_rotation[3 * row + col] = inv[col][row];
        }
}

} // namespace voxel
