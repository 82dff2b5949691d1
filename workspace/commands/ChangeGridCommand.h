#pragma once
// Fits the workspace to a new stock size: the floor grid, the machine and
// workpiece gizmos with their ruler and labels, the coordinate-system nodes
// (each keeps its octant), the rotary-axis circles of a four-axis project,
// and the camera, which looks from above at the work area with a margin.
// The facade runs redo() directly; the page records a stock change whole
// (its sizes and the parts it moved) as its own undo step. Handed to the
// history while it is empty the command runs and is dropped.

#include "workspace/commands/Command.h"

#include <glm/vec3.hpp>

class Scene;

class ChangeGridCommand : public Command
{
public:
    // `size` in millimetres (X, Y, Z). The old size is the grid's current
    // world size, or `size` itself when the scene has no grid.
    ChangeGridCommand(Scene* scene, glm::vec3 size, bool blockStock, bool threeAxis);

    void redo() override;
    void undo() override;
    bool recordOnEmptyHistory() const override { return false; }

    Scene* scene = nullptr;
    glm::vec3 oldSize{0.0f};
    glm::vec3 newSize{0.0f};
    bool blockStock = true;
    bool threeAxis = true;

private:
    void resize(const glm::vec3& size, bool forward);
};
