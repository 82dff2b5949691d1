// Overlay frames of the bridge in a real context: the time step and input a
// frame hands to ImGui, the GL objects and their diagnostics, the draw of
// callback and reset commands, and the GL state a frame leaves behind.
#include "render/imgui_bridge/ImGuiBridge.h"
#include "render/imgui_bridge/ImGuiRenderer.h"
#include "tests/render/GlStateSnapshot.h"
#include "tests/scene/GlTestContext.h"
#include "tests/support/ManualClock.h"
#include "ui/view3d/ImGuiWidgetBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QOpenGLFunctions_4_1_Core>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Redirects std::clog into a string for as long as the object lives. The destructor puts the old
// buffer back, so captures have to end in the reverse order of their start. Copying is deleted
// because a second destructor would restore the buffer a second time.
class LogCapture
{
public:
    LogCapture() : previous(std::clog.rdbuf(captured.rdbuf())) {}
    ~LogCapture() { std::clog.rdbuf(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string text() const { return captured.str(); }

private:
    // Declared before the saved pointer because members are initialised in this order: the stream
    // must exist before its buffer is handed to std::clog.
    std::ostringstream captured;
    std::streambuf* previous;
};

// Moves on by one character after a hit, so overlapping hits count as well: "aa" is found twice in
// "aaa". Text without the part gives 0.
int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Gives each test its own GL context, a widget that is never shown, and a separate renderer driven
// by a clock the test moves by hand. Events go to the widget, frames go through the bridge, and
// results are read from the ImGui IO record, the log or the framebuffer.
class ImGuiBridgeFrames : public ::testing::Test
{
protected:
    // The skip in here also keeps the test body from running. The manual clock goes in before any
    // frame, since the first time step would otherwise depend on real time.
    void SetUp() override
    {
        if (!context.valid())
            GTEST_SKIP() << "no OpenGL 4.1 core context";
        widget.resize(GlTestContext::kSize, GlTestContext::kSize);
        ASSERT_TRUE(context.makeCurrent());
        context.clear();
        // With false the widget gets a renderer of its own instead of the shared instance, so no
        // ImGui state carries over between tests.
        ref = QtImGui::initialize(&widget, false);
        renderer = static_cast<QtImGui::ImGuiRenderer*>(ref);
        renderer->setClock(clock);
    }

    // Runs one whole overlay frame. A colour of 0 draws nothing; any other fills display rows 0 to
    // 16, which on a display 64 high are framebuffer rows 48 to 63. That is why the tests look for
    // the band at row 60 and for its absence at row 4.
    void frame(ImU32 bandColour = 0)
    {
        QtImGui::newFrame(ref);
        if (bandColour)
            ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(64, 16), bandColour);
        QtImGui::render(ref);
    }

    // The current ImGui context is global and another renderer may have changed it, so it is set
    // again before each read.
    ImGuiIO& io()
    {
        ImGui::SetCurrentContext(renderer->context());
        return ImGui::GetIO();
    }

    // sendEvent delivers at once and leaves ownership with the caller, so events on the stack will
    // do.
    void send(QEvent* event) { QApplication::sendEvent(&widget, event); }

    GlTestContext context;
    // Destroyed before the context, as it is declared after it. The renderer belongs to the widget
    // and so goes while the context object still exists.
    QWidget widget;
    QtImGui::RenderRef ref = nullptr;
    QtImGui::ImGuiRenderer* renderer = nullptr;
    // Counts milliseconds: advance(250) makes the next step 0.25 s.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000000);
};

// The first frame has no earlier one to measure from and takes 1/60 s. A later frame that finds
// the clock unmoved takes 1/30 s, because ImGui needs a step above zero. Real progress is passed
// on as it is.
TEST_F(ImGuiBridgeFrames, FirstFrameMakesTheObjectsAndStepsOneSixtiethThenOneThirtiethWhenStalled)
{
    EXPECT_FALSE(renderer->hasGlObjects());
    QtImGui::newFrame(ref);
    // The GL objects are made by newFrame, not by initialize and not by the draw.
    EXPECT_TRUE(renderer->hasGlObjects());
    EXPECT_TRUE(renderer->glObjects().allValid(*context.gl));
    EXPECT_EQ(io().DeltaTime, 1.0f / 60.0f);
    // The same value as a literal, which pins the exact float and not just the formula.
    EXPECT_EQ(io().DeltaTime, 0.016666668f);
    QtImGui::render(ref);

    // The clock did not move.
    frame();
    EXPECT_EQ(io().DeltaTime, 0.033333335f);
    clock->advance(250);
    frame();
    EXPECT_FLOAT_EQ(io().DeltaTime, 0.25f);
}

// The widget is never shown and so cannot be active. The pair (-1, -1) stands for a pointer that
// is not there.
TEST_F(ImGuiBridgeFrames, AnInactiveWindowShowsThePointerAtMinusOne)
{
    ASSERT_FALSE(widget.isActiveWindow());
    frame();
    EXPECT_EQ(io().MousePos.x, -1.0f);
    EXPECT_EQ(io().MousePos.y, -1.0f);
}

// Qt reports 120 angle units for one notch. The division drops the fraction towards zero: 60 gives
// 0, 240 gives 2, and -180 gives -1 rather than -2. Pixel deltas are measured in text lines
// instead, five lines to one vertical step but a single line to one horizontal step.
TEST_F(ImGuiBridgeFrames, WheelCountsWholeNotchesAndPixelsInLines)
{
    frame(); // the font's line height is known from the first frame on
    const float line = ImGui::GetTextLineHeight();
    ASSERT_GT(line, 0.0f);
    struct Case
    {
        const char* what;
        QPoint pixels;
        QPoint angle;
        float vertical;
        float horizontal;
    };
    // The pixel cases are built from the measured line height, so they hold for any font size. The
    // cast to int may lose part of a pixel, which the tolerance of 0.05 below absorbs.
    const Case cases[] = {
        {"half a notch", {}, {0, 60}, 0.0f, 0.0f},
        {"two notches", {}, {0, 240}, 2.0f, 0.0f},
        {"one and a half back", {}, {0, -180}, -1.0f, 0.0f},
        {"sideways", {}, {240, 0}, 0.0f, 2.0f},
        {"five lines of pixels", {0, static_cast<int>(5 * line)}, {0, 0}, 1.0f, 0.0f},
        {"a line of pixels sideways", {static_cast<int>(line), 0}, {0, 0}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), c.pixels, c.angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent before newFrame, as the wheel is collected from events and handed to ImGui when the
        // next frame starts. It has to be read before render, because the end of the frame sets it
        // back to zero.
        send(&wheel);
        QtImGui::newFrame(ref);
        EXPECT_NEAR(io().MouseWheel, c.vertical, 0.05f) << c.what;
        EXPECT_NEAR(io().MouseWheelH, c.horizontal, 0.05f) << c.what;
        QtImGui::render(ref);
    }
    // A frame without a wheel event must see 0: the last case's movement is used up, not repeated.
    frame();
    EXPECT_EQ(io().MouseWheel, 0.0f);
}

// Key events are written to the IO record on arrival, so the test reads it straight after sending,
// with no new frame between. Each case runs inside its own frame because the end of a frame
// empties the character queue, and the counts therefore start from zero.
TEST_F(ImGuiBridgeFrames, KeysModifiersAndText)
{
    struct Case
    {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // An ImGuiKey index, or -1 for a key the bridge does not map. The checks of the key array
        // are then left out, while modifiers and characters are still compared.
        int imguiKey;
        bool ctrl, shift, alt, super;
        int characters;
    };
    // Return and keypad Enter share one ImGui key. Control+C still queues its control character.
    // The composed pair is an "e" followed by a combining accent, two UTF-16 units, and text
    // longer than one unit queues nothing.
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", ImGuiKey_Enter, false, false, false, false,
         1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", ImGuiKey_Enter, false, false,
         false, false, 1},
        {"Control+C", Qt::Key_C, Qt::ControlModifier, "\x03", ImGuiKey_C, true, false, false, false,
         1},
        {"Meta+C", Qt::Key_C, Qt::MetaModifier, "c", ImGuiKey_C, false, false, false, true, 1},
        {"Shift+Alt+Z", Qt::Key_Z, Qt::ShiftModifier | Qt::AltModifier, "Z", ImGuiKey_Z, false,
         true, true, false, 1},
        {"a composed pair", Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("e\xcc\x81"), -1,
         false, false, false, false, 0},
        {"a key outside the map", Qt::Key_F5, Qt::NoModifier, QString(), -1, false, false, false,
         false, 0},
    };
    for (const Case& c : cases) {
        QtImGui::newFrame(ref);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        send(&press);
        ImGuiIO& in = io();
        if (c.imguiKey >= 0) {
            // KeyMap turns the ImGui key into the index the bridge uses in KeysDown, so the test
            // need not know how Qt keys are numbered there.
            EXPECT_TRUE(in.KeysDown[in.KeyMap[c.imguiKey]]) << c.what;
        }
        EXPECT_EQ(in.KeyCtrl, c.ctrl) << c.what;
        EXPECT_EQ(in.KeyShift, c.shift) << c.what;
        EXPECT_EQ(in.KeyAlt, c.alt) << c.what;
        EXPECT_EQ(in.KeySuper, c.super) << c.what;
        EXPECT_EQ(in.InputQueueCharacters.Size, c.characters) << c.what;
        // The release carries no modifiers, and the Control and Meta flags must follow it down
        // even though no release of those keys themselves was sent.
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, c.text);
        send(&release);
        if (c.imguiKey >= 0) {
            EXPECT_FALSE(in.KeysDown[in.KeyMap[c.imguiKey]]) << c.what;
        }
        EXPECT_FALSE(in.KeyCtrl || in.KeySuper) << c.what;
        QtImGui::render(ref);
    }
}

