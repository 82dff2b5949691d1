#pragma once
// Black-and-white dots for laser engraving: Floyd-Steinberg error diffusion
// over a two-colour palette, the nearest colour found through a small colour
// octree that serves any palette of up to 256 colours. Also a plain 24-bit
// bitmap record with pixel access.

#include <QImage>

// One node of the colour octree: eight levels below the root, leaves on
// the eighth. Nodes are zeroed heap blocks (calloc / free).
struct tagNODE
{
    int red;
    int green;
    int blue;
    // The palette index of a leaf; -1 for a branch.
    int paletteIndex;
    tagNODE* children[8];
};

// A palette is three bytes a colour, in the byte order of the pixels it is
// matched against. The caller owns the tree (octree_destroy).
tagNODE* octree_create(const unsigned char* palette, int colourCount);
// The index of the nearest palette colour within the colour's deepest
// existing octant (at most five levels down); -1 for a tree without leaves.
int octree_find_color(tagNODE* root, int c0, int c1, int c2);
// state: the three channel values, the best squared distance so far and
// the best index so far; updated with every leaf below `node`.
void octree_traverse(tagNODE* node, int state[5]);
void octree_destroy(tagNODE* node);

// Dithers 24-bit pixels in place to black and white; rows of
// `bytesPerRow` bytes, the bytes past each row's pixels kept.
void dotDither(unsigned char* pixels, int width, int height, int bytesPerRow);

// Dithers a picture to black and white, keeping each pixel's alpha; the
// result is RGBA8888. A null image is left alone.
void ditherImage(QImage& image);

// A plain 24-bit bitmap: rows of `stride` bytes, three a pixel; `data` is a
// malloc block owned by the record.
struct BMP
{
    int width;
    int height;
    int stride;
    unsigned char* data;
};

void bmp_free(BMP* bitmap);
// Out-of-range positions are ignored; values are clamped to 0..255.
void bmp_setpixel(BMP* bitmap, int x, int y, int r, int g, int b);
// Out-of-range positions read black.
void bmp_getpixel(BMP* bitmap, int x, int y, int* r, int* g, int* b);
