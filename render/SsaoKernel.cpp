#include "render/SsaoKernel.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <random>

std::vector<glm::vec3> makeSsaoKernel()
{
    // A generator of our own, not the process's rand(): nothing else shifts
    // its sequence, and the kernel is the same on every run and platform.
    std::mt19937 generator(0x5A0C0DEu);
    const auto unit = [&generator] {
        return static_cast<double>(generator() >> 8) / static_cast<double>(1u << 24);
    };
    std::vector<glm::vec3> kernel;
    kernel.reserve(16);
    for (int i = 0; i < 16; ++i) {
        const auto x = static_cast<float>(2.0 * unit() - 1.0);
        const auto y = static_cast<float>(2.0 * unit() - 1.0);
        const auto z = static_cast<float>(unit());
        const auto s = static_cast<float>(unit());
        const float t = static_cast<float>(i) / 16.0f;
        const auto scale = static_cast<float>(0.1 + 0.9 * static_cast<double>(t * t));
        glm::vec3 v(x, y, z);
        const float length = glm::length(v);
        // A draw at the origin has no direction; the shader would divide by
        // its length, so it takes the hemisphere's axis instead.
        v = length > 0.0f ? v / length : glm::vec3(0.0f, 0.0f, 1.0f);
        kernel.push_back(v * s * scale);
    }
    return kernel;
}

std::pair<int, int> ssaoHalfSize(int width, int height)
{
    const auto half = [](int side) {
        return std::max(static_cast<int>(static_cast<unsigned>(side) >> 1u), 1);
    };
    return {half(width), half(height)};
}
