#pragma once
// A shape that follows the mouse between a press and a release, in
// normalised device coordinates of the view, and draws itself.

#include <glm/vec3.hpp>

class Camera;

class MouseTrack
{
public:
    virtual ~MouseTrack() = default;
    virtual void start(const glm::vec3& point) = 0;
    virtual void move(const glm::vec3& point) = 0;
    virtual void end(const glm::vec3& point) = 0;
    // A normalised point in pixels of a `width` by `height` view.
    virtual glm::vec3 toPixel(const glm::vec3& point, int width, int height) = 0;
    virtual void draw(Camera* camera) = 0;
};
