// The overlay diagnostic snapshot: what the overlay drew, into which
// framebuffer and viewport, the GL errors left behind, and the bridge's own
// state, as lines on the log stream.
#include "ui/view3d/MainWidget.h"

#include "render/imgui_bridge/ImGuiRenderer.h"
#include "workspace/view/OverlayDiagnosticText.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <imgui.h>

#include <iostream>

void MainWidget::logDiagnosticSnapshot()
{
    const std::uint64_t sequence = pacing.snapshotSequence();
    QOpenGLContext* glContext = QOpenGLContext::currentContext();
    ImGuiContext* imguiContext = ImGui::GetCurrentContext();
    if (!glContext || !glContext->isValid() || !imguiContext) {
        std::clog << OverlayDiagnostic::skippedNoContextLine(sequence, glContext, imguiContext)
                  << std::endl;
        return;
    }
    QOpenGLFunctions* gl = glContext->functions();
    if (!gl) {
        std::clog << OverlayDiagnostic::skippedNoFunctionsLine(sequence) << std::endl;
        return;
    }
    OverlayDiagnostic::FrameFacts facts;
    facts.sequence = sequence;
    const ImGuiIO& io = ImGui::GetIO();
    facts.displayWidth = io.DisplaySize.x;
    facts.displayHeight = io.DisplaySize.y;
    facts.framebufferScaleX = io.DisplayFramebufferScale.x;
    facts.framebufferScaleY = io.DisplayFramebufferScale.y;
    if (const ImDrawData* data = ImGui::GetDrawData()) {
        facts.commandLists = data->CmdListsCount;
        facts.totalVertices = data->TotalVtxCount;
        facts.totalIndices = data->TotalIdxCount;
    }
    facts.context = glContext;
    GLint binding = 0;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding);
    facts.drawFramebuffer = binding;
    facts.defaultFramebuffer = defaultFramebufferObject();
    gl->glGetIntegerv(GL_VIEWPORT, facts.viewport);
    std::clog << OverlayDiagnostic::frameLine(facts) << std::endl;
    // A lost context reports its error on every call: drain a bounded number.
    for (int i = 0; i < 64; ++i) {
        const GLenum code = gl->glGetError();
        if (code == GL_NO_ERROR)
            break;
        std::clog << OverlayDiagnostic::glErrorLine(sequence, code) << std::endl;
    }
    QtImGui::ImGuiRenderer::instance()->logDiagnosticState("after-render");
}
