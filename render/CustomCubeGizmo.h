#pragma once
// The orientation cube in the corner of the 3D view. It turns with the
// camera, highlights the face, edge or corner under the mouse, turns the
// camera to look from a clicked region and sends it home from the house
// button in the lower left of its viewport. Drags that start on it orbit
// the camera through the camera's own mouse tracking; the cube only tells
// clicks from drags. Its rectangle, pixel ratio and view come from the
// camera.
//
// GL objects are made at the first draw; a missing atlas gives a plain grey
// cube. No constructor or destructor calls OpenGL: names go to the
// deferred-release list of their context.

#include <memory>
#include <string>

class Camera;
struct CubeGizmoState;

class CustomCubeGizmo
{
public:
    // `atlasPath`: the face atlas; empty means "data/predefines/texture.png"
    // beside the program.
    explicit CustomCubeGizmo(std::string atlasPath = std::string());
    CustomCubeGizmo(const CustomCubeGizmo&) = delete;
    CustomCubeGizmo& operator=(const CustomCubeGizmo&) = delete;
    ~CustomCubeGizmo();

    // Mouse input, window pixels with the origin at the top left. Button 0
    // is the primary button; action 1 press, 0 release, a move comes as
    // button -1, action -1. True when the cube takes the event: every event
    // over it and every event of a drag that began on it.
    bool handleMouse(Camera* camera, int x, int y, int button, int action);
    // Acts on a pending click, then draws the cube and the home button in
    // the cube rectangle. Leaves the GL state as found.
    void draw(Camera* camera);

    const CubeGizmoState& state() const { return *cubeState; }
    const std::string& atlas() const { return atlasFile; }

private:
    std::unique_ptr<CubeGizmoState> cubeState;
    std::string atlasFile;
};
