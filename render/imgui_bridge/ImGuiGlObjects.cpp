/*
 * Makes, checks and deletes the GL objects the overlay draws with, and describes the ImDrawVert
 * layout to GL. create() builds the program, looks up its locations, then makes the buffers and
 * the vertex array, because specifyLayout() needs both the locations and the bound objects. It
 * ends with createFontsTexture(), which uploads the current ImGui context's atlas, so that context
 * must be set first. destroy() puts every field back to its default, and a zero name then stands
 * for an object that was not made.
 */
#include "render/imgui_bridge/ImGuiGlObjects.h"

#include <QOpenGLFunctions_4_1_Core>

#include <imgui.h>

#include <cstdint>

namespace QtImGui {

namespace {

// The names in this text are the ones create() looks up. If one is renamed on one side only, its
// lookup gives -1; for an attribute, pointAttribute() then skips it without a message.
const char* const kVertexSource = "#version 330\n"
                                  "uniform mat4 ProjMtx;\n"
                                  "in vec2 Position;\n"
                                  "in vec2 UV;\n"
                                  "in vec4 Color;\n"
                                  "out vec2 Frag_UV;\n"
                                  "out vec4 Frag_Color;\n"
                                  "void main()\n"
                                  "{\n"
                                  "\tFrag_UV = UV;\n"
                                  "\tFrag_Color = Color;\n"
                                  "\tgl_Position = ProjMtx * vec4(Position.xy,0,1);\n"
                                  "}\n";

// Multiplies the vertex colour by the atlas sample. A white, opaque texel (1,1,1,1) leaves the
// vertex colour as it is, and a glyph's partial alpha scales the colour's alpha.
const char* const kFragmentSource = "#version 330\n"
                                    "precision mediump float;"
                                    "uniform sampler2D Texture;\n"
                                    "in vec2 Frag_UV;\n"
                                    "in vec4 Frag_Color;\n"
                                    "out vec4 Out_Color;\n"
                                    "void main()\n"
                                    "{\n"
                                    "\tOut_Color = Frag_Color * texture( Texture, Frag_UV.st);\n"
                                    "}\n";

// Two float pairs take 16 bytes and the four colour bytes 4, which gives 20. The assertion checks
// the total size only: fields reordered within 20 bytes would still pass, so the offsets in
// specifyLayout() must follow ImDrawVert.
constexpr GLsizei kVertexStride = 20;
static_assert(sizeof(ImDrawVert) == kVertexStride, "the layout assumes 20-byte vertices");

// Describes one attribute in the bound vertex array. GL records the buffer bound to
// GL_ARRAY_BUFFER at this call as the source, so the right one must be bound before it.
void pointAttribute(QOpenGLFunctions_4_1_Core& gl, GLint location, GLint size, GLenum type,
                    GLboolean normalised, std::uintptr_t offset)
{
    // GL gives -1 for an attribute the linked program does not use; cast to unsigned it would be a
    // huge, invalid index.
    if (location < 0)
        return;
    const auto index = static_cast<GLuint>(location);
    gl.glEnableVertexAttribArray(index);
    // Divisor 0 advances the attribute once per vertex, undoing any per-instance setting left on
    // this index.
    gl.glVertexAttribDivisor(index, 0);
    gl.glVertexAttribPointer(index, size, type, normalised, kVertexStride,
                             reinterpret_cast<const void*>(offset));
}

} // namespace

void ImGuiGlObjects::create(QOpenGLFunctions_4_1_Core& gl)
{
    // The index buffer binding needs no copy of its own: it is part of the vertex array, so it
    // returns when the caller's array is bound again at the end.
    GLint lastTexture = 0, lastArrayBuffer = 0, lastVertexArray = 0;
    gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
    gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);

