#pragma once
// A transform of several meshes that has already been applied: the world
// matrices before and after, one per mesh. Redo and undo set one set,
// select exactly these meshes in the workspace's main scene and report the
// transform through the signal hub.

#include "workspace/commands/Command.h"

#include <glm/mat4x4.hpp>

#include <vector>

class Mesh;

class TransCommand : public Command
{
public:
    TransCommand(const std::vector<Mesh*>& meshes, const std::vector<glm::mat4>& before,
                 const std::vector<glm::mat4>& after);

    void redo() override;
    void undo() override;
    bool appliedBeforeAdd() const override { return true; }

    std::vector<Mesh*> meshes;
    std::vector<glm::mat4> oldMatrices;
    std::vector<glm::mat4> newMatrices;
    // 0 move, 1 rotate, 2 scale; set by the creator, read by nobody here.
    int operationKind = 0;

private:
    void apply(const std::vector<glm::mat4>& matrices);
};
