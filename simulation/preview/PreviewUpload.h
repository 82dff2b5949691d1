#pragma once
// The upload step of a drawn frame: whatever the control side collected
// since the last frame goes to the GPU (bricks, collision data, removed
// regions, tool path, textures, tool meshes). Runs with the preview's
// context current; throws the preview's limit errors.

#include "simulation/preview/MillingTridexelPreviewState.h"

#include <QOpenGLFunctions_4_1_Core>

namespace cutsim {

void uploadPreviewMesh(QOpenGLFunctions_4_1_Core& gl, PreviewGpuMesh& mesh,
                       const std::vector<tridexel::SurfaceVertex>& vertices,
                       const std::vector<std::uint32_t>& indices);
void deletePreviewMesh(QOpenGLFunctions_4_1_Core& gl, PreviewGpuMesh& mesh);

// The limits of the current context, as the preview's context reports them.
PreviewGlLimits previewGlLimits(QOpenGLFunctions_4_1_Core& gl, const PreviewContext& context);

void runPreviewUploads(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d,
                       const PreviewGlLimits& limits);

// Every GL object of the preview deleted, the record's names back to 0.
void releasePreviewGl(QOpenGLFunctions_4_1_Core& gl, PreviewGl& objects);

} // namespace cutsim