// A GL object that vanishes behind the renderer's back is reported, but the same finding in the
// next frame adds no second line, so a lasting fault cannot flood the log.
TEST_F(ImGuiBridgeFrames, ADeletedProgramIsLoggedOnceAsResourceInvalid)
{
    frame();
    // No program is in use between frames, so the delete takes effect at once and the name stops
    // being valid before the next frame.
    context.gl->glDeleteProgram(renderer->glObjects().shader);
    LogCapture log;
    frame(IM_COL32(255, 0, 0, 255));
    frame(IM_COL32(255, 0, 0, 255));
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "[ImGuiDiagnostic]"), 1) << text;
    // rfind with position 0 can match only at the start of the text, which makes it a test for a
    // prefix.
    EXPECT_EQ(text.rfind("[ImGuiDiagnostic][backend-state] stage=resource-invalid ", 0), 0u)
        << text;
    EXPECT_NE(text.find(" shaderValid=no "), std::string::npos) << text;
    EXPECT_NE(text.find(" vaoValid=yes "), std::string::npos) << text;
    // GL keeps errors until they are read, and drawing with a deleted program may leave some. They
    // are drained before the test ends.
    while (context.gl->glGetError() != GL_NO_ERROR) {
    }
}

// Other code may change the attributes recorded in the overlay's vertex array. The renderer must
// set them right before each draw, shown by the red band in both rounds, yet write only one log
// line for the two repairs.
TEST_F(ImGuiBridgeFrames, AForeignLayoutIsRepairedEachFrameAndLoggedOnce)
{
    QOpenGLFunctions_4_1_Core& gl = *context.gl;
    frame();
    const auto& objects = renderer->glObjects();
    // Damages the overlay's own vertex array: positions become three floats with a stride of 12,
    // and the colour attribute is switched off. The vertex buffer is bound first because
    // glVertexAttribPointer records whichever buffer is bound at that moment. The earlier vertex
    // array binding is put back, so only the layout is wrong when the frame starts.
    auto spoil = [&] {
        GLint lastArray = 0;
        gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastArray);
        gl.glBindVertexArray(objects.vao);
        gl.glBindBuffer(GL_ARRAY_BUFFER, objects.vbo);
        gl.glVertexAttribPointer(static_cast<GLuint>(objects.attribLocationPosition), 3, GL_FLOAT,
                                 GL_FALSE, 12, nullptr);
        gl.glDisableVertexAttribArray(static_cast<GLuint>(objects.attribLocationColor));
        gl.glBindVertexArray(static_cast<GLuint>(lastArray));
    };
    LogCapture log;
    for (int round = 0; round < 2; ++round) {
        spoil();
        context.clear();
        frame(IM_COL32(255, 0, 0, 255));
        EXPECT_EQ(context.pixel(32, 60)[0], 255) << "round " << round;
        EXPECT_EQ(context.pixel(32, 4)[0], 0) << "round " << round;
    }
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "[ImGuiDiagnostic]"), 1) << text;
    const std::string vao = std::to_string(objects.vao);
    EXPECT_EQ(text.rfind("[ImGuiDiagnostic][vao-layout-repaired] vao=" + vao + " position={", 0),
              0u)
        << text;
    // The line describes the layout as it was found, not as repaired: size 3 and stride 12 come
    // from spoil(). Type 5126 is GL_FLOAT.
    const std::string position =
        "position={attribute=" + std::to_string(objects.attribLocationPosition) +
        ",buffer=" + std::to_string(objects.vbo) + ",enabled=1,size=3,type=5126," +
        "normalized=0,stride=12,divisor=0}";
    EXPECT_NE(text.find(position), std::string::npos) << text;
    EXPECT_NE(text.find(" uv={attribute="), std::string::npos) << text;
    // The colour entry shows only the switched-off flag as damage. Four normalised bytes (5121 is
    // GL_UNSIGNED_BYTE) at a stride of 20 are the overlay's own layout: 8 bytes of position, 8 of
    // texture coordinates and 4 of colour.
    EXPECT_NE(text.find(",enabled=0,size=4,type=5121,normalized=1,stride=20,divisor=0}\n"),
              std::string::npos)
        << text;
}

