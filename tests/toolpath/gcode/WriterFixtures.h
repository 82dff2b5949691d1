#pragma once
// Toolpath geometries and parameter records for the G-code writer tests,
// made in code: each vertex is a position, rapid or cutting, and whether it
// starts a new run.

#include "scene/GCodeGeometry.h"
#include "toolpath/engine/ContourParam.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace brenwick::test {

struct PathVertexSpec
{
    glm::vec3 position;
    bool rapid = false;
    bool runStart = false;
};

inline std::unique_ptr<GCodeGeometry> makeToolpath(const std::vector<PathVertexSpec>& vertices)
{
    auto geometry = std::make_unique<GCodeGeometry>();
    for (const PathVertexSpec& v : vertices) {
        geometry->position.data.push_back(v.position);
        geometry->color.data.push_back(v.rapid ? glm::vec3(1.0f, 0.0f, 0.0f)
                                               : glm::vec3(0.0f, 0.0f, 1.0f));
        geometry->vertexCodes.push_back(v.runStart ? 1 : 0);
    }
    return geometry;
}

// A milling record with round numbers: tool 1, safe 15, start 5, step 1.
inline ContourParam millingParam()
{
    ContourParam param;
    param.toolNumber = 1;
    param.toolName = "Flat 3";
    param.safeZ = 15.0f;
    param.startZ = 5.0f;
    param.stepDown = 1.0f;
    param.feedRate = 1500.0f;
    param.plungeFeedRate = 300.0f;
    param.spindleSpeed = 12000.0f;
    return param;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            result.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        result.push_back(line);
    return result;
}

} // namespace brenwick::test

namespace brenwick::test {

// A toolpath in the preview's segment form: each polyline becomes pairs of
// points, one pair per move, in one colour.
struct SegmentPath
{
    void add(const std::vector<glm::vec3>& polyline, bool rapid)
    {
        const glm::vec3 colour = rapid ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
            geometry->position.data.push_back(polyline[i]);
            geometry->position.data.push_back(polyline[i + 1]);
            geometry->color.data.push_back(colour);
            geometry->color.data.push_back(colour);
        }
    }

    std::unique_ptr<GCodeGeometry> geometry = std::make_unique<GCodeGeometry>();
};

} // namespace brenwick::test
