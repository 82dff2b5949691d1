// Rays through the shared edges and vertices of a closed faceted shaft: the
// triangle test and the tree must report the near surface, never let a ray
// slip between two triangles (a hole a cutter would plunge into).
#include "tests/geometry/BvhTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometry_test;
using BVHImp::BVH;
using glm::ray;
using glm::vec3;

namespace {

// The distance at which triangle k of the soup alone reports a hit, or -1.
float triangleHit(const std::vector<vec3>& soup, size_t k, const ray& r)
{
    BVHImp::Tri tri;
    tri.v0 = soup[3 * k];
    tri.v1 = soup[3 * k + 1];
    tri.v2 = soup[3 * k + 2];
    BVHImp::Ray q;
    q.O = r.origin;
    q.D = r.direction;
    q.rD = 1.0f / r.direction;
    BVHImp::IntersectTri(q, tri, uint32_t(k));
    return q.hit.t < BVHImp::kNoHit ? q.hit.t : -1.0f;
}

} // namespace

TEST(BvhWatertight, RadialRaysThroughSideEdgesHitTheNearSide)
{
    // Facet counts whose corner angles the float rounding puts on either
    // side of the rays; a ray that slips through an edge reaches the far
    // side or nothing. At 4200 facets the edges also lie on node box
    // borders, which the slab test's rounding must not lose.
    const float outside = 30.0f;
    for (int facets : {720, 1000, 4200}) {
        const FacetedCylinder f = facetedCylinder(facets);
        const BVH tree(f.soup);
        const std::vector<ray> rays = raysThroughSideEdges(f, outside);
        int slipped = 0;
        for (size_t i = 0; i < rays.size(); ++i) {
            float d = 0.0f;
            tree.IntersectCPUYK(rays[i], &d);
            if (!reachesNearSide(f, outside, d) && slipped++ == 0)
                ADD_FAILURE() << facets << " facets, ray " << i << " (corner " << i / 59
                              << "): distance " << d;
        }
        EXPECT_EQ(slipped, 0) << facets << " facets";
    }
}

TEST(BvhWatertight, RaysThroughSharedEdgesHitAnAdjacentTriangle)
{
    // Per shared edge of the cylinder's sides and caps, a ray through a
    // point of the edge must be taken there (10 along the ray) by at least
    // one of the triangles that share it: the test itself has no gap
    // between neighbours. A hit further on (the far side) does not count.
    const FacetedCylinder f = facetedCylinder(1000);
    const size_t triangles = f.soup.size() / 3;
    struct Case
    {
        const char* name;
        vec3 from, to; // a point on the edge is from + s (to - from)
        vec3 inward;   // the ray's direction is inward plus axial times
        float axial;   // the axial unit vector towards the middle of the shaft
    };
    std::vector<Case> cases;
    for (int i = 0; i < 1000; i += 7) {
        const vec3 rim0 = f.corners[size_t(i)];
        const vec3 next0 = f.corners[size_t(i + 1)];
        const vec3 rim1 = f.corners[size_t(1000 + 1 + i)]; // the far ring, after the first cap
        const vec3 centre(0.0f, 0.0f, 0.0f);
        const vec3 radial = -glm::normalize(vec3(0.0f, rim0.y, rim0.z));
        cases.push_back({"side edge, radial ray", rim0, rim1, radial, 0.0f});
        cases.push_back({"side edge, slanted ray", rim0, rim1, radial, 0.3f});
        cases.push_back({"side diagonal, radial ray", next0, rim1, radial, 0.0f});
        cases.push_back({"cap spoke, axial ray", centre, rim0, vec3(0.0f), 1.0f});
        cases.push_back({"cap spoke, slanted ray", centre, rim0, 0.2f * radial, 1.0f});
    }
    for (const Case& c : cases) {
        for (float s : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            // Slanted towards the middle, so that a ray through a rim corner
            // enters the shaft there instead of grazing it.
            const vec3 p = c.from + s * (c.to - c.from);
            const vec3 middle(p.x < 30.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
            const vec3 direction = glm::normalize(c.inward + c.axial * middle);
            const ray r{p - 10.0f * direction, direction};
            int taken = 0;
            for (size_t k = 0; k < triangles; ++k)
                taken += std::fabs(triangleHit(f.soup, k, r) - 10.0f) < 1e-3f;
            EXPECT_GT(taken, 0) << c.name << " at " << p.x << "," << p.y << "," << p.z;
        }
    }
}
