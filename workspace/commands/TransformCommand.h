#pragma once
// A matrix change of meshes reported to the hub: the reported matrix, the
// delta and a world box (the first mesh's, or the selection box
// "highlightbox" of the main scene for several meshes). Redo applies the
// delta to each mesh's local matrix (delta times local) unless it was
// applied already, in which case only the bounds are refreshed, once; undo
// applies the inverse delta, or, for a delta without one, gives back the
// matrices the last redo started from.

#include "workspace/commands/Command.h"

#include <glm/mat4x4.hpp>

#include <vector>

class Mesh;

class TransformCommand : public Command
{
public:
    TransformCommand(Mesh* mesh, const glm::mat4& reported, const glm::mat4& delta, bool applied);
    // The third matrix is not used.
    TransformCommand(const std::vector<Mesh*>& meshes, const glm::mat4& reported,
                     const glm::mat4& delta, const glm::mat4& unused, bool applied);

    void redo() override;
    void undo() override;

    std::vector<Mesh*> meshes;
    glm::mat4 reported{1.0f};
    glm::mat4 delta{1.0f};
    bool applied = false;

private:
    void report(const glm::mat4& step);
    std::vector<glm::mat4> before;
};
