#pragma once
// Static texture functions for callers that draw now (the view cube, the
// height-field prototypes): decode an image file and upload it at once, with
// a cache of texture names keyed by the path as given; upload a pixel
// buffer; decode a file without uploading; write pixels as a PNG file.
// The upload functions need the drawing context current. Pixel buffers are
// tightly packed 8-bit rows, first row at the bottom of the picture.
//
// This cache is separate from TextureManager's: neither fills the other.
// Its textures live for the rest of the run.

#include <cstdint>
#include <map>
#include <string>

class Texture
{
public:
    Texture() = delete;

    // The GL texture of an image file (repeat wrap, linear filters, mipmaps).
    // With `cache`, a path loaded before gives the same name again and the
    // out-parameters are left as they were. 0, with nothing cached, when the
    // file is missing ("%s does not exist!") or cannot be decoded ("failed
    // to load texture:[%s]\n"), or without a context. Grey pictures are
    // uploaded as RGB, grey with alpha as RGBA; `channels` tells which.
    static uint32_t loadTexture(const std::string& path, int& width, int& height, int& channels,
                                bool cache, bool* hasAlpha = nullptr);
    // Not available: throws std::logic_error "not implement!".
    [[noreturn]] static void loadTexture3D(const std::string& path);
    // The decoded pixels (3 or 4 channels, caller frees with std::free), or
    // null when the file is missing or cannot be decoded.
    static unsigned char* loadImage(const std::string& path, int& width, int& height,
                                    int& channels);
    // A texture of the pixels (clamp-to-edge wrap, linear filters, mipmaps),
    // read with an unpack alignment of 1 whatever the row length, the
    // caller's alignment restored. Throws std::invalid_argument "not
    // supported image type" for a channel count other than 3 or 4, before
    // any GL call; 0 without a context or pixels.
    static uint32_t createTexFromPixels(const unsigned char* pixels, int width, int height,
                                        int channels);
    // Writes the pixels as a PNG file through a temporary file renamed into
    // place, so a failed save leaves an existing file as it was. False when
    // the pixels cannot be encoded or the file cannot be written.
    static bool saveToFile(std::string path, const unsigned char* pixels, int width, int height,
                           int channels);

    // Path as given -> texture name.
    static std::map<std::string, uint32_t> loaded_textures;
};
