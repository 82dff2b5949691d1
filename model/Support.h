#pragma once
// One holding tab placed on an operation's outline, and its JSON object in
// an operation's "support_tab_list".

#include <QJsonObject>

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

struct support
{
    int32_t shape = 0; // 0 triangle, 1 rectangle
    int32_t type = 0;
    double distancenum = 0.0;
    float length = 0.0f; // along the path
    float width = 0.0f;  // the tab thickness
    glm::vec3 position{0.0f};
    std::string idmesh;    // the scene mesh that shows the tab
    std::string mesh_uuid; // the outline mesh the tab sits on
    glm::vec3 lineseg_start{0.0f};
    glm::vec3 lineseg_end{0.0f};
    glm::vec3 intersect_point{0.0f};
    glm::vec3 normal{0.0f};
};

// Floats are widened to doubles on writing and narrowed back on reading;
// missing keys give 0 or an empty text.
QJsonObject supportToJson(const support& tab);
support supportFromJson(const QJsonObject& object);
