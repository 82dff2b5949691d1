#include "render/imgui_bridge/ImGuiGlObjects.h"

#include <QOpenGLFunctions_4_1_Core>

#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace QtImGui {

namespace {

const char* const kOverlayVertexShader = R"(#version 410 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 projection;
out vec2 fragUv;
out vec4 fragColor;
void main()
{
    fragUv = uv;
    fragColor = color;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

const char* const kOverlayFragmentShader = R"(#version 410 core
in vec2 fragUv;
in vec4 fragColor;
uniform sampler2D atlas;
out vec4 outColor;
void main()
{
    outColor = fragColor * texture(atlas, fragUv);
}
)";

GLuint compileOverlayShader(QOpenGLFunctions_4_1_Core& gl, GLenum kind, const char* source)
{
    const GLuint shader = gl.glCreateShader(kind);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The GL state an overlay draw changes, read before and put back after.
struct SavedOverlayState
{
    GLint activeTexture = 0, program = 0, texture = 0, arrayBuffer = 0, vertexArray = 0;
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    GLint viewport[4] = {0, 0, 0, 0};
    GLint scissorBox[4] = {0, 0, 0, 0};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint blendEquationRgb = 0, blendEquationAlpha = 0;
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depth = GL_FALSE, stencil = GL_FALSE,
              scissor = GL_FALSE;

    void read(QOpenGLFunctions_4_1_Core& gl)
    {
        gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        gl.glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        gl.glGetIntegerv(GL_VIEWPORT, viewport);
        gl.glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        gl.glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        gl.glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        gl.glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        gl.glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        gl.glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
        gl.glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
        blend = gl.glIsEnabled(GL_BLEND);
        cull = gl.glIsEnabled(GL_CULL_FACE);
        depth = gl.glIsEnabled(GL_DEPTH_TEST);
        stencil = gl.glIsEnabled(GL_STENCIL_TEST);
        scissor = gl.glIsEnabled(GL_SCISSOR_TEST);
    }

    static void setEnabled(QOpenGLFunctions_4_1_Core& gl, GLenum cap, GLboolean on)
    {
        if (on)
            gl.glEnable(cap);
        else
            gl.glDisable(cap);
    }

    void restore(QOpenGLFunctions_4_1_Core& gl) const
    {
        gl.glUseProgram(static_cast<GLuint>(program));
        gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        gl.glActiveTexture(static_cast<GLenum>(activeTexture));
        gl.glBindVertexArray(static_cast<GLuint>(vertexArray));
        gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        gl.glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb),
                                   static_cast<GLenum>(blendEquationAlpha));
        gl.glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                               static_cast<GLenum>(blendSrcAlpha),
                               static_cast<GLenum>(blendDstAlpha));
        setEnabled(gl, GL_BLEND, blend);
        setEnabled(gl, GL_CULL_FACE, cull);
        setEnabled(gl, GL_DEPTH_TEST, depth);
        setEnabled(gl, GL_STENCIL_TEST, stencil);
        setEnabled(gl, GL_SCISSOR_TEST, scissor);
        gl.glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode[0]));
        gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        gl.glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    }
};

} // namespace

bool ImGuiGlObjects::create(QOpenGLFunctions_4_1_Core& gl)
{
    const GLuint vertex = compileOverlayShader(gl, GL_VERTEX_SHADER, kOverlayVertexShader);
    const GLuint fragment = compileOverlayShader(gl, GL_FRAGMENT_SHADER, kOverlayFragmentShader);
    if (vertex && fragment) {
        program = gl.glCreateProgram();
        gl.glAttachShader(program, vertex);
        gl.glAttachShader(program, fragment);
        gl.glLinkProgram(program);
        gl.glDetachShader(program, vertex);
        gl.glDetachShader(program, fragment);
    }
    if (vertex)
        gl.glDeleteShader(vertex);
    if (fragment)
        gl.glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    if (program)
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        destroy(gl);
        return false;
    }
    projectionLocation = gl.glGetUniformLocation(program, "projection");
    textureLocation = gl.glGetUniformLocation(program, "atlas");

    GLint previousTexture = 0, previousArray = 0;
    gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);

    gl.glGenVertexArrays(1, &vertexArray);
    gl.glGenBuffers(1, &vertexBuffer);
    gl.glGenBuffers(1, &indexBuffer);

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    GLint previousUnpack = 4;
    gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousUnpack);
    gl.glGenTextures(1, &fontTexture);
    gl.glBindTexture(GL_TEXTURE_2D, fontTexture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, previousUnpack);
    // The atlas keeps no texture id: draw lists recorded before this texture
    // existed, or for another context, still mean this context's atlas.
    io.Fonts->SetTexID(nullptr);

    gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl.glBindVertexArray(static_cast<GLuint>(previousArray));
    return true;
}

