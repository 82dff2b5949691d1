#pragma once
// GLSL sources of the screen-quad layer: the shared vertex stage, the depth
// relief shading, the eye-dome composite of depth and colour, and the
// sharpening resample. Both shading stages discard where the depth image is
// 0, so empty pixels change neither colour nor depth.

#include <string>

namespace ScreenQuadShaders {

extern const std::string kVertex;
extern const std::string kDepthFragment;
extern const std::string kEyeDomeFragment;
extern const std::string kResampleFragment;

} // namespace ScreenQuadShaders
