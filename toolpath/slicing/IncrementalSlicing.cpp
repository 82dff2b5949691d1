/*
 * Turns a triangle soup and a list of heights into cut triangles and, when chaining is on,
 * contours per plane. IncrementalSlicing files a copy of each finite triangle under the first
 * plane above its lowest corner, then climbs the planes, splicing each bucket into one active list
 * and freeing triangles once they lie wholly below. Each crossing triangle gives one segment, and
 * ContourConstruction joins these through a map of end points that empties as segments are used.
 * Planes must ascend, and after a splice the nodes belong to the active list alone.
 */
#include "toolpath/slicing/IncrementalSlicing.h"

#include "toolpath/slicing/RayCasting.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <locale>
#include <new>
#include <sstream>

namespace {

uint64_t hashCoordinate(float c)
{
    if (c == 0.0f)
        return 0; // +0 and -0 compare equal, so they must hash alike
    uint32_t bits = 0;
    std::memcpy(&bits, &c, sizeof bits);
    return bits;
}

bool isFiniteTriangle(const glm::vec3* v)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].z))
            return false;
    return true;
}

void releaseList(Mesh_Triangle_List_t* list)
{
    if (!list)
        return;
    Mesh_Triangle_Node_t* node = list->head;
    while (node) {
        Mesh_Triangle_Node_t* next = node->next;
        delete node;
        node = next;
    }
    delete list;
}

// The bucket of a triangle for uniform planes, clamped in double so that a
// far-away triangle never overflows the int.
int uniformBucket(float zMin, const std::vector<float>& planes, double spacing)
{
    const int k = static_cast<int>(planes.size());
    if (zMin < planes.front())
        return 0;
    if (zMin > planes.back())
        return k;
    // With planes at 0.1, 0.3 and 0.5, spacing 0.2 and zMin 0.35, the quotient is 1.25, its floor
    // 1, and the bucket 2: the plane at 0.5, the first above the triangle.
    const double index = std::floor(static_cast<double>(zMin - planes.front()) / spacing) + 1.0;
    if (std::isnan(index))
        return k; // a plane that is not a number cuts nothing
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(k)));
}

// Whether two corners of a triangle that reaches below z lie on the plane z:
// its top edge is then its part of the section just below the plane (a
// single top corner on the plane gives only a point and is left out).
bool edgeOnPlane(const Triangle& t, float z)
{
    int on = 0;
    for (const glm::vec3& v : t.vertices)
        on += v.z == z ? 1 : 0;
    return on >= 2;
}

// The coordinate on the contour grid of 1/128.
float snap128(float c)
{
    return static_cast<float>(std::round(static_cast<double>(c) * 128.0) / 128.0);
}

// Removes every `value` from the list of `key`, erasing the key once empty.
void unlink(PointAdjacency& map, const glm::vec3& key, const glm::vec3& value)
{
    // Taking out all equal values collapses repeated segments into one. Keys never keep an empty
    // list, which lets the loop functions call front() unchecked and lets an empty map mean that
    // no segment is left.
    auto it = map.find(key);
    if (it == map.end())
        return;
    std::vector<glm::vec3>& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
    if (list.empty())
        map.erase(it);
}

void printUniformPlanes(double eps, float thickness, float spacing, float zmin, float zmax,
                        float first, long long n)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "eps = " << eps << '\n';
    out << "max thickness = " << thickness << '\n';
    out << "rounded plane spacing spacing = " << spacing << '\n';
    out << "model zmin = " << zmin << ", model zmax = " << zmax << ", first plane Z = " << first
        << ", number of planes = " << n << '\n';
    std::cout << out.str() << std::flush;
}

} // namespace

std::size_t HashV3::operator()(const glm::vec3& p) const
{
    uint64_t seed = hashCoordinate(p.x);
    seed ^= hashCoordinate(p.y) + 0x9e3779b9ull + (seed << 6) + (seed >> 2);
    seed ^= hashCoordinate(p.z) + 0x9e3779b9ull + (seed << 6) + (seed >> 2);
    return static_cast<std::size_t>(seed);
}

float xround(float x, double eps, int mod, int rem)
{
    // For x = 0.336, eps = 0.01 and mod = 2 there are 16.8 steps, rounded to 17; rem 0 then gives
    // 0.34 and rem 1 gives 0.35. Neither mod nor eps may be zero.
    const double steps = std::round(static_cast<double>(x) / (mod * eps));
    return static_cast<float>((steps * mod + rem) * eps);
}