void ImGuiGlObjects::destroy(QOpenGLFunctions_4_1_Core& gl)
{
    if (fontTexture)
        gl.glDeleteTextures(1, &fontTexture);
    if (vertexBuffer)
        gl.glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer)
        gl.glDeleteBuffers(1, &indexBuffer);
    if (vertexArray)
        gl.glDeleteVertexArrays(1, &vertexArray);
    if (program)
        gl.glDeleteProgram(program);
    *this = ImGuiGlObjects();
}

void ImGuiGlObjects::draw(QOpenGLFunctions_4_1_Core& gl, const ImDrawData& data)
{
    const float scaleX = data.FramebufferScale.x, scaleY = data.FramebufferScale.y;
    const int fbWidth = static_cast<int>(data.DisplaySize.x * scaleX);
    const int fbHeight = static_cast<int>(data.DisplaySize.y * scaleY);
    if (fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0)
        return;

    SavedOverlayState saved;
    saved.read(gl);

    gl.glEnable(GL_BLEND);
    gl.glBlendEquation(GL_FUNC_ADD);
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_STENCIL_TEST);
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.glViewport(0, 0, fbWidth, fbHeight);

    // Display space (origin top left, y down) onto clip space.
    const float left = data.DisplayPos.x, right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y, bottom = data.DisplayPos.y + data.DisplaySize.y;
    const float projection[16] = {
        2.0f / (right - left),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        2.0f / (top - bottom),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        -1.0f,
        0.0f,
        (right + left) / (left - right),
        (top + bottom) / (bottom - top),
        0.0f,
        1.0f,
    };
    gl.glUseProgram(program);
    gl.glUniform1i(textureLocation, 0);
    gl.glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection);
    gl.glBindVertexArray(vertexArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    gl.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        gl.glBufferData(GL_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(list->VtxBuffer.Size) *
                            static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                        list->VtxBuffer.Data, GL_STREAM_DRAW);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(list->IdxBuffer.Size) *
                            static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                        list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback)
                continue; // no callbacks are registered by this program
            const float clipMinX = (cmd.ClipRect.x - data.DisplayPos.x) * scaleX;
            const float clipMinY = (cmd.ClipRect.y - data.DisplayPos.y) * scaleY;
            const float clipMaxX = (cmd.ClipRect.z - data.DisplayPos.x) * scaleX;
            const float clipMaxY = (cmd.ClipRect.w - data.DisplayPos.y) * scaleY;
            if (clipMaxX <= clipMinX || clipMaxY <= clipMinY)
                continue;
            gl.glScissor(static_cast<GLint>(clipMinX), static_cast<GLint>(fbHeight - clipMaxY),
                         static_cast<GLsizei>(clipMaxX - clipMinX),
                         static_cast<GLsizei>(clipMaxY - clipMinY));
            // No texture id means the font atlas of this context.
            const auto texture =
                static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID()));
            gl.glBindTexture(GL_TEXTURE_2D, texture ? texture : fontTexture);
            gl.glDrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) *
                                              sizeof(ImDrawIdx)),
                static_cast<GLint>(cmd.VtxOffset));
        }
    }
    gl.glBindVertexArray(0);
    saved.restore(gl);
}

} // namespace QtImGui
