#include "tests/audit/DeepFamily.h"

#include "tests/support/MeshStyles.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace audit {

FamilyPart deepPart(std::uint32_t seed, const std::string& folder)
{
    // The candidates' heights, as far as this program has built them. A
    // road looks for a deep part with wide holes seed after seed, each
    // search walking the candidates from the first, and each candidate is
    // a solid built, meshed and written: one known is not built again
    // unless it is the part asked for.
    static std::map<std::uint32_t, double> heights;
    constexpr double kDeeper = kLongestShippedFlute + 1.0;
    std::uint32_t found = 0;
    for (std::uint32_t k = 0; k < 4000; ++k) {
        const auto known = heights.find(k);
        if (known != heights.end() && (known->second <= kDeeper || found++ < seed))
            continue;
        const Family from = k % 2 == 0 ? Family::Plate : Family::Stepped;
        FamilyPart part = makeFamilyPart(from, k / 2, folder);
        heights[k] = part.height;
        if (known == heights.end() && (part.height <= kDeeper || found++ < seed)) {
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
