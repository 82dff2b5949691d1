#pragma once
// The stock of the height-field simulation: one float height per cell,
// 0 at the top face down to -depth, row-major (cell (x, y) at x + y * width).
// The heights live on the CPU; the textures the terrain shaders read are
// made by the GL functions below in the drawing context and given back
// through releaseGL() or, without a context, the deferred release list.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

class QOpenGLContext;

class HeightMap
{
public:
    // Throws std::invalid_argument when width or height is below 1. The
    // border cells are -depth, all others 0.
    HeightMap(int width, int height, int depth, bool is4Axis);
    // Heights from the first channel of each pixel of an image (0 ... 255),
    // depth 255. Throws std::runtime_error when the image cannot be read.
    explicit HeightMap(std::string path);
    virtual ~HeightMap();
    HeightMap(const HeightMap&) = delete;
    HeightMap& operator=(const HeightMap&) = delete;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getDepth() const { return depth; }
    uint32_t getTexture() const { return heightTexture; }

    // The cell at the truncated coordinates, wrapped into the grid.
    float getVal(float x, float y) const;
    // Ignored outside the grid.
    void setVal(int x, int y, float value);

    // Area queries in world units at 5.12 cells per unit, cells wrapped.
    float maxValArea(float x, float y, float w, float h) const;
    float minValArea(float x, float y, float w, float h) const;
    // (min, max) over the inclusive cell range; (999999, -999999) when
    // empty. Large areas are scanned in parallel with the same result.
    glm::vec2 getMinMaxArea(float x, float y, float w, float h) const;

    // Raw dump: width x height native floats. False, with the reason in
    // `error`, when the file cannot be written (the old file stays).
    bool saveTo(const std::string& path, std::string* error = nullptr) const;

    // Nearest-neighbour resize into a new array the caller deletes; null
    // for null pixels.
    static unsigned char* resampleNearest(const unsigned char* src, int srcWidth, int srcHeight,
                                          int channels, int dstWidth, int dstHeight);
    // RGB float texels of the map's size from 8-bit pixels of `channels`
    // channels (1: grey, 2: (c0, c1, c0), 3 or more: the first three).
    std::vector<float> packColorTexels(const unsigned char* pixels, int sourceWidth,
                                       int channels) const;

    // --- GL, in the drawing context ---
    void generateTexture();
    void loadDiffuse(std::string path);
    unsigned loadTexture(const std::string& path);
    void generatePackedRGBA32F(const unsigned char* pixels, int sourceWidth, int, int channels);
    void releaseGL();

    float* data = nullptr;
    int width = 0;
    int height = 0;
    int depth = 0;
    uint32_t heightTexture = 0;
    uint32_t colorTexture = 0;
    uint32_t baselineTexture = 0;
    uint32_t diffuseTexture = 0;
    bool is4Axis = false;

private:
    QOpenGLContext* madeIn = nullptr;
    void noteContext();
    // Lists the texture names for deferred deletion; no GL call.
    void listNamesForRelease();
};