// Draw lists made by hand: two quads, red on the left half and green on the
// right, each six indices.
struct TwoQuads
{
    // Needs a current ImGui context whose font atlas is built. All vertices use the atlas's white
    // texel, so the texture leaves the vertex colour unchanged and the pixels can be compared
    // exactly.
    explicit TwoQuads(ImDrawListSharedData* shared) : list(shared)
    {
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        auto quad = [&](float x0, float x1, ImU32 colour) {
            // Indices count from the start of the shared vertex buffer. The second quad starts at
            // vertex 4 and gets 4, 5, 6, 4, 6, 7.
            const auto base = static_cast<ImDrawIdx>(list.VtxBuffer.Size);
            for (const ImVec2& p : {ImVec2(x0, 0), ImVec2(x1, 0), ImVec2(x1, 64), ImVec2(x0, 64)})
                list.VtxBuffer.push_back(ImDrawVert{p, white, colour});
            for (int i : {0, 1, 2, 0, 2, 3})
                list.IdxBuffer.push_back(static_cast<ImDrawIdx>(base + i));
        };
        quad(0, 32, IM_COL32(255, 0, 0, 255));
        quad(32, 64, IM_COL32(0, 255, 0, 255));
    }

    // Adds a command over the next elements of the index buffer. No offset is stored, since the
    // renderer adds up the element counts of the commands before it; the order of calls therefore
    // decides what is drawn. The clip box covers the whole display and cuts nothing off.
    void command(ImDrawCallback callback, unsigned elements, void* user = nullptr)
    {
        ImDrawCmd cmd;
        cmd.ClipRect = ImVec4(0, 0, 64, 64);
        cmd.TextureId = ImGui::GetIO().Fonts->TexID;
        cmd.ElemCount = elements;
        cmd.UserCallback = callback;
        cmd.UserCallbackData = user;
        list.CmdBuffer.push_back(cmd);
    }

