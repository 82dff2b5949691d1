// The overlay bridge: Qt input reaches the ImGui IO record, the draw lists
// land right side up in the bound framebuffer, the GL state the draw changes
// is put back, and the GL objects live and die in the context that made them.
#include "render/imgui_bridge/ImGuiBridge.h"
#include "render/imgui_bridge/ImGuiRenderer.h"
#include "tests/scene/GlTestContext.h"
#include "ui/view3d/ImGuiWidgetBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFunctions_4_1_Core>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>
#include <imgui.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Captures what is written to the log stream while it lives.
class ClogCapture
{
public:
    ClogCapture() : previous(std::clog.rdbuf(captured.rdbuf())) {}
    ~ClogCapture() { std::clog.rdbuf(previous); }
    ClogCapture(const ClogCapture&) = delete;
    ClogCapture& operator=(const ClogCapture&) = delete;
    std::string text() const { return captured.str(); }

private:
    // Has to come before the saved pointer: the constructor uses this stream's buffer while it
    // initialises that pointer.
    std::ostringstream captured;
    std::streambuf* previous;
};

// Sets up a context, an unshown widget and a renderer of its own, but leaves the renderer on its
// normal clock. Tests here can only expect a time step above zero, not an exact one.
class OverlayBridgeGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!context.valid())
            GTEST_SKIP() << "no OpenGL 4.1 core context";
        widget.resize(GlTestContext::kSize, GlTestContext::kSize);
        // Runs before the context is made current, which is possible because the GL objects are
        // not made until a frame needs them.
        ref = QtImGui::initialize(&widget, false);
        renderer = static_cast<QtImGui::ImGuiRenderer*>(ref);
        ASSERT_TRUE(context.makeCurrent());
        context.clear();
    }

    // One overlay frame with a red band over the top quarter of the display.
    void drawRedTopBand()
    {
        QtImGui::newFrame(ref);
        ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(64, 16),
                                                      IM_COL32(255, 0, 0, 255));
        QtImGui::render(ref);
    }

    GlTestContext context;
    QWidget widget;
    QtImGui::RenderRef ref = nullptr;
    QtImGui::ImGuiRenderer* renderer = nullptr;
};

// The state set here differs from what an overlay draw needs: depth test on, blending and
// scissoring off, and a viewport half as wide and high as the framebuffer. The frame has to draw
// correctly in spite of it and then put it all back.
TEST_F(OverlayBridgeGl, DrawsDisplaySpaceRightSideUpAndRestoresState)
{
    QOpenGLFunctions_4_1_Core& gl = *context.gl;
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_SCISSOR_TEST);
    // If the overlay kept this viewport, the band would land in the lower left quarter and the
    // pixel at row 60 would stay clear.
    gl.glViewport(0, 0, 32, 32);
    drawRedTopBand();

    // Display y grows downwards, framebuffer rows upwards.
    const auto top = context.pixel(32, 60);
    const auto bottom = context.pixel(32, 4);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(bottom[0], 0);

    EXPECT_TRUE(gl.glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
    EXPECT_FALSE(gl.glIsEnabled(GL_SCISSOR_TEST));
    GLint viewport[4] = {};
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 32);
    GLint program = -1;
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    // No program was in use before the frame, so 0 is the value to return to.
    EXPECT_EQ(program, 0);
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A frame without a GL context still runs through ImGui and leaves its draw data behind; only the
// GL part is left out. Input and widgets thus keep working while nothing can be drawn.
TEST_F(OverlayBridgeGl, NoCurrentContextDrawsNothingAndKeepsTheFrame)
{
    context.context.doneCurrent();
    drawRedTopBand();
    EXPECT_FALSE(renderer->hasGlObjects());
    ImGui::SetCurrentContext(renderer->context());
    // GetDrawData gives null until the context has rendered a frame, so this must hold before the
    // count is read.
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
}

