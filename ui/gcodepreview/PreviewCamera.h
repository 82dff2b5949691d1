#pragma once
// The preview's orthographic camera and model transform as plain data with
// pure steps, so that fitting, orbiting, panning and zooming are computed
// the same way by the widget and by tests without a display. Angles are in
// degrees, lengths in program units (millimetres); sizes are physical
// pixels.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

struct PreviewBounds
{
    glm::vec3 center{0.0f};
    glm::vec3 min{-50.0f};
    glm::vec3 max{50.0f};
    float size = 100.0f;
    // False when the read values were rejected and the ±50 box taken.
    bool valid = true;
};

// Reads "xmin" .. "zmax" as they stand: NaN or a minimum above its maximum
// gives the default box; a radius below 0.001 becomes 1.
PreviewBounds boundsFromValues(double xmin, double xmax, double ymin, double ymax, double zmin,
                               double zmax);

struct PreviewCamera
{
    static constexpr float kMinScale = 0.01f;
    static constexpr float kMaxScale = 100.0f;
    static constexpr float kMaxPitch = 89.0f;

    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 model{1.0f};
    float cameraDistance = 100.0f;
    float orbitDistance = 100.0f;
    glm::vec3 target{0.0f};
    float yaw = 225.0f;
    float pitch = 35.0f;
    glm::vec3 modelOffset{0.0f};
    glm::quat modelRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float modelScale = 1.0f;
    glm::vec3 modelPivot{0.0f};
    bool lockZ = true;
    PreviewBounds bounds;

    void updateProjection(int physicalWidth, int physicalHeight);
    void updateView();
    void rebuildModel();

    glm::vec3 cameraPosition() const;
    glm::vec3 cameraRight() const;

    // Lock Z orbits the camera (pitch kept in ±89); otherwise the model
    // turns freely about the camera's right axis and Z.
    void rotate(float dx, float dy);
    void orbit(float dx, float dy);
    // Screen pixels; the drawing follows the pointer, 2.5 physical pixels
    // per pointer pixel. Nothing happens in a widget without area.
    void pan(float dx, float dy, int physicalWidth, int physicalHeight);
    void zoom(float factor);
    // angleDelta().y(); a notch is 120.
    void wheel(int angleDeltaY);

    void setViewFront();
    void setViewTop();
    void setViewSide();
    // Back to the bounds' centre and distance; the free rotation stays.
    void resetView();
    // After a file load: identity rotation, distance from the bounds radius
    // over tan 22.5°, widened for a widget taller than wide.
    void fitAfterLoad(int physicalWidth, int physicalHeight);
    // After loading text: as a reset, but yaw and pitch stay.
    void fitAfterContent();
    // Where initialisation places the camera before any load.
    void aimAtBounds();
};
