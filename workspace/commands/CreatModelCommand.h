#pragma once
// A cube (kind 0), cylinder (1) or truncated cone (2) model at a point of
// the active coordinate system. The first redo makes the primitive and asks
// the hub for a model layer (model-created signal), whose handler makes the
// layer node the scene's current model layer; the primitive goes under it.
// Undo takes the layer out of the project's model list (the command then
// owns it) and the layer node, with the primitive, out of the scene; redo
// puts both back at their places.

#include "workspace/commands/Command.h"

#include <glm/vec3.hpp>

class Graphics;
class Mesh;
class Scene;

class CreatModelCommand : public Command
{
public:
    // The cube.
    CreatModelCommand(Scene* scene, int kind, float x, float y, float z, const glm::vec3& position,
                      bool turned);
    // The cylinder.
    CreatModelCommand(Scene* scene, int kind, float diameter, float height,
                      const glm::vec3& position, bool turned);
    // The truncated cone: its height, then its first and second diameter.
    CreatModelCommand(Scene* scene, int kind, const glm::vec3& position, float height,
                      float firstDiameter, float secondDiameter, bool turned);
    // Destroys a layer it still holds; never a mesh.
    ~CreatModelCommand() override;

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    int kind = 0;
    glm::vec3 cube{0.0f};
    float cylinderDiameter = 0.0f;
    float cylinderHeight = 0.0f;
    float coneHeight = 0.0f;
    float coneFirstDiameter = 0.0f;
    float coneSecondDiameter = 0.0f;
    glm::vec3 position{0.0f};
    // The cylinder or cone lies on its side.
    bool turned = false;

    Mesh* primitive = nullptr;
    Mesh* layerNode = nullptr;
    Mesh* layerNodeParent = nullptr;
    // The layer undo took out of the project's list, and where it was.
    Graphics* detachedLayer = nullptr;
    int layerIndex = -1;
};
