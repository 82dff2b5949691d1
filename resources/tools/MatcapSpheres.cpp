// Writes the matcap pictures of the 3D view: a lit sphere on a dark
// background, seen along the view axis, whose pixel at (u, v) is the colour
// of the sphere where its normal points to (2u - 1, 2v - 1). Usage:
//   matcap_spheres <folder>
// writes "<folder>/JG_Red.png" (a warm red sphere), "<folder>/JG_Green.png"
// (a green one: the height-field simulation's cut surfaces) and
// "<folder>/JG_cup (14).jfif" (a neutral grey sphere, JPEG content).
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 256;

struct Tint
{
    float r, g, b;
};

// One key light from the upper left, a soft fill and a highlight, so the
// grey the materials take from the picture runs from dark rims to a bright
// spot.
std::vector<unsigned char> sphere(const Tint& tint)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSide) * kSide * 3, 0);
    const float light[3] = {-0.45f, 0.55f, 0.70f};
    const float length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float nx = (x + 0.5f) / kSide * 2.0f - 1.0f;
            const float ny = 1.0f - (y + 0.5f) / kSide * 2.0f;
            const float rr = nx * nx + ny * ny;
            float shade = 0.08f;
            if (rr <= 1.0f) {
                const float nz = std::sqrt(1.0f - rr);
                const float diffuse =
                    std::max(0.0f, (nx * light[0] + ny * light[1] + nz * light[2]) / length);
                // Reflection of the view axis about the normal, against the light.
                const float rz = 2.0f * nz * nz - 1.0f;
                const float rx = 2.0f * nz * nx, ry = 2.0f * nz * ny;
                const float spec = std::pow(
                    std::max(0.0f, (rx * light[0] + ry * light[1] + rz * light[2]) / length),
                    24.0f);
                shade = 0.12f + 0.70f * diffuse + 0.35f * spec;
            }
            const float channel[3] = {tint.r, tint.g, tint.b};
            for (int c = 0; c < 3; ++c) {
                const float value = std::clamp(shade * channel[c], 0.0f, 1.0f);
                pixels[(static_cast<std::size_t>(y) * kSide + x) * 3 + c] =
                    static_cast<unsigned char>(std::lround(value * 255.0f));
            }
        }
    }
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: matcap_spheres <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<unsigned char> red = sphere({1.0f, 0.45f, 0.40f});
    const std::vector<unsigned char> green = sphere({0.40f, 0.90f, 0.45f});
    const std::vector<unsigned char> grey = sphere({0.95f, 0.95f, 0.95f});
    const std::string redPath = folder + "/JG_Red.png";
    const std::string greenPath = folder + "/JG_Green.png";
    const std::string cupPath = folder + "/JG_cup (14).jfif";
    for (const auto& [path, pixels] :
         {std::make_pair(redPath, &red), std::make_pair(greenPath, &green)})
        if (!stbi_write_png(path.c_str(), kSide, kSide, 3, pixels->data(), kSide * 3)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    if (!stbi_write_jpg(cupPath.c_str(), kSide, kSide, 3, grey.data(), 92)) {
        std::fprintf(stderr, "cannot write %s\n", cupPath.c_str());
        return 1;
    }
    return 0;
}
