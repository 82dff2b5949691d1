// Processor versions of the depth-map and cylinder kernels: the fallback
// when OpenCL is missing or fails. Same operations, same order.
#include "geometry/Bvh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace BVHImp {

namespace {

Ray makeRay(const glm::vec3& origin, const glm::vec3& direction)
{
    Ray r;
    r.O = origin;
    r.D = direction;
    // A zero component gives an infinite reciprocal: the depth map's direction (0, 0, -1) yields
    // (inf, inf, -1), so the box test must cope with infinities.
    r.rD = glm::vec3(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
    return r;
}

glm::vec3 unit(const glm::vec3& v)
{
    return v / std::sqrt(glm::dot(v, v));
}

} // namespace

void BVH::depthMapCPU(int width, int height, float* output) const
{
    for (int y = 0; y < height; ++y) {
        // A grid one cell wide or high samples the lower edge of the bounds.
        const float ry = height > 1 ? float(y) / float(height - 1) : 0.0f;
        for (int x = 0; x < width; ++x) {
            const float rx = width > 1 ? float(x) / float(width - 1) : 0.0f;
            Ray ray = makeRay(glm::vec3(bounds_.min.x + rx * bounds_.max.x,
                                        bounds_.min.y + ry * bounds_.max.y, 1e6f),
                              glm::vec3(0.0f, 0.0f, -1.0f));
            // Stores the distance travelled down from z = 1e6, not a height: a surface at z = 250
            // is stored as 999750.
            output[size_t(y) * size_t(width) + size_t(x)] = Intersect(ray) ? ray.hit.t : -1.0f;
        }
    }
}

void BVH::cylinderCPU(const std::vector<glm::ray>& rays, const float* knife, int widthKnife,
                      int heightKnife, float pixelStep, float heightMin, float* output) const
{
    if (knife == nullptr || widthKnife <= 0 || heightKnife <= 0) {
        std::fill(output, output + rays.size(), heightMin);
        return;
    }
    // Samples about ten cells a side: a knife 64 wide is read at columns 0, 6, up to 60. The lower
    // limit of 1 keeps the loops moving when a side has fewer than ten cells.
    const int stepX = std::max(widthKnife / 10, 1);
    const int stepY = std::max(heightKnife / 10, 1);
    const float kc = knife[size_t(heightKnife / 2) * size_t(widthKnife) + size_t(widthKnife / 2)];
    for (size_t i = 0; i < rays.size(); ++i) {
        const glm::vec3 o = rays[i].origin;
        const glm::vec3 d = rays[i].direction;
        Ray centre = makeRay(o, d);
        Intersect(centre);

        // Footprint axes in the plane normal to the ray.
        const glm::vec3 n = unit(d);
        glm::vec3 u(1.0f, 0.0f, 0.0f);
        glm::vec3 v(0.0f, 1.0f, 0.0f);
        // Both axes are perpendicular to the ray, though not always to each other: n = (0.6, 0,
        // 0.8) gives u = (0.8, 0, -0.6) and v = (0, 1, 0). A ray almost level in z keeps the x and
        // y axes, as the division by n.z would blow up.
        if (std::fabs(n.z) > 0.00001f) {
            u = unit(glm::vec3(1.0f, 0.0f, -n.x / n.z));
            v = unit(glm::vec3(0.0f, 1.0f, -n.y / n.z));
        }
        float best = centre.hit.t - kc;
        for (int ky = 0; ky < heightKnife; ky += stepY) {
            for (int kx = 0; kx < widthKnife; kx += stepX) {
                const float k = knife[size_t(ky) * size_t(widthKnife) + size_t(kx)];
                // Written as a negation so that NaN cells are skipped along with negative ones.
                if (!(k >= 0.0f))
                    continue;
                const float fx = (float(kx) - float(widthKnife - 1) * 0.5f) * pixelStep;
                const float fy = (float(ky) - float(heightKnife - 1) * 0.5f) * pixelStep;
                Ray ray = makeRay(o + u * fx + v * fy, d);
                if (Intersect(ray))
                    best = std::min(best, ray.hit.t - k);
            }
        }
        // Undoes the subtraction of kc, so the centre ray counts with its own distance. With kc =
        // 2, a centre hit at 10 and a cell of k = 2 hit at 9, best is min(8, 7) = 7 and the result
        // 9.
        const float result = best + kc;
        output[i] = result < kNoHit ? result : heightMin;
    }
}

} // namespace BVHImp
