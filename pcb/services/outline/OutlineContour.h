#pragma once
// One closed loop found in a line mesh: its corners in walking order in
// world millimetres (the start not repeated), the first-vertex index of
// every segment of the mesh that forms it, and its measures.

#include <glm/vec2.hpp>

#include <QList>

#include <cstdint>

struct OutlineContour
{
    QList<glm::dvec2> points;
    QList<std::uint64_t> segmentStartIndices;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    // Positive counter-clockwise.
    double signedArea = 0.0;
    // The closing edge included.
    double perimeter = 0.0;
};