glm::vec3 v3_round(float x, float y, float z, double eps)
{
    return {xround(x, eps, 2, 0), xround(y, eps, 2, 0), xround(z, eps, 2, 0)};
}

std::vector<float> compute_planes(const glm::AABB& box, float maxThickness, const char* mode,
                                  double eps, float* spacing)
{
    std::vector<float> planes;
    const float zmin = box.min.z;
    const float zmax = box.max.z;
    if (mode && std::strcmp(mode, "false") == 0) {
        const float rounded = xround(maxThickness, eps, 2, 0);
        // Starts about one spacing below the box, and the range test in the loop drops what lies
        // outside. For a box from 0 to 1, thickness 0.2 and eps 0.004, first is -0.196 and n is 7,
        // and the five heights from 0.004 to 0.804 are kept.
        const float first = xround(zmin - rounded, eps, 2, 1);
        long long n = 0;
        // A spacing of 0 would never step past the box.
        if (rounded > 0.0f && std::isfinite(rounded)) {
            const double count =
                (static_cast<double>(zmax) + rounded - static_cast<double>(first)) / rounded;
            if (std::isfinite(count) && count < static_cast<double>(INT_MAX))
                n = static_cast<long long>(count) + 1;
        }
        for (long long i = 0; i < n; ++i) {
            const float z = static_cast<float>(static_cast<double>(i) * rounded + first);
            if (zmin < z && z < zmax)
                planes.push_back(z);
        }
        if (spacing)
            *spacing = (rounded > 0.0f && std::isfinite(rounded)) ? rounded : 0.0f;
        printUniformPlanes(eps, maxThickness, rounded, zmin, zmax, first, n);
        return planes;
    }

    // Random gaps: at least 0.016, at most the thickness.
    if (!std::isfinite(zmin) || !std::isfinite(zmax) || !std::isfinite(maxThickness))
        return planes;
    // This branch never writes *spacing; the caller's value stands, and it must be 0 when these
    // uneven planes go to IncrementalSlicing.
    const float minGap = 0.016f;
    if (!(maxThickness > 0.0f))
        return planes; // a gap that does not grow would never leave the box
    planes.push_back(zmin);
    double acc = 0.0;
    double z = zmin;
    while (zmax >= z) {
        const double s = std::rand() / 2147483647.0 * (maxThickness - minGap) + minGap;
        const float candidate = xround(static_cast<float>(z + s), eps, 2, 1);
        if (candidate >= zmax)
            break;
        planes.push_back(candidate);
        // The next gap grows from the unrounded sum, not from the candidate, so rounding to the
        // eps grid does not pile up over many planes.
        acc = static_cast<float>(acc + s);
        z = zmin + acc;
    }
    return planes;
}

