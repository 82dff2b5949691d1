/*
 * Draws one frame of Dear ImGui draw data with OpenGL, between a save and a restore of GL state.
 * Clip rectangles are scaled to pixels, the overlay's state is set, and each list is uploaded and
 * its commands walked in order. Vertices stay in display units and are mapped by the projection,
 * while viewport and scissor use framebuffer pixels. The program, vertex array and buffers in the
 * objects must already exist in the current context.
 */
#include "render/imgui_bridge/ImGuiDrawDataGl.h"

#include "render/imgui_bridge/ImGuiDiagnostics.h"
#include "render/imgui_bridge/ImGuiGlObjects.h"
#include "render/imgui_bridge/ImGuiSavedGlState.h"

#include <QOpenGLFunctions_4_1_Core>

#include <imgui.h>

#include <cstdint>
#include <iostream>

namespace QtImGui {

namespace {

// drawCommand passes GL_UNSIGNED_SHORT, so a build with 32-bit indices has to stop here instead of
// drawing garbage.
static_assert(sizeof(ImDrawIdx) == 2, "the overlay draws 16-bit indices");

VertexAttribFacts readAttrib(QOpenGLFunctions_4_1_Core& gl, GLint location)
{
    VertexAttribFacts f;
    f.attribute = location;
    // A location of -1 means that the program has no such active attribute. Cast to unsigned it
    // would be an invalid index, so the queries are skipped and the other facts stay zero.
    if (location < 0)
        return f;
    const auto index = static_cast<GLuint>(location);
    gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &f.enabled);
    gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &f.buffer);
    gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &f.size);
    gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &f.type);
    gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &f.normalized);
    gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &f.stride);
    gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &f.divisor);
    return f;
}

void checkLayout(QOpenGLFunctions_4_1_Core& gl, const ImGuiGlObjects& objects, bool& logged)
{
    const VertexAttribFacts position = readAttrib(gl, objects.attribLocationPosition);
    const VertexAttribFacts uv = readAttrib(gl, objects.attribLocationUV);
    const VertexAttribFacts color = readAttrib(gl, objects.attribLocationColor);
    // `logged` belongs to the caller and is never cleared here, so the line is written once for as
    // long as the caller keeps the flag.
    if (vertexLayoutAsExpected(position, uv, color, objects.vbo) || logged)
        return;
    std::clog << vaoLayoutRepairedLine(objects.vao, position, uv, color) << std::flush;
    logged = true;
}

// Blending, no culling or depth, scissor on, the whole framebuffer, the
// overlay's program and display-space projection, and its vertex layout.
// Also what a reset-render-state command asks for in the middle of a list.
void applyRenderState(QOpenGLFunctions_4_1_Core& gl, const ImGuiGlObjects& objects,
                      const ImDrawData& data, int fbWidth, int fbHeight, bool& layoutLogged)
{
    gl.glEnable(GL_BLEND);
    gl.glBlendEquation(GL_FUNC_ADD);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_STENCIL_TEST);
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.glViewport(0, 0, fbWidth, fbHeight);

    const float w = data.DisplaySize.x, h = data.DisplaySize.y;
    // Column-major, with the origin at the top left and y pointing down. On an 800 by 600 display
    // the point (0, 0) maps to (-1, 1) and (800, 600) maps to (1, -1).
    const float projection[16] = {
        2.0f / w, 0.0f, 0.0f,  0.0f, 0.0f,  -2.0f / h, 0.0f, 0.0f,
        0.0f,     0.0f, -1.0f, 0.0f, -1.0f, 1.0f,      0.0f, 1.0f,
    };
    gl.glUseProgram(objects.shader);
    gl.glUniform1i(objects.attribLocationTex, 0);
    gl.glUniformMatrix4fv(objects.attribLocationProjMtx, 1, GL_FALSE, projection);
    gl.glBindVertexArray(objects.vao);

    // Has to stand between binding the vertex array and specifyLayout: earlier it would read
    // another array's attributes, later it would read what was just written.
    checkLayout(gl, objects, layoutLogged);
    // Attribute pointers record the buffer bound to GL_ARRAY_BUFFER when they are set, so the
    // vertex buffer is bound before specifyLayout. The element binding is stored in the vertex
    // array, which therefore has to be bound already.
    gl.glBindBuffer(GL_ARRAY_BUFFER, objects.vbo);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects.elements);
    objects.specifyLayout(gl);
}

