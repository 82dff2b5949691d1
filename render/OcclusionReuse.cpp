/*
 * Decides whether the last occlusion can be kept by comparing the G-buffer's texels and the
 * settings with those of the previous call.
 */
#include "render/OcclusionReuse.h"

#include "render/core/GlFunctions.h"

#include <QOpenGLFunctions_4_1_Core>

bool OcclusionReuse::Settings::operator==(const Settings& other) const
{
    return projection == other.projection && width == other.width && height == other.height &&
           radiusPixels == other.radiusPixels && biasRatio == other.biasRatio &&
           aoPower == other.aoPower && kernel == other.kernel &&
           occlusionTarget == other.occlusionTarget && blurTarget == other.blurTarget;
}

bool OcclusionReuse::sameAsLast(const Settings& settings, std::uint32_t depth, std::uint32_t normal)
{
    if (!RenderGl::functions() || !RenderGl::softwareRasteriser()) {
        // Dropping the record keeps a later call from matching texels recorded before this gap.
        m_gBuffer.forget();
        return false;
    }
    // Read even when the settings changed: the G-buffer is kept for the
    // next frame.
    const bool sameTexels = m_gBuffer.readSame(
        {{depth, GL_R32F, 0, GL_RED, GL_FLOAT, 4}, {normal, GL_RG16F, 0, GL_RG, GL_HALF_FLOAT, 4}});
    // Compared before being overwritten; both results must hold, since changed settings alone
    // alter the occlusion.
    const bool sameSettings = m_settings == settings;
    m_settings = settings;
    return sameTexels && sameSettings;
}
