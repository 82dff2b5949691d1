// The camera's share of the view's mouse input: which button gesture orbits,
// pans or zooms, the click test and the view-cube drag. The workspace owner
// calls mouseButton and then mouseMove for every event.

#include "render/core/Camera.h"

#include <cstdlib>

bool Camera::insideViewCube(int x, int y) const
{
    const float px = static_cast<float>(x);
    const float py = viewportHeight - 1.0f - static_cast<float>(y);
    return px > viewCubeRect[0] && px < viewCubeRect[0] + viewCubeRect[2] && py > viewCubeRect[1] &&
           py < viewCubeRect[1] + viewCubeRect[3];
}

void Camera::mouseButton(int button, int action, bool shift, bool /*control*/, bool alt)
{
    clicked = false;
    const bool down = action != 0;
    if (button == 0) {
        firstMove = down && !leftDown;
        leftDown = leftHeld = down;
        if (down) {
            pressX = curX;
            pressY = curY;
            // leftDown marks a press that may drag the view cube.
            if (!insideViewCube(curX, curY))
                leftDown = false;
        } else {
            clicked = std::abs(curX - pressX) <= 2 && std::abs(curY - pressY) <= 2;
        }
    }
    zoomingIn = false;
    zoomingOut = false;
    const bool inCube = insideViewCube(curX, curY);
    if (button == 1 && !shift)
        panning = down;
    else if (button == 5 || (button == 1 && shift))
        rotating = down;
    else if (button == 6 && !alt)
        zoomingIn = true;
    else if (button == 6 && alt)
        zoomingOut = true;
    else if (button == 0 && inCube)
        rotating = down;
    else if (button == 0 && !shift)
        rotating = false;
    if (action == 0) {
        rotating = false;
        panning = false;
        zoomingIn = false;
        zoomingOut = false;
    }
}

void Camera::mouseMove(int x, int y)
{
    // curX/curY is the latest cursor, lastX/lastY the one the previous step
    // ended at: rotate and pan move by their difference.
    curX = x;
    curY = y;
    if (leftDown && insideViewCube(x, y))
        cubeDrag = true;
    if (!leftDown)
        cubeDrag = false;
    if (cubeDrag)
        rotating = true;
    if (firstMove) {
        lastX = x;
        lastY = y;
        firstMove = false;
    }
    if (rotating)
        rotate();
    if (panning)
        pan();
    if (zoomingIn)
        zoomAt(true);
    if (zoomingOut)
        zoomAt(false);
    lastX = curX;
    lastY = curY;
}
