/*
 * Small geometric tests on points, directions and heights, plus the reset of a circle to its empty
 * state. They keep no state; some compare exactly and others within a tolerance.
 */
#include "toolpath/gcode/ArcFitter.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Fitter {

// Measures to the segment, not the endless line: for a (0, 0, 0), b (10, 0, 0) and p (13, 4, 0), t
// is 1.3, so the distance is taken to b and gives 25. When a equals b it is taken to a.
float square_distance_to_line(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = b - a;
    const float length2 = glm::dot(d, d);
    if (length2 != 0.0f) {
        const float t = glm::dot(p - a, d) / length2;
        if (t > 0.0f && t < 1.0f) {
            const glm::vec3 foot = a + t * d;
            return glm::dot(p - foot, p - foot);
        }
        if (t >= 1.0f)
            return glm::dot(p - b, p - b);
    }
    return glm::dot(p - a, p - a);
}

bool is_over_deviation(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, double r,
                       double tol)
{
    return std::fabs(r - std::sqrt(static_cast<double>(square_distance_to_line(c, a, b)))) > tol;
}

bool is_over_half_pitch(const glm::vec3& a, const glm::vec3& b, double pitch)
{
    return std::fabs(static_cast<double>(a.z - b.z)) >= 0.5 * pitch;
}

bool is_same_direction(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const glm::vec3 u = b - a;
    const glm::vec3 v = c - b;
    const float lu = glm::length(u);
    const float lv = glm::length(v);
    // A leg of no length has no direction, and dividing by it would give NaN.
    if (lu == 0.0f || lv == 0.0f)
        return false;
    // The cosine of 30 degrees: the path may turn by less than that.
    return glm::dot(u / lu, v / lv) > 0.8660254f;
}

bool is_over_arc_span(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const float first = glm::distance(a, b);
    const float second = glm::distance(b, c);
    // Legs of 1 and 5 are too uneven; 1 and 4 still pass.
    return 4.0f * first < second || 4.0f * second < first;
}

bool is_same_zvalue(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    return a.z == b.z && b.z == c.z;
}

bool is_point_equal(const glm::vec3& a, const glm::vec3& b, float tol)
{
    // Strict on each axis, so a tolerance of 0 makes even identical points unequal.
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

bool is_point_z_equal(const glm::vec3& a, const glm::vec3& b, float tol)
{
    return std::fabs(a.z - b.z) < tol;
}

bool is_color_equal(const glm::vec3& a, const glm::vec3& b, float tol)
{
    return is_point_equal(a, b, tol);
}

void reset_circle(glm::vec3& center, double& radius, EMovePathType& direction)
{
    center = glm::vec3(0.0f);
    radius = 0.0;
    direction = EMovePathType::None;
}

} // namespace Fitter
