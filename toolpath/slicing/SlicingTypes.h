#pragma once
// The plain records of mesh slicing: the contours a plane yields, the
// segments they are made of, and the triangles the sweep keeps by value.

#include <glm/vec3.hpp>

#include <vector>

// The toolpath engine's pass modes (OffsetTypes.h) have an enumerator
// Contour in the global scope, which hides this record's name wherever
// both are visible: headers and files that may meet the engine's headers
// name it `struct Contour`.

// One polyline of a slicing plane. Slicing leaves x and y on a 1/128 grid
// and z at the plane height; a closed contour repeats its first point last.
struct Contour
{
    // The first point lies inside an even number of the plane's other
    // contours: an outer boundary, or an island within a hole.
    bool external = false;
    bool clockwise = false;
    std::vector<glm::vec3> points;
};

// A segment p0-p1 and, for the nesting test, its line y = slope x + intercept
// (unused when `vertical`, i.e. when it has no x extent).
struct LineSegment
{
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};
    double slope = 0.0;
    double intercept = 0.0;
    bool vertical = true;
    int contourIndex = 0; // the owning contour's place in its plane
};

// A triangle of the soup with its height range.
struct Triangle
{
    glm::vec3 vertices[3];
    float zMin = 1e8f;  // the smallest of 1e8 and the three z values
    float zMax = -1e8f; // the largest of -1e8 and the three z values
};
