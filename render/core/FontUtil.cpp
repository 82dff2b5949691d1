/*
 * Draws text from glyph bitmaps kept in `characters`. Construction renders them on the CPU;
 * prepareGl, which opens every draw, turns them into textures and buffers for the current context
 * and rebuilds them when that context changes. Flat text goes through drawText, while drawText3d
 * and drawAllText3D share the sequence begin3D, drawGlyphs3D, end. One small vertex buffer per
 * kind of text is refilled for each visible glyph, so each costs one draw call. setWindowSize must
 * run before flat text lands on window pixels, since the projection starts as the identity.
 */
#include "render/core/FontUtil.h"

#include "base/AppPaths.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"

#include <QFile>
#include <QOpenGLFunctions_4_1_Core>
#include <QtGlobal>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <iostream>

namespace {

// One vec4 carries the position in xy and the texture coordinates in zw, matching the single
// four-float attribute that prepareGl sets on `vao`.
const char* const kFlatTextVertex = R"(#version 330 core
layout(location = 0) in vec4 vertex;
out vec2 TexCoords;
uniform mat4 projection;
void main()
{
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
    TexCoords = vertex.zw;
}
)";

// Position and texture coordinates are separate inputs here; locations 0 and 1 must agree with the
// attribute pointers prepareGl sets on `vao3D`.
const char* const kText3DVertex = R"(#version 330 core
layout(location = 0) in vec3 vertex;
layout(location = 1) in vec2 uv;
out vec2 TexCoords;
uniform mat4 view;
uniform mat4 projection;
void main()
{
    gl_Position = projection * view * vec4(vertex, 1.0);
    TexCoords = uv;
}
)";

// The glyph bitmap is the alpha of a solid colour.
const char* const kTextFragment = R"(#version 330 core
in vec2 TexCoords;
out vec4 color;
uniform sampler2D text;
uniform vec3 textColor;
void main()
{
    color = vec4(textColor, 1.0) * vec4(1.0, 1.0, 1.0, texture(text, TexCoords).r);
}
)";

// Bitmap metrics scale with this value, and so does all text drawn from them: at kWorldPerPixel
// 0.2 the nominal height of 48 pixels becomes 9.6 world units.
constexpr int kGlyphPixels = 48;

} // namespace

FontUtil::FontUtil() : FontUtil(appFontPath().toStdString())
{
}

FontUtil::FontUtil(const std::string& fontPath)
{
    // Stays false when load gives up early, and prepareGl then refuses every draw.
    fontLoaded = load(fontPath);
}

FontUtil::~FontUtil()
{
    // Needs no current context: the names are handed over together with the context they were made
    // in.
    releaseGl();
}

