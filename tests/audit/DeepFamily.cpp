#include "tests/audit/DeepFamily.h"

#include "tests/support/MeshStyles.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace audit {

FamilyPart deepPart(std::uint32_t seed, const std::string& folder)
{
    std::uint32_t found = 0;
    for (std::uint32_t k = 0; k < 4000; ++k) {
        const Family from = k % 2 == 0 ? Family::Plate : Family::Stepped;
        FamilyPart part = makeFamilyPart(from, k / 2, folder);
        if (part.height <= kLongestShippedFlute + 1.0 || found++ < seed) {
            std::remove(part.file.c_str());
            continue;
        }
        // The stop for a part past the shipped flutes is not one of
        // these: the user's copy reaches.
        std::vector<ExpectedStop> kept;
        for (const ExpectedStop& stop : part.expectedStops)
            if (stop.said.find("Add a cutter that reaches the depth") == std::string::npos)
                kept.push_back(stop);
        part.expectedStops = kept;
        part.description = std::string("deep ") + familyName(from) + " " + std::to_string(k / 2) +
                           ": " + part.description;
        part.meshFile = folder + "/deep-" + std::to_string(seed) + ".stl";
        std::ofstream mesh(part.meshFile, std::ios::binary);
        mesh << meshstyles::written(part.triangles, meshstyles::Style::BinaryPlain, seed);
        if (!mesh)
            throw std::runtime_error("cannot write " + part.meshFile);
        return part;
    }
    throw std::runtime_error("the families hold no part that deep");
}

} // namespace audit
