#include "render/imgui_bridge/ImGuiRenderer.h"

#include "render/core/GlFunctions.h"
#include "render/imgui_bridge/ImGuiGlObjects.h"
#include "render/imgui_bridge/ImGuiInputGlue.h"

#include <QEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_1_Core>

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <iostream>
#include <locale>
#include <sstream>

namespace QtImGui {

namespace {

// Keeps the caller's ImGui context current again when the renderer is done.
class ImGuiContextSwitch
{
public:
    explicit ImGuiContextSwitch(ImGuiContext* context) : previous(ImGui::GetCurrentContext())
    {
        ImGui::SetCurrentContext(context);
    }
    ~ImGuiContextSwitch() { ImGui::SetCurrentContext(previous); }
    ImGuiContextSwitch(const ImGuiContextSwitch&) = delete;
    ImGuiContextSwitch& operator=(const ImGuiContextSwitch&) = delete;

private:
    ImGuiContext* previous;
};

} // namespace

ImGuiRenderer::ImGuiRenderer() : gl(std::make_unique<ImGuiGlObjects>())
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    imguiContext = ImGui::CreateContext();
    ImGui::SetCurrentContext(imguiContext);
    ImGuiIO& io = ImGui::GetIO();
    // No settings or log files in the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendPlatformName = "brenwick-qt";
    io.BackendRendererName = "brenwick-gl41";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    setupKeyMap(io);
    ImGui::SetCurrentContext(previous ? previous : imguiContext);
}

ImGuiRenderer::~ImGuiRenderer()
{
    if (watched)
        watched->removeEventFilter(this);
    // GL objects of a context that is not current are left to that context.
    releaseGL();
    ImGuiContext* current = ImGui::GetCurrentContext();
    ImGui::DestroyContext(imguiContext);
    if (current != imguiContext)
        ImGui::SetCurrentContext(current);
}

ImGuiRenderer* ImGuiRenderer::instance()
{
    static ImGuiRenderer renderer;
    return &renderer;
}

void ImGuiRenderer::initialize(QWidget* widget)
{
    if (watched == widget)
        return;
    if (watched)
        watched->removeEventFilter(this);
    watched = widget;
    if (widget)
        widget->installEventFilter(this);
    ImGuiContextSwitch use(imguiContext);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    for (bool& down : io.MouseDown)
        down = false;
    frameTimer.invalidate();
}

bool ImGuiRenderer::eventFilter(QObject* object, QEvent* event)
{
    if (object == watched) {
        ImGuiContextSwitch use(imguiContext);
        applyInputEvent(ImGui::GetIO(), event);
    }
    return QObject::eventFilter(object, event);
}

void ImGuiRenderer::newFrame()
{
    ImGui::SetCurrentContext(imguiContext);
    ImGuiIO& io = ImGui::GetIO();
    if (watched) {
        io.DisplaySize =
            ImVec2(static_cast<float>(watched->width()), static_cast<float>(watched->height()));
        const auto ratio = static_cast<float>(watched->devicePixelRatioF());
        io.DisplayFramebufferScale = ImVec2(ratio, ratio);
    } else {
        io.DisplaySize = ImVec2(0.0f, 0.0f);
    }
    // The first frame counts as one sixtieth of a second; ImGui needs a step
    // above zero.
    double step = 1.0 / 60.0;
    if (frameTimer.isValid())
        step = static_cast<double>(frameTimer.nsecsElapsed()) / 1e9;
    frameTimer.start();
    io.DeltaTime = static_cast<float>(step > 1e-6 ? step : 1e-6);
    if (!io.Fonts->IsBuilt()) {
        // The atlas is built on the CPU; its texture comes with the first draw.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    if (ImGui::GetCurrentContext()->WithinFrameScope)
        ImGui::EndFrame(); // a frame that was never rendered
    ImGui::NewFrame();
}

void ImGuiRenderer::render()
{
    ImGui::SetCurrentContext(imguiContext);
    // The caller may have rendered already (to read the draw data first).
    if (ImGui::GetCurrentContext()->WithinFrameScope)
        ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    if (data)
        renderDrawData(data);
}

void ImGuiRenderer::renderDrawData(ImDrawData* data)
{
    QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
    if (!functions)
        return;
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (hasGlObjects() && glOwner != current)
        *gl = ImGuiGlObjects(); // made in another context, which frees them
    if (!hasGlObjects()) {
        if (!gl->create(*functions))
            return;
        glOwner = current;
    }
    gl->draw(*functions, *data);
}

bool ImGuiRenderer::hasGlObjects() const
{
    return gl->program != 0;
}

void ImGuiRenderer::releaseGL()
{
    if (!hasGlObjects())
        return;
    QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
    if (functions && glOwner && QOpenGLContext::currentContext() == glOwner)
        gl->destroy(*functions);
    else
        *gl = ImGuiGlObjects();
    glOwner = nullptr;
}

void ImGuiRenderer::logDiagnosticState(const char* stage)
{
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << "[ImGuiDiagnostic][backend-state] stage=" << (stage ? stage : "");
    QOpenGLFunctions_4_1_Core* functions = RenderGl::functions();
    if (!functions) {
        line << " reason=no-context-functions";
        std::clog << line.str() << std::endl;
        return;
    }
    GLint program = 0, vertexArray = 0, texture = 0, drawFramebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    functions->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    functions->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    functions->glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    functions->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    functions->glGetIntegerv(GL_VIEWPORT, viewport);
    const bool ownContext = glOwner && QOpenGLContext::currentContext() == glOwner;
    line << " context=" << static_cast<const void*>(QOpenGLContext::currentContext())
         << " objectsContext=" << static_cast<const void*>(glOwner.data())
         << " ownContext=" << (ownContext ? 1 : 0) << " overlayProgram=" << gl->program
         << " overlayVertexArray=" << gl->vertexArray << " fontTexture=" << gl->fontTexture
         << " boundProgram=" << program << " boundVertexArray=" << vertexArray
         << " boundTexture=" << texture << " drawFramebuffer=" << drawFramebuffer
         << " blend=" << static_cast<int>(functions->glIsEnabled(GL_BLEND))
         << " scissor=" << static_cast<int>(functions->glIsEnabled(GL_SCISSOR_TEST))
         << " depthTest=" << static_cast<int>(functions->glIsEnabled(GL_DEPTH_TEST))
         << " viewport=[" << viewport[0] << "," << viewport[1] << "," << viewport[2] << ","
         << viewport[3] << "]";
    std::clog << line.str() << std::endl;
}

} // namespace QtImGui
