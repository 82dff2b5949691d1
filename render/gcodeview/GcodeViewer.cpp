/*
 * Draws nothing: render() ignores both matrices and returns at once.
 */
#include "render/gcodeview/GcodeViewer.h"

namespace Controller {

void GcodeViewer::render(const glm::mat4&, const glm::mat4&)
{
}

} // namespace Controller