    // The result points into this object, so the object must stay alive and in place until the
    // draw is done.
    ImDrawData data()
    {
        lists[0] = &list;
        ImDrawData d;
        d.Valid = true;
        d.CmdLists = lists;
        d.CmdListsCount = 1;
        d.TotalVtxCount = list.VtxBuffer.Size;
        d.TotalIdxCount = list.IdxBuffer.Size;
        d.DisplayPos = ImVec2(0, 0);
        d.DisplaySize = ImVec2(64, 64);
        d.FramebufferScale = ImVec2(1, 1);
        return d;
    }

    ImDrawList list;
    ImDrawList* lists[1] = {nullptr};
};

// Global because an ImGui draw callback is a plain function pointer and can capture nothing. Each
// test that counts sets it to 0 first.
int callbackCalls = 0;

void countingCallback(const ImDrawList*, const ImDrawCmd*)
{
    ++callbackCalls;
}

// Someone else's drawing that leaves the viewport a single pixel and no
// program bound.
void foreignStateCallback(const ImDrawList*, const ImDrawCmd*)
{
    ++callbackCalls;
    auto* gl = QOpenGLContext::currentContext()->versionFunctions<QOpenGLFunctions_4_1_Core>();
    gl->glViewport(0, 0, 1, 1);
    gl->glUseProgram(0);
    gl->glBindVertexArray(0);
}

