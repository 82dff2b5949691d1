#pragma once
// Decoding of image files for textures, shared by the texture cache and the
// static upload functions. Rows come first-row-at-the-bottom, as OpenGL wants
// them; the decoder's process-wide vertical flip is set for the one call and
// put back, so other users of the decoder see it as they left it.

#include <string>
#include <vector>

namespace ImageFileDecode {

struct Decoded
{
    int width = 0;
    int height = 0;
    // 3 or 4: grey pictures come as RGB, grey with alpha as RGBA.
    int channels = 0;
    std::vector<unsigned char> pixels;
};

enum class Outcome {
    Decoded,
    Missing,
    Undecodable,
    // The header declares a picture past ImageBounds; `reason` says why.
    Refused
};

// Decodes the file at `path` into `out`. Anything but Decoded leaves `out`
// empty.
Outcome decode(const std::string& path, Decoded& out, std::string* reason = nullptr);

// The size the file's header declares, without decoding a pixel: Decoded
// with `width` and `height` set when it is within ImageBounds, Refused (with
// the size set and `reason`) past them, Missing or Undecodable otherwise.
Outcome probe(const std::string& path, int& width, int& height, std::string* reason = nullptr);

// Whether a 4-channel pixel block has an alpha byte below 255.
bool anyTransparent(const unsigned char* rgba, std::size_t pixelCount);

} // namespace ImageFileDecode