// Fills `characters` and creates the two programs. Returns true only at the very end, and each
// early return first frees what FreeType has allocated so far.
bool FontUtil::load(const std::string& fontPath)
{
    FT_Library library = nullptr;
    // FreeType functions return 0 on success, so a nonzero result is the error case.
    if (FT_Init_FreeType(&library)) {
        qWarning("ERROR::FREETYPE: Could not init FreeType Library");
        return false;
    }
    QFile file(QString::fromStdString(fontPath));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("ERROR::FREETYPE: Failed to open embedded font %s",
                 qPrintable(file.errorString()));
        FT_Done_FreeType(library);
        return false;
    }
    // A file on disk is opened by FreeType itself, which reads only the
    // tables the 128 glyphs need (the shipped collection is 19 MB); a
    // resource is read whole, and FreeType reads those bytes in place: they
    // outlive the face.
    QByteArray bytes;
    // A leading ':' marks a Qt resource path, which FreeType cannot open by name, so those bytes
    // go through memory instead.
    const bool onDisk = !fontPath.empty() && fontPath.front() != ':';
    if (!onDisk)
        bytes = file.readAll();
    file.close();
    FT_Face face = nullptr;
    const bool failed =
        onDisk
            ? FT_New_Face(library, QFile::encodeName(file.fileName()).constData(), 0, &face) != 0
            : bytes.isEmpty() ||
                  FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.constData()),
                                     static_cast<FT_Long>(bytes.size()), 0, &face) != 0;
    if (failed) {
        qWarning("ERROR::FREETYPE: Failed to load embedded font");
        FT_Done_FreeType(library);
        return false;
    }
    // Width 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, kGlyphPixels);
    // A trial render: a font that cannot render even this letter is rejected as a whole, whereas a
    // failure in the loop below costs just that glyph.
    if (FT_Load_Char(face, 'X', FT_LOAD_RENDER)) {
        qWarning("ERROR::FREETYPE: Failed to load glyph");
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }
    for (int code = 0; code < 128; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER)) {
            std::cout << "ERROR::FREETYTPE: Failed to load Glyph" << std::endl;
            // The code gets no entry here; character() later adds a zero one, which draws nothing
            // and does not move the pen.
            continue;
        }
        // The slot belongs to the face and is overwritten by the next FT_Load_Char, so the metrics
        // and pixels are copied out within this pass.
        const FT_GlyphSlot glyph = face->glyph;
        Character ch;
        ch.size = {static_cast<int>(glyph->bitmap.width), static_cast<int>(glyph->bitmap.rows)};
        ch.bearing = {glyph->bitmap_left, glyph->bitmap_top};
        ch.advance = static_cast<uint32_t>(glyph->advance.x);
        // Rows packed tightly (the bitmap's pitch may pad them).
        ch.bitmap.resize(static_cast<std::size_t>(ch.size.x) * ch.size.y);
        // Source rows are `pitch` bytes apart, target rows `size.x`. With a width of 27 and a
        // pitch of 32, row 2 is read at offset 64 and written at offset 54.
        for (int row = 0; row < ch.size.y; ++row)
            std::copy_n(
                glyph->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * glyph->bitmap.pitch,
                ch.size.x, ch.bitmap.begin() + static_cast<std::ptrdiff_t>(row) * ch.size.x);
        // Codes up to 127 give the same key whether char is signed or not, so a lookup by text
        // byte finds them on any platform.
        characters[static_cast<char>(code)] = std::move(ch);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    textProgram = std::make_unique<ShaderProgram>(kFlatTextVertex, kTextFragment, std::string());
    textProgram3D = std::make_unique<ShaderProgram>(kText3DVertex, kTextFragment, std::string());
    return true;
}

// Queues every GL name for release in `madeIn` and zeroes the fields, so a second call has no old
// name left to hand over. The bitmaps stay, which lets prepareGl build the textures again.
void FontUtil::releaseGl()
{
    using GlNameRelease::Kind;
    for (auto& entry : characters) {
        GlNameRelease::later(madeIn, Kind::Texture, entry.second.textureId);
        entry.second.textureId = 0;
    }
    GlNameRelease::later(madeIn, Kind::VertexArray, vao);
    GlNameRelease::later(madeIn, Kind::Buffer, vbo);
    GlNameRelease::later(madeIn, Kind::VertexArray, vao3D);
    GlNameRelease::later(madeIn, Kind::Buffer, vbo3D);
    vao = vbo = vao3D = vbo3D = 0;
    madeIn = nullptr;
}