// The callback command claims indices 0 to 5, the red quad, without drawing them. The next command
// must then start at index 6 and draw the green quad alone. If the offset stood still, the left
// half would turn red and the right half stay empty.
TEST_F(ImGuiBridgeFrames, ACallbackCommandIsCalledNotDrawnAndStillAdvancesTheOffset)
{
    // Makes the GL objects and leaves the renderer's ImGui context current, which the hand-made
    // lists need for their shared data and font texture.
    frame();
    callbackCalls = 0;
    TwoQuads quads(ImGui::GetDrawListSharedData());
    quads.command(countingCallback, 6);
    quads.command(nullptr, 6);
    ImDrawData data = quads.data();
    renderer->renderDrawList(&data);
    EXPECT_EQ(callbackCalls, 1);
    // The second command drew the second quad, not the first one again.
    EXPECT_EQ(context.pixel(16, 32)[0], 0);
    EXPECT_EQ(context.pixel(48, 32)[1], 255);
}

// ImDrawCallback_ResetRenderState is a marker value and not the address of a function, so calling
// it would crash. The renderer has to recognise it and set viewport, program and vertex array
// again; otherwise the foreign state would keep the twelve indices from reaching both halves.
TEST_F(ImGuiBridgeFrames, AResetCommandPutsTheOverlayStateBackInsteadOfBeingCalled)
{
    frame();
    callbackCalls = 0;
    TwoQuads quads(ImGui::GetDrawListSharedData());
    quads.command(foreignStateCallback, 0);
    quads.command(ImDrawCallback_ResetRenderState, 0);
    quads.command(nullptr, 12);
    ImDrawData data = quads.data();
    renderer->renderDrawList(&data);
    EXPECT_EQ(callbackCalls, 1);
    EXPECT_EQ(context.pixel(16, 32)[0], 255);
    EXPECT_EQ(context.pixel(48, 32)[1], 255);
    EXPECT_EQ(context.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Compares a full snapshot of the GL state from before and after a frame that really draws, so a
// setting the overlay changes and forgets to put back shows up as a difference.
TEST_F(ImGuiBridgeFrames, EverySavedStateIsEqualAfterAFrame)
{
    QOpenGLFunctions_4_1_Core& gl = *context.gl;
    // A state no overlay would choose: a program, two texture units, a
    // vertex array with its own element buffer, odd blending and boxes.
    const GLuint program = gl.glCreateProgram();
    GLuint textures[2] = {}, buffers[2] = {}, vertexArray = 0;
    gl.glGenTextures(2, textures);
    gl.glGenBuffers(2, buffers);
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindVertexArray(vertexArray);
    // The element buffer binding is part of the vertex array, so it has to follow the bind of that
    // array.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, textures[0]);
    // Unit 3 stays active while unit 0 holds another texture. The frame must put back both the
    // active unit and the bindings.
    gl.glActiveTexture(GL_TEXTURE3);
    gl.glBindTexture(GL_TEXTURE_2D, textures[1]);
    gl.glUseProgram(program);
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_DST_COLOR, GL_SRC_ALPHA);
    gl.glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_MAX);
    gl.glViewport(3, 4, 30, 40);
    gl.glScissor(1, 2, 10, 20);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    gl.glDisable(GL_BLEND);
    gl.glEnable(GL_CULL_FACE);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_STENCIL_TEST);
    gl.glDisable(GL_SCISSOR_TEST);
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    // Taken after the error queue is emptied, so an error found after the frame comes from the
    // frame itself.
    const std::vector<GLint> before = glStateSnapshot(gl);
    frame(IM_COL32(255, 0, 0, 255));
    EXPECT_EQ(glStateSnapshot(gl), before);
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    gl.glUseProgram(0);
    gl.glBindVertexArray(0);
    gl.glDeleteVertexArrays(1, &vertexArray);
    gl.glDeleteBuffers(2, buffers);
    gl.glDeleteTextures(2, textures);
    gl.glDeleteProgram(program);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(ImGuiBridgeFrames, NoNameIsValidAfterReleaseGL)
{
    QOpenGLFunctions_4_1_Core& gl = *context.gl;
    frame();
    // A copy, not a reference: the names are still needed for the checks once the renderer has
    // given them up.
    const QtImGui::ImGuiGlObjects made = renderer->glObjects();
    ASSERT_TRUE(made.allValid(gl));
    renderer->releaseGL();
    EXPECT_FALSE(renderer->hasGlObjects());
    EXPECT_FALSE(gl.glIsProgram(made.shader));
    // A shader still attached to a living program stays a valid name even after glDeleteShader.
    // These two checks therefore also show that nothing holds the shaders any more.
    EXPECT_FALSE(gl.glIsShader(made.vertexShader));
    EXPECT_FALSE(gl.glIsShader(made.fragmentShader));
    EXPECT_FALSE(gl.glIsVertexArray(made.vao));
    EXPECT_FALSE(gl.glIsBuffer(made.vbo));
    EXPECT_FALSE(gl.glIsBuffer(made.elements));
    EXPECT_FALSE(gl.glIsTexture(made.fontTexture));
    // The next frame makes them again.
    frame(IM_COL32(255, 0, 0, 255));
    EXPECT_TRUE(renderer->glObjects().allValid(gl));
    EXPECT_EQ(context.pixel(32, 60)[0], 255);
}

