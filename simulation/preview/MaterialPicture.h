#pragma once
// The stock material's picture from a project file, made into the preview's
// RGBA texture. The bytes come from outside: the size is read from the
// header first, and a picture past the bounds is never decoded.

#include <cstdint>
#include <string>
#include <vector>

namespace cutsim {

constexpr int kMaxMaterialPictureSide = 4096;
constexpr std::size_t kMaxMaterialPictureBytes = std::size_t{64} << 20;

struct RgbaPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows top to bottom, packed
};

// False (and `out` untouched) for no picture, undecodable data, a side
// above 4096 pixels or more than 64 MiB of encoded bytes.
bool decodeMaterialPicture(const std::string& bytes, RgbaPicture& out);

// The 2 x 2 white and grey checker shown without a usable picture.
RgbaPicture checkerPicture();

} // namespace cutsim
