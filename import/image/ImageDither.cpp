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
    tagNODE* tree = octree_create(palette, 2);
    const std::size_t total =
        height > 0 && bytesPerRow > 0 ? static_cast<std::size_t>(height) * bytesPerRow : 0;
    std::vector<unsigned char> work(pixels, pixels + total);
    std::fputs("second\n", stderr);
    auto at = [&](int x, int y) {
        return work.data() + static_cast<std::size_t>(y) * bytesPerRow + 3 * x;
    };
    // Adds error * weight / total (rounded toward zero) to each channel.
    auto spread = [&](int x, int y, const int error[3], int weight, int total) {
        unsigned char* pixel = at(x, y);
        for (int c = 0; c < 3; ++c)
            pixel[c] = clampByte(pixel[c] + error[c] * weight / total);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = at(x, y);
            const int index = octree_find_color(tree, pixel[0], pixel[1], pixel[2]);
            const unsigned char* chosen = palette + 3 * std::max(index, 0);
            int error[3];
            for (int c = 0; c < 3; ++c) {
                error[c] = pixel[c] - chosen[c];
                pixel[c] = chosen[c];
            }
            // The error goes whole to the neighbours the picture has: at
            // the last row or column a share lost past the edge would leave
            // that row or column thresholded rather than shaded.
            const bool right = x + 1 < width;
            const bool below = y + 1 < height;
            const int total = (right ? 7 : 0) + (below ? (x > 0 ? 3 : 0) + 5 + (right ? 1 : 0) : 0);
            if (right)
                spread(x + 1, y, error, 7, total);
            if (below) {
                if (x > 0)
                    spread(x - 1, y + 1, error, 3, total);
                spread(x, y + 1, error, 5, total);
                if (right)
                    spread(x + 1, y + 1, error, 1, total);
            }
        }
    octree_destroy(tree);
    std::copy(work.begin(), work.end(), pixels);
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
