#include "import/image/ImageDither.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

tagNODE* newOctreeNode()
{
    auto* node = static_cast<tagNODE*>(std::calloc(1, sizeof(tagNODE)));
    if (!node)
        throw std::bad_alloc();
    node->paletteIndex = -1;
    return node;
}

// The child of a node at `depth` (1 for the root's children): bit 8 - depth
// of the three channels.
int octant(int c0, int c1, int c2, int depth)
{
    const int bit = 8 - depth;
    return 4 * ((c0 >> bit) & 1) + 2 * ((c1 >> bit) & 1) + ((c2 >> bit) & 1);
}

unsigned char clampByte(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

} // namespace

tagNODE* octree_create(const unsigned char* palette, int colourCount)
{
    tagNODE* root = newOctreeNode();
    for (int i = 0; i < colourCount; ++i) {
        const int c0 = palette[3 * i], c1 = palette[3 * i + 1], c2 = palette[3 * i + 2];
        tagNODE* node = root;
        for (int depth = 1; depth <= 8; ++depth) {
            tagNODE*& child = node->children[octant(c0, c1, c2, depth)];
            if (!child)
                child = newOctreeNode();
            node = child;
        }
        node->red = c0;
        node->green = c1;
        node->blue = c2;
        node->paletteIndex = i;
    }
    return root;
}

void octree_traverse(tagNODE* node, int state[5])
{
    if (!node)
        return;
    if (node->paletteIndex == -1) {
        for (tagNODE* child : node->children)
            octree_traverse(child, state);
        return;
    }
    const int d0 = state[0] - node->red, d1 = state[1] - node->green, d2 = state[2] - node->blue;
    const int distance = d0 * d0 + d1 * d1 + d2 * d2;
    if (distance < state[3]) {
        state[3] = distance;
        state[4] = node->paletteIndex;
    }
}

int octree_find_color(tagNODE* root, int c0, int c1, int c2)
{
    tagNODE* node = root;
    for (int depth = 1; depth <= 5 && node; ++depth) {
        tagNODE* child = node->children[octant(c0, c1, c2, depth)];
        if (!child)
            break;
        node = child;
    }
    int state[5] = {c0, c1, c2, 2147483647, -1};
    octree_traverse(node, state);
    return state[4];
}

void octree_destroy(tagNODE* node)
{
    if (!node)
        return;
    for (tagNODE* child : node->children)
        octree_destroy(child);
    std::free(node);
}

void dotDither(unsigned char* pixels, int width, int height, int bytesPerRow)
{
    static const unsigned char palette[6] = {0, 0, 0, 255, 255, 255};
    if (width <= 0 || height <= 0 || bytesPerRow < 3 * width)
        return;
    tagNODE* tree = octree_create(palette, 2);
    std::fputs("second\n", stderr);
    // The error diffusion runs over the picture grown by a margin of copies
    // of its edge pixels, so the first and last rows and columns take and
    // pass on error as the inside does. Without it the first row starts
    // with no error carried from above and the last row (and column) takes
    // all that is carried into it: a near-white grey came out lighter at
    // the top and darker at the bottom than the picture is.
    constexpr int kMargin = 4;
    const int grown = width + 2 * kMargin;
    // The last row as it was: the margin below copies it after it is
    // written.
    const std::vector<unsigned char> lastRow(
        pixels + static_cast<std::size_t>(height - 1) * bytesPerRow,
        pixels + static_cast<std::size_t>(height - 1) * bytesPerRow + 3 * width);
    const auto source = [&](int x, int y) -> const unsigned char* {
        x = std::clamp(x, 0, width - 1);
        return y >= height - 1
                   ? lastRow.data() + 3 * x
                   : pixels + static_cast<std::size_t>(std::max(y, 0)) * bytesPerRow + 3 * x;
    };
    // One grown row of values with the error they took, unclamped.
    std::vector<int> current(3 * static_cast<std::size_t>(grown));
    std::vector<int> next(current.size());
    const auto load = [&](std::vector<int>& row, int y) {
        for (int x = 0; x < grown; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = source(x - kMargin, y)[c];
    };
    // Adds error * weight / total (rounded toward zero) to each channel.
    const auto spread = [](int* pixel, const int error[3], int weight, int total) {
        for (int c = 0; c < 3; ++c)
            pixel[c] += error[c] * weight / total;
    };
    load(current, -kMargin);
    for (int y = -kMargin; y < height + kMargin; ++y) {
        const bool below = y + 1 < height + kMargin;
        if (below)
            load(next, y + 1);
        for (int x = 0; x < grown; ++x) {
            int* pixel = current.data() + 3 * x;
            const int index = octree_find_color(tree, clampByte(pixel[0]), clampByte(pixel[1]),
                                                clampByte(pixel[2]));
            const unsigned char* chosen = palette + 3 * std::max(index, 0);
            int error[3];
            for (int c = 0; c < 3; ++c)
                error[c] = pixel[c] - chosen[c];
            const int column = x - kMargin;
            if (y >= 0 && y < height && column >= 0 && column < width)
                std::copy(chosen, chosen + 3,
                          pixels + static_cast<std::size_t>(y) * bytesPerRow + 3 * column);
            // At the grown picture's border the error goes whole to the
            // neighbours it has.
            const bool right = x + 1 < grown;
            const int total = (right ? 7 : 0) + (below ? (x > 0 ? 3 : 0) + 5 + (right ? 1 : 0) : 0);
            if (total == 0)
                continue;
            if (right)
                spread(pixel + 3, error, 7, total);
            if (below) {
                if (x > 0)
                    spread(next.data() + 3 * (x - 1), error, 3, total);
                spread(next.data() + 3 * x, error, 5, total);
                if (right)
                    spread(next.data() + 3 * (x + 1), error, 1, total);
            }
        }
        std::swap(current, next);
    }
    octree_destroy(tree);
}

void ditherImage(QImage& image)
{
    if (image.isNull())
        return;
    const QImage alpha = image.convertToFormat(QImage::Format_RGBA8888);
    QImage rgb = alpha.convertToFormat(QImage::Format_RGB888);
    dotDither(rgb.bits(), rgb.width(), rgb.height(), static_cast<int>(rgb.bytesPerLine()));
    QImage out = rgb.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        const uchar* source = alpha.constScanLine(y);
        for (int x = 0; x < out.width(); ++x)
            row[4 * x + 3] = source[4 * x + 3];
    }
    image = out;
}

void bmp_free(BMP* bitmap)
{
    if (!bitmap)
        return;
    std::free(bitmap->data);
    bitmap->data = nullptr;
    bitmap->width = bitmap->height = bitmap->stride = 0;
}

void bmp_setpixel(BMP* bitmap, int x, int y, int r, int g, int b)
{
    if (!bitmap || !bitmap->data || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return;
    unsigned char* pixel = bitmap->data + static_cast<std::size_t>(y) * bitmap->stride + 3 * x;
    pixel[0] = clampByte(r);
    pixel[1] = clampByte(g);
    pixel[2] = clampByte(b);
}

void bmp_getpixel(BMP* bitmap, int x, int y, int* r, int* g, int* b)
{
    if (!bitmap || !bitmap->data || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) {
        *r = *g = *b = 0;
        return;
    }
    const unsigned char* pixel =
        bitmap->data + static_cast<std::size_t>(y) * bitmap->stride + 3 * x;
    *r = pixel[0];
    *g = pixel[1];
    *b = pixel[2];
}
