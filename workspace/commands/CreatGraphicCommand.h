#pragma once
// A circle (kind 0), rectangle (1) or ellipse (2) drawing placed at a point
// of the active coordinate system, under the current drawing layer. The
// drawing is made by the first redo; later redos put the same mesh back.
// Any other kind, or a shape the factory refuses, creates nothing.

#include "workspace/commands/Command.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Mesh;
class Scene;

class CreatGraphicCommand : public Command
{
public:
    CreatGraphicCommand(Scene* scene, int kind, float width, float height,
                        const glm::vec3& position, bool fourAxis, float r1, float r2, float r3,
                        float r4, float e1, float e2);

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    int kind = 0;
    // For the circle `width` is the diameter.
    float width = 0.0f;
    float height = 0.0f;
    glm::vec2 ellipseRadii{0.0f};
    // Top left, top right, bottom right, bottom left.
    glm::vec4 cornerRadii{0.0f};
    glm::vec3 position{0.0f};
    // Lifted onto a rotary stock by half the work-area height.
    bool fourAxis = false;
    // The drawing once made; the scene owns it while it is attached.
    Mesh* created = nullptr;
};