// Cheap to call before every draw: once the objects exist for the current context it returns at
// the second test. A false result comes before any GL state is touched.
bool FontUtil::prepareGl()
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!fontLoaded || !gl || !context || !textProgram || !textProgram3D)
        return false;
    // `vao` stands for the whole set, because textures, arrays and buffers are made together.
    if (vao != 0 && madeIn == context)
        return true;
    // Another context is current now. This has to run before `madeIn` changes, since the old names
    // must be released in the context that made them.
    if (vao != 0)
        releaseGl();
    madeIn = context;
    GLint alignment = 4;
    gl->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are packed without padding. At the default alignment of 4 a glyph 27 pixels wide would
    // be read as 28 bytes per row, which skews the image and runs past the end of the bitmap.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The caller's 2D texture binding is put back after the uploads, as is the unpack alignment.
    GLint previousTexture = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    for (auto& entry : characters) {
        Character& ch = entry.second;
        // Glyphs without pixels, such as the space, keep texture 0; the draw loops skip their quad
        // but still advance.
        if (ch.size.x <= 0 || ch.size.y <= 0)
            continue;
        gl->glGenTextures(1, &ch.textureId);
        gl->glBindTexture(GL_TEXTURE_2D, ch.textureId);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, ch.size.x, ch.size.y, 0, GL_RED,
                         GL_UNSIGNED_BYTE, ch.bitmap.data());
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    gl->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    // Leaves the new array and buffer bound, so the attribute calls that follow each use are
    // recorded in that array and refer to that buffer. The storage is allocated empty, with room
    // for the six vertices of one glyph.
    const auto makeBuffer = [gl](uint32_t& array, uint32_t& buffer, GLsizeiptr bytes) {
        gl->glGenVertexArrays(1, &array);
        gl->glGenBuffers(1, &buffer);
        gl->glBindVertexArray(array);
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gl->glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    };
    makeBuffer(vao, vbo, 6 * 4 * sizeof(float));
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    makeBuffer(vao3D, vbo3D, 6 * 5 * sizeof(float));
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    gl->glEnableVertexAttribArray(1);
    // The texture coordinates follow three position floats, so they start 12 bytes into each
    // 20-byte vertex.
    gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// Maps window pixels to clip space, with the origin at the lower left. At a width of 800, x = 0
