#pragma once
// The GL side of the batch renderer: the batches' vertex arrays and buffers
// in the context that draws, one upload and one draw per non-empty batch,
// and the GL state a flush changes put back.

class Camera;

namespace ImRender {

// Draws the non-empty batches of RenderCommand with the camera's view and
// projection; nothing without a current context or a camera.
void drawBatches(const Camera* camera);

// Deletes the batches' GL names (in their context when it is current,
// otherwise through its deferred-release list) and forgets them.
void releaseBatchObjects();

} // namespace ImRender
