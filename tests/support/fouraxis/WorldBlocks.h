#pragma once
// The motion lines of a four-axis program as world moves: modal X, Y, Z, A
// of every G0 and G1 line, turned back by A about the program's X axis and
// through the program's simulation transform into the model's frame.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace brenwick::test::fouraxis {

struct WorldBlock
{
    bool rapid = false;
    glm::dvec3 position{0.0};  // world tool point
    glm::dvec3 direction{0.0}; // world tool axis
    glm::dvec3 planning{0.0};  // (Y, Z, X) turned back by A: the planning point
};

// Modal X, Y, Z, A of every motion line, turned back by A and through m.
inline std::vector<WorldBlock> worldBlocks(const std::string& gcode, const glm::mat4& m)
{
    std::vector<WorldBlock> blocks;
    double axes[4] = {0, 0, 0, 0};
    std::istringstream in(gcode);
    for (std::string line; std::getline(in, line);) {
        const bool rapid = line.rfind("G0 ", 0) == 0;
        if (!rapid && line.rfind("G1 ", 0) != 0)
            continue;
        std::istringstream words(line.substr(3));
        for (std::string word; words >> word;) {
            const char* letters = "XYZA";
            const char* at = std::strchr(letters, word[0]);
            if (at == nullptr)
                continue;
            const auto parsed =
                std::from_chars(word.data() + 1, word.data() + word.size(), axes[at - letters]);
            EXPECT_EQ(parsed.ec, std::errc()) << line;
        }
        const double a = axes[3] * 3.14159265358979323846 / 180.0;
        const double y = std::cos(a) * axes[1] + std::sin(a) * axes[2];
        const double z = std::cos(a) * axes[2] - std::sin(a) * axes[1];
        WorldBlock b;
        b.rapid = rapid;
        b.position = glm::dvec3(m * glm::vec4(float(axes[0]), float(y), float(z), 1.0f));
        b.direction = glm::normalize(
            glm::dvec3(glm::mat3(m) * glm::vec3(0.0f, float(std::sin(a)), float(std::cos(a)))));
        b.planning = glm::dvec3(y, z, axes[0]);
        blocks.push_back(b);
    }
    return blocks;
}

} // namespace brenwick::test::fouraxis
