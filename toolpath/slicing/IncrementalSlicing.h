#pragma once
// Cutting a triangle soup with ascending planes of constant z: triangles
// are bucketed by their lowest height, an active set is swept upward plane
// by plane, and each plane's cut segments are chained through a hash map of
// their end points (snapped to a 1/128 grid) into contours. Free functions
// over plain records; nothing lives between calls.

#include "toolpath/slicing/SlicingTypes.h"

#include "geometry/Aabb.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// --- the bucket lists: doubly linked, each node owning a triangle copy ---
struct Mesh_Triangle_Node_t
{
    Triangle triangle;
    Mesh_Triangle_Node_t* next = nullptr;
    Mesh_Triangle_Node_t* prev = nullptr;
};

struct Mesh_Triangle_List_t
{
    Mesh_Triangle_Node_t* head = nullptr;
    Mesh_Triangle_Node_t* tail = nullptr;
};

// Hash of a point for the end-point map: +0 and -0 hash alike, keys compare
// by exact equality.
struct HashV3
{
    std::size_t operator()(const glm::vec3& p) const;
};

using PointAdjacency = std::unordered_map<glm::vec3, std::vector<glm::vec3>, HashV3>;
// Always one map; the loop functions work on element 0.
using PointAdjacencyMap = std::vector<PointAdjacency>;

// x rounded to a multiple of mod x eps, plus rem x eps (half away from zero).
float xround(float x, double eps, int mod, int rem);
glm::vec3 v3_round(float x, float y, float z, double eps);

// Plane heights inside the box. Mode "false" gives uniform planes on odd
// multiples of eps one rounded spacing apart (the spacing is written to
// `spacing`, and four lines go to standard output); any other mode gives
// random gaps between 0.016 and the thickness from rand(). A thickness
// that rounds to a spacing of 0 (or a box or thickness that is not finite)
// gives no planes and a spacing of 0.
std::vector<float> compute_planes(const glm::AABB& box, float maxThickness, const char* mode,
                                  double eps, float* spacing);

// Cuts the soup with the ascending planes; the contours of plane i are
// appended to contours[i] (which must have an entry per plane). Returns the
// triangles each plane cut. `spacing` is the uniform spacing of the planes
// or 0. Triangles with a coordinate that is not finite are left out.
// Vertices lying on a plane count as above it, so a plane through a row of
// vertices gives the closed section a plane a hair below would give.
std::vector<std::vector<Triangle>>
IncrementalSlicing(const std::vector<glm::vec3>& triangles, std::vector<float> planes,
                   float spacing, bool sorted, std::vector<std::vector<struct Contour>>& contours,
                   bool chaining, bool orienting);

// k + 1 buckets for k planes (release with the list functions), or null for
// no planes, an empty soup, a size not a multiple of 3, or no memory.
Mesh_Triangle_List_t** IncrementalSlicing_buildLists(bool sorted, double spacing,
                                                     const std::vector<glm::vec3>& triangles,
                                                     std::vector<float> planes);
// The index of the first plane above z (the plane count when z is at or
// above the last).
int IncrementalSlicing_binary_search(float z, const std::vector<float>& planes);

Mesh_Triangle_List_t* Mesh_Triangle_List_create();
Mesh_Triangle_Node_t* Mesh_Triangle_List_insert(const Triangle& t, Mesh_Triangle_List_t* list);
// Appends list 2's nodes to list 1; list 2's header is left stale.
void Mesh_Triangle_List_union(Mesh_Triangle_List_t* l1, Mesh_Triangle_List_t* l2);
// Unlinks and frees the node; returns the one that followed it.
Mesh_Triangle_Node_t* Mesh_Triangle_List_remove(Mesh_Triangle_List_t* list,
                                                Mesh_Triangle_Node_t* node);

glm::vec3 R3_Mesh_Side_slice(glm::vec3 a, glm::vec3 b, float z);
// The crossing of the plane z with the triangle's edges, each edge half
// open at its lower end: a vertex on the plane counts as above it.
LineSegment R3_Mesh_Triangle_slice(const Mesh_Triangle_Node_t* node, float z);
LineSegment R3_Mesh_Triangle_slice(const Triangle& t, float z);

// Chains one plane's segments into contours appended to contours[planeIndex].
void ContourConstruction(std::vector<LineSegment>& segments,
                         std::vector<std::vector<struct Contour>>& contours, int planeIndex,
                         float planeHeight);
std::vector<glm::vec3> IncrementalStartLoop(PointAdjacencyMap& map);
void IncrementalExtendLoop(std::vector<glm::vec3>& polyline, PointAdjacencyMap& map);
void IncrementalReverseLoop(std::vector<glm::vec3>& polyline);