// A null handle in newFrame and render selects the shared renderer, which has its own ImGui
// context and display size. A frame run there must not advance the frame count of the separate
// renderer.
TEST_F(ImGuiBridgeFrames, ANullHandleIsTheSharedRenderer)
{
    QtImGui::ImGuiRenderer* shared = QtImGui::ImGuiRenderer::instance();
    ASSERT_NE(shared, renderer);
    QWidget other;
    other.resize(32, 32);
    QtImGui::initialize(&other, true);
    // Called on the spot, while the separate renderer's context is still current from frame();
    // afterwards the shared renderer makes its own context current.
    const int separateFrames = [&] {
        frame();
        return ImGui::GetFrameCount();
    }();
    QtImGui::newFrame(nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext(), shared->context());
    EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 32.0f);
    QtImGui::render(nullptr);
    ImGui::SetCurrentContext(renderer->context());
    EXPECT_EQ(ImGui::GetFrameCount(), separateFrames);
    // The shared renderer is not the fixture's, so its GL objects are released here, while the
    // context that made them is still current.
    shared->releaseGL();
}

// The widget's cursor is touched only when the overlay's wish changes. The cross set by the view
// survives two frames in which ImGui keeps asking for the arrow, and gives way once the hand is
// requested.
TEST_F(ImGuiBridgeFrames, TheViewsOwnCursorLastsUntilTheOverlayAsksForAnother)
{
    frame();
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    widget.setCursor(Qt::CrossCursor);
    frame();
    frame();
    EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor);
    QtImGui::newFrame(ref);
    // ImGui::NewFrame sets the requested cursor back to the arrow, so the wish lasts for this
    // frame only. The frame that follows must still bring the hand to the widget.
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    QtImGui::render(ref);
    frame();
    EXPECT_EQ(widget.cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
