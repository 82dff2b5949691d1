#pragma once
// GLSL sources of the ambient-occlusion pass: one full-screen vertex stage
// and the occlusion, blur and composite fragment stages.
//
// G-buffer contract: "gDepth" holds the view-space z of the nearest surface
// (negative in front of the camera), 0 where nothing was drawn; "gNormal"
// the view-space normal facing the camera, octahedrally encoded into 0..1.

#include <string>

namespace SsaoShaders {

extern const std::string kVertex;
// Sixteen samples ("#define NUM_SAMPLES 16").
extern const std::string kOcclusionFragment;
extern const std::string kBlurFragment;
extern const std::string kCompositeFragment;

} // namespace SsaoShaders
