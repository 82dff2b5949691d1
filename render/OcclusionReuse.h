#pragma once
// The occlusion a settled view already has. The occlusion and its blur read
// only the G-buffer (depth and normal), the projection, the drawing size and
// the pass's settings, so a frame whose G-buffer is, bit for bit, the one
// the last occlusion was drawn from keeps that occlusion instead of drawing
// it again. On a software rasteriser those three screen passes are most of
// an unchanged frame, and reading the G-buffer back costs a few
// milliseconds; a graphics card draws them sooner than it reads back, so
// only a software rasteriser takes part. The G-buffer is kept once
// (TexelRecord, 8 bytes a pixel).

#include "render/TexelRecord.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class OcclusionReuse
{
public:
    // Everything besides the G-buffer's pixels that decides the occlusion.
    struct Settings
    {
        glm::mat4 projection{1.0f};
        int width = 0, height = 0;
        float radiusPixels = 0.0f, biasRatio = 0.0f, aoPower = 0.0f;
        std::vector<glm::vec3> kernel;
        // The targets the occlusion lies in: made again, they hold nothing.
        std::uint32_t occlusionTarget = 0, blurTarget = 0;
        bool operator==(const Settings& other) const;
    };

    // Reads `depth` (R32F) and `normal` (RG16F) back in the current
    // context: true when they and `settings` are those of the last call, so
    // the occlusion drawn after it still holds. Otherwise keeps them for the
    // next call (the caller draws the occlusion now) and gives false; false
    // too, keeping nothing, off a software rasteriser or for other formats.
    bool sameAsLast(const Settings& settings, std::uint32_t depth, std::uint32_t normal);

private:
    Settings m_settings;
    TexelRecord m_gBuffer;
};