// gives -1, x = 400 gives 0 and x = 800 gives 1. glm matrices are indexed by column, so
// projection[3] is the translation.
void FontUtil::setWindowSize(int width, int height)
{
    projection = glm::mat4(1.0f);
    projection[0][0] = 2.0f / static_cast<float>(width);
    projection[1][1] = 2.0f / static_cast<float>(height);
    projection[2][2] = -1.0f;
    projection[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
}

const FontUtil::Character& FontUtil::character(char c)
{
    // The lookup inserts a default entry for an unknown byte, so the method cannot be const.
    // References handed out earlier stay valid, because std::map does not move its nodes.
    return characters[c];
}

glm::vec2 FontUtil::measure3D(const std::string& text)
{
    glm::vec2 extent(0.0f);
    for (char c : text) {
        const Character& ch = character(c);
        // Shifting by 6 turns 1/64 pixels into whole pixels and drops the fraction: an advance of
        // 1856 is 29 pixels, or 5.8 world units. The draw loops shift the same way, so the
        // measured width matches the drawn one.
        extent.x += static_cast<float>(ch.advance >> 6) * kWorldPerPixel;
        // Counts full bitmap rows, including any part below the baseline.
        extent.y = std::max(extent.y, static_cast<float>(ch.size.y) * kWorldPerPixel);
    }
    return extent;
}

glm::vec3 FontUtil::alignedStart(const Text3D& label)
{
    // With `right` as the unit x axis, an anchor at x = 50 and a text 10 wide, alignment 0 starts
    // at 40, 1 at 45 and any other value at 50.
    const glm::vec2 extent = measure3D(label.text);
    glm::vec3 start = label.anchor;
    if (label.horizontalAlign == 0)
        start -= label.right * extent.x;
    else if (label.horizontalAlign == 1)
        start -= label.right * extent.x * 0.5f;
    if (label.verticalAlign == 0)
        start -= label.up * extent.y;
    else if (label.verticalAlign == 1)
        start -= label.up * extent.y * 0.5f;
    return start;
}

void FontUtil::drawText(const std::string& text, float x, float y, float scale,
                        const glm::vec3& colour)
{
    if (!prepareGl())
        return;
    auto* gl = RenderGl::functions();
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    textProgram->use();
    textProgram->nextTextureUnit = 0;
    // Uniforms go to the program in use, so they follow use().
    textProgram->setUniformVec3("textColor", colour);
    textProgram->setUniformMat4("projection", projection);
    textProgram->setUniformInt("text", 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindVertexArray(vao);
    for (char c : text) {
        const Character& ch = character(c);
        const float xpos = x + static_cast<float>(ch.bearing.x) * scale;
        // Lowers the quad by the part of the glyph below the baseline. A bitmap of 40 rows with a
        // top bearing of 30 reaches 10 rows down, so at scale 1 its bottom edge is y - 10.
        const float ypos = y - static_cast<float>(ch.size.y - ch.bearing.y) * scale;
        const float w = static_cast<float>(ch.size.x) * scale;
        const float h = static_cast<float>(ch.size.y) * scale;
        // Texture row 0 is the glyph's top row.
        const float quad[6][4] = {{xpos, ypos + h, 0, 0}, {xpos, ypos, 0, 1},
                                  {xpos + w, ypos, 1, 1}, {xpos, ypos + h, 0, 0},
                                  {xpos + w, ypos, 1, 1}, {xpos + w, ypos + h, 1, 0}};
        if (ch.textureId != 0) {
            gl->glBindTexture(GL_TEXTURE_2D, ch.textureId);
            gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
            gl->glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
            gl->glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        // Runs for glyphs without a texture too; this is what makes a space take up room.
        x += static_cast<float>(ch.advance >> 6) * scale;
    }
    end();
}

// Sets up the state shared by all glyphs of a 3D draw. On false nothing has been bound, so callers
// return without calling end().
bool FontUtil::begin3D(Camera* camera)
{
    if (!camera || !prepareGl())
        return false;
    auto* gl = RenderGl::functions();
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    textProgram3D->use();
    textProgram3D->nextTextureUnit = 0;
    textProgram3D->setUniformMat4("view", camera->viewMatrix());
    textProgram3D->setUniformMat4("projection", camera->projectionMatrix());
    textProgram3D->setUniformInt("text", 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindVertexArray(vao3D);
    return true;
}

// Unbinds what the draw bound; blending is left on. Called only after prepareGl has succeeded,
// which is why the function table is used without a check.
void FontUtil::end()
{
    auto* gl = RenderGl::functions();
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glUseProgram(0);
}

// `start` is passed by value and serves as the pen, moving along `right` after each glyph. The
// colour must already be set.
void FontUtil::drawGlyphs3D(const std::string& text, glm::vec3 start, const glm::vec3& right,
                            const glm::vec3& up)
{
    auto* gl = RenderGl::functions();
    const float k = kWorldPerPixel;
    for (char c : text) {
        const Character& ch = character(c);
        // The lower left corner of the glyph's quad; the two triangles are spanned from it by `w`
        // and `h`.
        const glm::vec3 base = start + right * (static_cast<float>(ch.bearing.x) * k) -
                               up * (static_cast<float>(ch.size.y - ch.bearing.y) * k);
        const glm::vec3 w = right * (static_cast<float>(ch.size.x) * k);
        const glm::vec3 h = up * (static_cast<float>(ch.size.y) * k);
        const glm::vec3 corners[6] = {base, base + h, base + h + w, base, base + h + w, base + w};
        // Texture row 0 is the top of the glyph, so v is 1 at the base and 0 at the upper edge.
        const glm::vec2 uvs[6] = {{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};
        // Interleaved as x, y, z, u, v to match the stride of five floats set on `vao3D`.
        float data[6][5];
        for (int i = 0; i < 6; ++i) {
            data[i][0] = corners[i].x;
            data[i][1] = corners[i].y;
            data[i][2] = corners[i].z;
            data[i][3] = uvs[i].x;
            data[i][4] = uvs[i].y;
        }
        if (ch.textureId != 0) {
            gl->glBindTexture(GL_TEXTURE_2D, ch.textureId);
            gl->glBindBuffer(GL_ARRAY_BUFFER, vbo3D);
            gl->glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(data), data);
            gl->glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        start += right * (static_cast<float>(ch.advance >> 6) * k);
    }
}

void FontUtil::drawText3d(Camera* camera, const std::string& text, glm::vec3 position,
                          glm::vec3 right, glm::vec3 up, const glm::vec3& colour)
{
    if (!begin3D(camera))
        return;
    textProgram3D->setUniformVec3("textColor", colour);
    drawGlyphs3D(text, position, right, up);
    end();
}

void FontUtil::drawAllText3D(Camera* camera)
{
    if (!begin3D(camera))
        return;
    // All labels share one begin3D and end; just the colour and the placement change between them.
    for (const Text3D& label : texts3D) {
        textProgram3D->setUniformVec3("textColor", label.colour);
        drawGlyphs3D(label.text, alignedStart(label), label.right, label.up);
    }
    end();
}
