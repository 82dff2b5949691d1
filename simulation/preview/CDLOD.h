#pragma once
// The level-of-detail height-field simulation the 3D workspace owns. The
// simulation is started from the developer panel, which does not exist yet:
// until it is initialised the renderer stays idle, and the frame's calls
// only record the work-area size.

#include <glm/vec3.hpp>

class Camera;

class CDLOD
{
public:
    CDLOD() = default;
    CDLOD(const CDLOD&) = delete;
    CDLOD& operator=(const CDLOD&) = delete;
    virtual ~CDLOD() = default;

    // Per-frame level-of-detail update; nothing until initialised.
    void update(Camera* camera);
    // Advances the playback by frameTime seconds; nothing while not playing.
    void updateAnimation(float frameTime);

    // The extent of the floor grid, stored by the frame.
    glm::vec3 areaSize{0.0f};
    bool initialised = false;
    bool playing = false;
};