int IncrementalSlicing_binary_search(float z, const std::vector<float>& planes)
{
    // The list must not be empty, as its last entry is read first. For planes 1, 2, 3 and z = 2
    // the result is 2, since a plane equal to z counts as below.
    const int n = static_cast<int>(planes.size());
    if (z >= planes[n - 1])
        return n;
    int lo = -1;
    int hi = n;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (z >= planes[mid])
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

Mesh_Triangle_List_t* Mesh_Triangle_List_create()
{
    return new (std::nothrow) Mesh_Triangle_List_t();
}

Mesh_Triangle_Node_t* Mesh_Triangle_List_insert(const Triangle& t, Mesh_Triangle_List_t* list)
{
    auto* node = new (std::nothrow) Mesh_Triangle_Node_t();
    if (!node)
        return nullptr;
    node->triangle = t;
    node->prev = nullptr;
    node->next = list->head;
    if (list->head)
        list->head->prev = node;
    else
        list->tail = node;
    list->head = node;
    return node;
}

void Mesh_Triangle_List_union(Mesh_Triangle_List_t* l1, Mesh_Triangle_List_t* l2)
{
    if (!l2->head)
        return;
    if (l1->head) {
        l1->tail->next = l2->head;
        l2->head->prev = l1->tail;
    } else {
        l1->head = l2->head;
    }
    l1->tail = l2->tail;
}

Mesh_Triangle_Node_t* Mesh_Triangle_List_remove(Mesh_Triangle_List_t* list,
                                                Mesh_Triangle_Node_t* node)
{
    Mesh_Triangle_Node_t* next = node->next;
    if (node->prev)
        node->prev->next = next;
    else
        list->head = next;
    if (next)
        next->prev = node->prev;
    else
        list->tail = node->prev;
    delete node;
    return next;
}

Mesh_Triangle_List_t** IncrementalSlicing_buildLists(bool sorted, double spacing,
                                                     const std::vector<glm::vec3>& triangles,
                                                     std::vector<float> planes)
{
    const int k = static_cast<int>(planes.size());
    if (k == 0 || triangles.empty() || triangles.size() % 3 != 0)
        return nullptr;

    auto** buckets = new (std::nothrow) Mesh_Triangle_List_t*[k + 1]();
    if (!buckets)
        return nullptr;
    for (int i = 0; i <= k; ++i) {
        buckets[i] = Mesh_Triangle_List_create();
        if (!buckets[i]) {
            for (int j = 0; j < i; ++j)
                releaseList(buckets[j]);
            delete[] buckets;
            return nullptr;
        }
    }

    int running = 0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        Triangle tri;
        for (int v = 0; v < 3; ++v) {
            tri.vertices[v] = triangles[t + v];
            tri.zMin = std::min(tri.zMin, tri.vertices[v].z);
            tri.zMax = std::max(tri.zMax, tri.vertices[v].z);
        }
        // A coordinate that is not finite has no place among the planes and
        // would make end points that never match.
        if (!isFiniteTriangle(tri.vertices))
            continue;
        int index = 0;
        // All three ways look for the first plane above zMin; a positive spacing wins over the
        // sorted flag. Bucket k takes triangles that start at or above the last plane, which
        // nothing cuts.
        if (spacing > 0.0) {
            index = uniformBucket(tri.zMin, planes, spacing);
        } else if (!sorted) {
            index = IncrementalSlicing_binary_search(tri.zMin, planes);
        } else {
            // The index only moves forward, which saves a search per triangle but needs them
            // ordered by rising zMin; a lower one coming later would land in too high a bucket and
            // miss planes.
            while (running < k && planes[running] <= tri.zMin)
                ++running;
            index = running;
        }
        Mesh_Triangle_List_insert(tri, buckets[index]);
    }
    return buckets;
}

glm::vec3 R3_Mesh_Side_slice(glm::vec3 a, glm::vec3 b, float z)
{
    // A level edge would divide by zero; the half-open test in R3_Mesh_Triangle_slice keeps those
    // out. An edge from z 0 to z 8 cut at 2 gives t = 0.25.
    const double t = static_cast<double>(z - a.z) / static_cast<double>(b.z - a.z);
    const glm::vec3 d = b - a;
    return {static_cast<float>(a.x + t * d.x), static_cast<float>(a.y + t * d.y), z};
}

LineSegment R3_Mesh_Triangle_slice(const Triangle& t, float z)
{
    LineSegment seg;
    seg.vertical = true;
    seg.contourIndex = 0;
    int found = 0;
    // Exactly two edges pass when one corner lies below z and another on or above it; otherwise
    // end points keep their initial values, so IncrementalSlicing checks the heights first.
    for (int e = 0; e < 3 && found < 2; ++e) {
        const glm::vec3& a = t.vertices[e];
        const glm::vec3& b = t.vertices[(e + 1) % 3];
        // A vertex on the plane counts as above it, so the cut is the section
        // just below the plane; the vertex is taken as it is, unrounded.
        if (std::min(a.z, b.z) < z && z <= std::max(a.z, b.z)) {
            // Corner heights 0, 1 and 2 with z = 1: edge 0 to 1 gives the middle corner itself,
            // edge 1 to 2 fails the strict lower test, and edge 2 to 0 gives the second point, so
            // the corner is not counted twice.
            const glm::vec3 p = a.z == z ? a : b.z == z ? b : R3_Mesh_Side_slice(a, b, z);
            if (found == 0)
                seg.p0 = p;
            else
                seg.p1 = p;
            ++found;
        }
    }
    return seg;
}

LineSegment R3_Mesh_Triangle_slice(const Mesh_Triangle_Node_t* node, float z)
{
    return R3_Mesh_Triangle_slice(node->triangle, z);
}

std::vector<glm::vec3> IncrementalStartLoop(PointAdjacencyMap& maps)
{
    PointAdjacency& map = maps[0];
    // Copies, not references, because unlink may erase the very key and list they come from. The
    // map must not be empty.
    const glm::vec3 u = map.begin()->first;
    const glm::vec3 v = map.begin()->second.front();
    unlink(map, u, v);
    unlink(map, v, u);
    return {u, v};
}

