#pragma once
// The rubber band: the selection rectangle dragged over the 3D view. It
// follows the mouse in normalised device coordinates, draws its outline as
// four white lines straight in those coordinates while a drag is on, and
// turns itself into the pixel box that picking uses.
//
// Its vertex array, buffers and material are made at the first draw in the
// drawing context and handed to the deferred-release list when it goes; a
// band that never draws makes no GL object.

#include "render/MouseTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

class MaterialScreen;
class QOpenGLContext;

class MouseTrackRect : public MouseTrack
{
public:
    MouseTrackRect();
    MouseTrackRect(const MouseTrackRect&) = delete;
    MouseTrackRect& operator=(const MouseTrackRect&) = delete;
    ~MouseTrackRect() override;

    void start(const glm::vec3& point) override;
    void move(const glm::vec3& point) override;
    // Ends the drag; when the end lies below the start the corners are
    // exchanged (and `swapped` set), so `startPoint` is the lower corner.
    void end(const glm::vec3& point) override;
    glm::vec3 toPixel(const glm::vec3& point, int width, int height) override;
    // Draws the outline while `active`, with the frame's depth and blend
    // state as they are.
    void draw(Camera* camera) override;

    // The pixel box of the corners in a view of `width` by `height` logical
    // pixels. True when it is narrower or lower than 7 pixels: a click, whose
    // box is then widened to at least 7 x 7 and centred on the minimum
    // corner. Otherwise the box stays as dragged.
    bool getPickRect(int width, int height, glm::vec3& origin, glm::vec3& size);

    bool swapped = true;
    bool active = false;
    glm::vec3 startPoint{0.0f};
    glm::vec3 endPoint{0.0f};
    std::vector<glm::vec3> vertices{glm::vec3(0.0f), glm::vec3(100.0f)};
    std::vector<uint16_t> indices{0, 1, 2, 3, 4, 5, 6, 7};
    uint32_t vao = 0, vbo = 0, ebo = 0;
    std::unique_ptr<MaterialScreen> material;

private:
    // Writes the four edges from the corners; the buffer follows at the
    // next draw.
    void update();
    void releaseGl();

    bool uploadPending = true;
    QOpenGLContext* madeIn = nullptr;
};
