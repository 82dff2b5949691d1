// Writes the pictures of the 3D view's orientation aids below a data folder:
//   view_aid_pictures <data folder>
// "predefines/texture.png": the view cube's face atlas, 4 x 4 cells of 128
// pixels; six cells hold the faces (TOP +Z, BOTTOM -Z, FRONT -Y, BACK +Y,
// LEFT -X, RIGHT +X), each a flat colour of its own with its two label lines
// above and below a clear middle band, so the middle of a face shows the
// cell's plain colour. "ui/icons/x.png", "y.png", "z.png": white letters in
// a white ring on a transparent ground, tinted by the axis marker.
// Letters come from a small built-in 5 x 7 pixel font, so the pictures do
// not depend on the fonts of the machine that builds them.
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Rgb
{
    unsigned char r, g, b;
};

// Rows top to bottom, bit 4 the leftmost column.
const std::map<char, std::vector<unsigned char>>& glyphs()
{
    static const std::map<char, std::vector<unsigned char>> table = {
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
        {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
        {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
        {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
        {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
        {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
        {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
        {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
        {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
        {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    return table;
}

class Picture
{
public:
    Picture(int width, int height, int channels)
        : w(width), h(height), c(channels),
          pixels(static_cast<std::size_t>(width) * height * channels, 0)
    {
    }

    void set(int x, int y, Rgb colour, unsigned char alpha = 255)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        unsigned char* p = &pixels[(static_cast<std::size_t>(y) * w + x) * c];
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        if (c == 4)
            p[3] = alpha;
    }

    void fill(int x0, int y0, int x1, int y1, Rgb colour)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, colour);
    }

    // Text centred on (cx, cy), each font pixel `scale` pixels wide.
    void text(const std::string& line, int cx, int cy, int scale, Rgb colour)
    {
        const int advance = 6 * scale;
        const int width = static_cast<int>(line.size()) * advance - scale;
        int x = cx - width / 2;
        const int top = cy - 7 * scale / 2;
        for (char ch : line) {
            const auto& rows = glyphs().at(ch);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (rows[static_cast<std::size_t>(row)] & (0x10 >> col))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                set(x + col * scale + dx, top + row * scale + dy, colour);
            x += advance;
        }
    }

    // Turns the square of side `side` at (x0, y0) by half a turn.
    void turnHalf(int x0, int y0, int side)
    {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int i = y * side + x, j = (side - 1 - y) * side + (side - 1 - x);
                if (i >= j)
                    continue;
                for (int k = 0; k < c; ++k)
                    std::swap(at(x0 + x, y0 + y)[k], at(x0 + side - 1 - x, y0 + side - 1 - y)[k]);
            }
        }
    }

    bool save(const std::string& path) const
    {
        return stbi_write_png(path.c_str(), w, h, c, pixels.data(), w * c) != 0;
    }

private:
    unsigned char* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * w + x) * c]; }

    int w, h, c;
    std::vector<unsigned char> pixels;
};

constexpr int kCell = 128;

struct Face
{
    int column, rowFromTop;
    const char* name;
    const char* axis;
    Rgb colour;
    // The back face's texture coordinates run against x and z, so its
    // picture is drawn upside down to read upright on the cube.
    bool turned;
};

// Cells as the cube's texture coordinates place them (v = 0 is the bottom
// row of the file).
const Face kFaces[] = {
    {1, 0, "TOP", "+Z", {160, 196, 236}, false},   {1, 2, "BOTTOM", "-Z", {118, 148, 190}, false},
    {1, 1, "FRONT", "-Y", {236, 204, 150}, false}, {1, 3, "BACK", "+Y", {196, 160, 118}, true},
    {0, 1, "LEFT", "-X", {170, 220, 170}, false},  {2, 1, "RIGHT", "+X", {232, 168, 168}, false},
};

Picture atlas()
{
    Picture picture(4 * kCell, 4 * kCell, 3);
    picture.fill(0, 0, 4 * kCell, 4 * kCell, {96, 96, 96});
    const Rgb border{70, 74, 80}, ink{36, 40, 46};
    for (const Face& face : kFaces) {
        const int x0 = face.column * kCell, y0 = face.rowFromTop * kCell;
        picture.fill(x0, y0, x0 + kCell, y0 + kCell, border);
        picture.fill(x0 + 4, y0 + 4, x0 + kCell - 4, y0 + kCell - 4, face.colour);
        // Labels well clear of the middle, where the face's plain colour
        // shows.
        picture.text(face.name, x0 + kCell / 2, y0 + 30, 3, ink);
        picture.text(face.axis, x0 + kCell / 2, y0 + kCell - 30, 4, ink);
        if (face.turned)
            picture.turnHalf(x0, y0, kCell);
    }
    return picture;
}

Picture icon(char letter)
{
    constexpr int side = 64;
    Picture picture(side, side, 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - side / 2.0f;
            const float dy = static_cast<float>(y) + 0.5f - side / 2.0f;
            const float r2 = dx * dx + dy * dy;
            if (r2 <= 30.0f * 30.0f && r2 >= 26.0f * 26.0f)
                picture.set(x, y, {255, 255, 255});
            else
                picture.set(x, y, {255, 255, 255}, 0);
        }
    }
    picture.text(std::string(1, letter), side / 2, side / 2, 5, {255, 255, 255});
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: view_aid_pictures <data folder>\n");
        return 2;
    }
    const std::string data = argv[1];
    const std::pair<std::string, Picture> outputs[] = {
        {data + "/predefines/texture.png", atlas()},
        {data + "/ui/icons/x.png", icon('X')},
        {data + "/ui/icons/y.png", icon('Y')},
        {data + "/ui/icons/z.png", icon('Z')},
    };
    for (const auto& [path, picture] : outputs) {
        if (!picture.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