void IncrementalExtendLoop(std::vector<glm::vec3>& polyline, PointAdjacencyMap& maps)
{
    PointAdjacency& map = maps[0];
    const glm::vec3 first = polyline.front();
    glm::vec3 u = polyline.back();
    // Each pass uses up one segment in both directions, so the walk ends: where no segment is
    // left, or back at the first point, which then stands at both ends of the list.
    for (auto it = map.find(u); it != map.end(); it = map.find(u)) {
        const glm::vec3 v = it->second.front();
        polyline.push_back(v);
        unlink(map, u, v);
        unlink(map, v, u);
        if (v == first)
            break;
        u = v;
    }
}

void IncrementalReverseLoop(std::vector<glm::vec3>& polyline)
{
    std::reverse(polyline.begin(), polyline.end());
}

void ContourConstruction(std::vector<LineSegment>& segments,
                         std::vector<std::vector<Contour>>& contours, int planeIndex,
                         float planeHeight)
{
    PointAdjacencyMap maps(1);
    PointAdjacency& map = maps[0];
    map.max_load_factor(1.0f);
    for (const LineSegment& s : segments) {
        // Neighbouring triangles may compute a shared crossing from opposite ends of the edge and
        // differ in the last bits; the snap brings such ends to one exact key in nearly all cases.
        const glm::vec3 u(snap128(s.p0.x), snap128(s.p0.y), planeHeight);
        const glm::vec3 v(snap128(s.p1.x), snap128(s.p1.y), planeHeight);
        // Different grid points are at least 1/128 apart, about 0.0078, so this drops just the
        // segments whose ends snapped together; kept, they would link a point to itself.
        if (glm::length(v - u) > 0.0001f) {
            map[u].push_back(v);
            map[v].push_back(u);
        }
    }
    while (!map.empty()) {
        std::vector<glm::vec3> polyline = IncrementalStartLoop(maps);
        IncrementalExtendLoop(polyline, maps);
        if (polyline.front() != polyline.back()) {
            // The start may lie in the middle of an open chain. With segments AB, BC and CD begun
            // at BC, the first walk gives B, C, D; reversed to D, C, B, it grows on to A.
            IncrementalReverseLoop(polyline);
            IncrementalExtendLoop(polyline, maps);
        }
        Contour contour;
        contour.points = std::move(polyline);
        contours[planeIndex].push_back(std::move(contour));
    }
}

std::vector<std::vector<Triangle>> IncrementalSlicing(const std::vector<glm::vec3>& triangles,
                                                      std::vector<float> planes, float spacing,
                                                      bool sorted,
                                                      std::vector<std::vector<Contour>>& contours,
                                                      bool chaining, bool orienting)
{
    const int k = static_cast<int>(planes.size());
    std::vector<std::vector<LineSegment>> segments(k);
    std::vector<std::vector<Triangle>> cut(k);

    Mesh_Triangle_List_t** buckets =
        IncrementalSlicing_buildLists(sorted, static_cast<double>(spacing), triangles, planes);
    if (!buckets)
        return cut;

    Mesh_Triangle_List_t active;
    for (int i = 0; i < k; ++i) {
        const float z = planes[i];
        Mesh_Triangle_List_union(&active, buckets[i]);
        for (Mesh_Triangle_Node_t* node = active.head; node;) {
            const Triangle& t = node->triangle;
            // Planes ascend, so a triangle wholly below this one can never be cut again. One that
            // just touches z stays, since its top edge may lie on the plane.
            if (t.zMax < z) {
                node = Mesh_Triangle_List_remove(&active, node);
                continue;
            }
            // A triangle lying flat in the plane has zMin equal to z and is left out; any
            // neighbours below supply that outline through their top edges.
            if (t.zMin < z && (z < t.zMax || edgeOnPlane(t, z))) {
                segments[i].push_back(R3_Mesh_Triangle_slice(node, z));
                cut[i].push_back(t);
            }
            node = node->next;
        }
    }

    // The active list now holds every node of buckets 0 .. k-1; their
    // headers are stale and are released on their own.
    for (Mesh_Triangle_Node_t* node = active.head; node;) {
        Mesh_Triangle_Node_t* next = node->next;
        delete node;
        node = next;
    }
    for (int i = 0; i < k; ++i)
        delete buckets[i];
    // Bucket k was never spliced into the active list, so its nodes are still its own and go with
    // the header.
    releaseList(buckets[k]);
    delete[] buckets;

    if (k > 0 && chaining) {
        for (int i = 0; i < k; ++i) {
            if (segments[i].empty())
                continue;
            ContourConstruction(segments[i], contours, i, planes[i]);
            if (orienting)
                ray_casting(contours[i]);
            segments[i].clear();
        }
    }
    return cut;
}
