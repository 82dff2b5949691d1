#pragma once
// One hole opening in the top view of an analysed root object, tied where
// possible to the bottom contour of a circular through hole.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

struct PocketRoughThroughContourFeature
{
    std::string objectId; // the root object whose top view holds the contour
    int32_t contourIndex = -1;
    bool specialOpening = false; // matched no circular through hole
    std::string bottomObjectId;
    int32_t logicalHoleId = -1;
    bool ambiguousBottomMatch = false;
    bool hasBounds = false;
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double diameter = 0.0;          // the smaller side of the bounds
    std::vector<glm::dvec2> points; // closed implicitly
    bool hasBottomZ = false;
    double bottomZ = 0.0;
    Mesh* contourMesh = nullptr; // owned by the scene when made
    bool contourKept = false;
};