void drawCommand(QOpenGLFunctions_4_1_Core& gl, const ImGuiGlObjects& objects, const ImDrawCmd& cmd,
                 int fbHeight, std::uintptr_t byteOffset)
{
    // The rectangle holds two corners, not a corner and a size: x, y is the top left and z, w the
    // bottom right, by now in pixels.
    const ImVec4& clip = cmd.ClipRect;
    const auto width = static_cast<GLsizei>(clip.z - clip.x);
    const auto height = static_cast<GLsizei>(clip.w - clip.y);
    // An empty clip shows nothing, and a negative size is a GL error.
    if (width <= 0 || height <= 0)
        return;
    // The texture id carries the GL texture name as its value; it is not a pointer to follow.
    gl.glBindTexture(GL_TEXTURE_2D,
                     static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.TextureId)));
    // GL counts the scissor from the bottom edge and the clip from the top. With a framebuffer 600
    // high and a clip from 100 to 250, the scissor starts at 350 and is 150 high.
    gl.glScissor(static_cast<GLint>(clip.x),
                 static_cast<GLint>(static_cast<float>(fbHeight) - clip.w), width, height);
    // Bound again for each command, since a user callback earlier in the list may have left other
    // objects bound.
    gl.glBindVertexArray(objects.vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, objects.vbo);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects.elements);
    gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), GL_UNSIGNED_SHORT,
                      reinterpret_cast<const void*>(byteOffset));
}

} // namespace

void drawImGuiData(QOpenGLFunctions_4_1_Core& gl, const ImGuiGlObjects& objects, ImDrawData& data,
                   bool& layoutLogged)
{
    const int fbWidth = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int fbHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    // Leaves before any GL state is touched, and also keeps a zero display size out of the
    // projection's divisions.
    if (fbWidth <= 0 || fbHeight <= 0)
        return;
    // Changes the draw data in place: at a scale of 2, a clip edge at 100 becomes 200. Drawing the
    // same data a second time would scale it again.
    data.ScaleClipRects(data.FramebufferScale);

    ImGuiSavedGlState saved;
    // Must precede applyRenderState, or the restore at the end would bring back the overlay's
    // state instead of the caller's.
    saved.read(gl);
    applyRenderState(gl, objects, data, fbWidth, fbHeight, layoutLogged);

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        gl.glBindBuffer(GL_ARRAY_BUFFER, objects.vbo);
        // Each list replaces the previous one's contents in the same two buffers, which is why the
        // index offset starts again at zero for every list.
        gl.glBufferData(GL_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(list->VtxBuffer.Size) *
                            static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                        list->VtxBuffer.Data, GL_STREAM_DRAW);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects.elements);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(list->IdxBuffer.Size) *
                            static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                        list->IdxBuffer.Data, GL_STREAM_DRAW);
        std::uintptr_t byteOffset = 0;
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            // The reset marker is not a function: it asks for the overlay's
            // state again after someone else's drawing.
            if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                applyRenderState(gl, objects, data, fbWidth, fbHeight, layoutLogged);
            else if (cmd.UserCallback)
                cmd.UserCallback(list, &cmd);
            else
                drawCommand(gl, objects, cmd, fbHeight, byteOffset);
            // Advances even when drawCommand skipped an empty clip, because that command's indices
            // still occupy the buffer. Six indices move the offset by 12 bytes; without this step,
            // later commands would draw the wrong triangles.
            byteOffset += static_cast<std::uintptr_t>(cmd.ElemCount) * sizeof(ImDrawIdx);
        }
    }
    saved.restore(gl);
}

} // namespace QtImGui