// GL names mean something only in the context that made them. The renderer must notice that the
// current context has changed and make new objects, not reuse names that may be unknown there or
// belong to something else.
TEST_F(OverlayBridgeGl, ObjectsAreFreedInTheirOwnContextAndRemadeInAnother)
{
    drawRedTopBand();
    ASSERT_TRUE(renderer->hasGlObjects());
    QOpenGLFunctions_4_1_Core& gl = *context.gl;
    GLint program = 0;
    // The program is in use during the draw only; find it through the log.
    ClogCapture log;
    renderer->logDiagnosticState("probe");
    const std::string line = log.text();
    const auto at = line.find(" shader=");
    ASSERT_NE(at, std::string::npos) << line;
    // Skips the 8 characters of " shader=" and reads the number behind them; stoi stops at the
    // first character that is not a digit.
    program = std::stoi(line.substr(at + 8));
    EXPECT_TRUE(gl.glIsProgram(static_cast<GLuint>(program)));

    renderer->releaseGL();
    EXPECT_FALSE(renderer->hasGlObjects());
    EXPECT_FALSE(gl.glIsProgram(static_cast<GLuint>(program)));

    // A second, unshared context: the next draw makes its own objects there.
    drawRedTopBand();
    // By now the renderer holds objects of the first context again, so the draw below meets a real
    // change of context and not an empty renderer.
    GlTestContext other;
    ASSERT_TRUE(other.makeCurrent());
    other.clear();
    drawRedTopBand();
    EXPECT_TRUE(renderer->hasGlObjects());
    EXPECT_EQ(other.pixel(32, 60)[0], 255);
    EXPECT_EQ(other.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The state line starts with a fixed prefix and the stage name passed in, so lines from different
// points of a frame can be told apart.
TEST_F(OverlayBridgeGl, DiagnosticStateLines)
{
    drawRedTopBand();
    {
        // The block ends this capture before the next one starts, so the second text holds nothing
        // from the first call.
        ClogCapture log;
        renderer->logDiagnosticState("after-render");
        EXPECT_EQ(log.text().rfind("[ImGuiDiagnostic][backend-state] stage=after-render ", 0), 0u)
            << log.text();
        EXPECT_NE(log.text().find(" shaderValid=yes "), std::string::npos) << log.text();
    }
    context.context.doneCurrent();
    ClogCapture log;
    renderer->logDiagnosticState("after-render");
    // Without a context nothing is read: one line says so.
    EXPECT_EQ(log.text().rfind("[ImGuiDiagnostic][backend-state] stage=after-render skipped=yes "
                               "context=0 imguiContext=",
                               0),
              0u)
        << log.text();
    // The first line break is also the last character, which proves there is exactly one line.
    EXPECT_EQ(log.text().find('\n'), log.text().size() - 1) << log.text();
}

// Sends one event of each kind and checks the IO record in the following frame. Right button maps
// to MouseDown[1], 240 angle units make two notches, and the key event supplies both the key state
// and one character.
TEST_F(OverlayBridgeGl, WidgetInputReachesTheOverlay)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 20), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(11, 21), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier);
    QWheelEvent wheel(QPointF(11, 21), QPointF(11, 21), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    // The casts give the list a single element type; the four event classes differ, so it could
    // not be deduced otherwise.
    for (QEvent* event : {static_cast<QEvent*>(&move), static_cast<QEvent*>(&press),
                          static_cast<QEvent*>(&wheel), static_cast<QEvent*>(&key)})
        QApplication::sendEvent(&widget, event);

    // Buttons, wheel and pointer reach ImGui with the next frame; a window
    // that is not active shows no pointer.
    QtImGui::newFrame(ref);
    // The reference stays good for the second frame below, as both frames use the same ImGui
    // context.
    ImGuiIO& io = ImGui::GetIO();
    EXPECT_FLOAT_EQ(io.MousePos.x, -1.0f);
    EXPECT_FLOAT_EQ(io.MousePos.y, -1.0f);
    EXPECT_TRUE(io.MouseDown[1]);
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_FLOAT_EQ(io.MouseWheel, 2.0f);
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_TRUE(io.KeysDown[io.KeyMap[ImGuiKey_A]]);
    ASSERT_EQ(io.InputQueueCharacters.Size, 1);
    EXPECT_EQ(io.InputQueueCharacters[0], u'a');

    EXPECT_FLOAT_EQ(io.DisplaySize.x, static_cast<float>(GlTestContext::kSize));
    EXPECT_GT(io.DeltaTime, 0.0f);
    QtImGui::render(ref);

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(11, 21), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    // The release shows in the IO record after this new frame, and the wheel is back at zero
    // because its two notches were spent in the frame before.
    QtImGui::newFrame(ref);
    EXPECT_FALSE(io.MouseDown[1]);
    EXPECT_FLOAT_EQ(io.MouseWheel, 0.0f);
    QtImGui::render(ref);
}

// Repeated shared calls return the one instance and only move its surface to the latest widget.
// The fixture's renderer stays separate, and as a child of its widget it is deleted along with it.
TEST_F(OverlayBridgeGl, SharedInitialisationMovesTheDefaultRendererToTheNewestWidget)
{
    QWidget second;
    EXPECT_EQ(QtImGui::initialize(&widget, true), QtImGui::ImGuiRenderer::instance());
    EXPECT_EQ(QtImGui::initialize(&second, true), QtImGui::ImGuiRenderer::instance());
    EXPECT_EQ(QtImGui::ImGuiRenderer::instance()->surface(), &second);
    EXPECT_NE(ref, QtImGui::ImGuiRenderer::instance());
    EXPECT_EQ(renderer->parent(), &widget);
}

} // namespace