    shader = gl.glCreateProgram();
    vertexShader = gl.glCreateShader(GL_VERTEX_SHADER);
    fragmentShader = gl.glCreateShader(GL_FRAGMENT_SHADER);
    gl.glShaderSource(vertexShader, 1, &kVertexSource, nullptr);
    gl.glShaderSource(fragmentShader, 1, &kFragmentSource, nullptr);
    gl.glCompileShader(vertexShader);
    gl.glCompileShader(fragmentShader);
    gl.glAttachShader(shader, vertexShader);
    gl.glAttachShader(shader, fragmentShader);
    // A broken program is not caught here: the snapshot shows it.
    gl.glLinkProgram(shader);

    attribLocationTex = gl.glGetUniformLocation(shader, "Texture");
    attribLocationProjMtx = gl.glGetUniformLocation(shader, "ProjMtx");
    attribLocationPosition = gl.glGetAttribLocation(shader, "Position");
    attribLocationUV = gl.glGetAttribLocation(shader, "UV");
    attribLocationColor = gl.glGetAttribLocation(shader, "Color");

    gl.glGenBuffers(1, &vbo);
    gl.glGenBuffers(1, &elements);
    gl.glGenVertexArrays(1, &vao);
    // Must come before the index buffer bind and specifyLayout(), as both are recorded in the
    // array bound at that time.
    gl.glBindVertexArray(vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // A generated name is an object only once bound: bind the index buffer
    // too, so the validity check of the first frame finds all of them.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
    specifyLayout(gl);

    createFontsTexture(gl);

    gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
    gl.glBindVertexArray(static_cast<GLuint>(lastVertexArray));
}

void ImGuiGlObjects::createFontsTexture(QOpenGLFunctions_4_1_Core& gl)
{
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);

    GLint lastTexture = 0, lastUnpack = 4;
    gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &lastUnpack);
    gl.glGenTextures(1, &fontTexture);
    gl.glBindTexture(GL_TEXTURE_2D, fontTexture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // RGBA rows are always 4-byte aligned; the caller's unpack setting stays.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, lastUnpack);
    // The atlas carries the GL name widened to a pointer-sized id. Texture 5, for example, becomes
    // the id with the value 5.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture)));
    gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
}

// Needs the context that made the objects to be current, because the same numbers may name other
// objects elsewhere. Zero names are skipped, so a second call does nothing.
void ImGuiGlObjects::destroy(QOpenGLFunctions_4_1_Core& gl)
{
    if (fontTexture)
        gl.glDeleteTextures(1, &fontTexture);
    if (vbo)
        gl.glDeleteBuffers(1, &vbo);
    if (elements)
        gl.glDeleteBuffers(1, &elements);
    if (vao)
        gl.glDeleteVertexArrays(1, &vao);
    // The shaders are still attached, so GL would only mark them for deletion while the program
    // lives. With the program gone first, they are freed at once.
    if (shader)
        gl.glDeleteProgram(shader);
    if (vertexShader)
        gl.glDeleteShader(vertexShader);
    if (fragmentShader)
        gl.glDeleteShader(fragmentShader);
    *this = ImGuiGlObjects();
}

// GL answers false for the name 0, so a set that was never made, or was reset, is not valid. The
// two shader objects are not part of the check.
bool ImGuiGlObjects::allValid(QOpenGLFunctions_4_1_Core& gl) const
{
    return gl.glIsProgram(shader) && gl.glIsVertexArray(vao) && gl.glIsBuffer(vbo) &&
           gl.glIsBuffer(elements) && gl.glIsTexture(fontTexture);
}

// Offsets follow from the sizes: position fills bytes 0 to 7, uv 8 to 15, colour 16 to 19. GL_TRUE
// on the colour scales its bytes to 0..1, so 255 reaches the shader as 1.0.
void ImGuiGlObjects::specifyLayout(QOpenGLFunctions_4_1_Core& gl) const
{
    pointAttribute(gl, attribLocationPosition, 2, GL_FLOAT, GL_FALSE, 0);
    pointAttribute(gl, attribLocationUV, 2, GL_FLOAT, GL_FALSE, 8);
    pointAttribute(gl, attribLocationColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 16);
}

} // namespace QtImGui
