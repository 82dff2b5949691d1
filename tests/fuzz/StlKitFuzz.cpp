// Any bytes as binary, ASCII and light STL. A parser either refuses the
// input and appends nothing, or appends at most as many facets as the
// input's size can hold; the binary form counts as binary only at its
// exact size.
#include "tests/fuzz/FuzzSupport.h"

#include "geometry/StlFiles.h"

#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<Triangle_T> facets;

    if (StlFiles::parseBinary(bytes, facets))
        fuzz::require(84 + 50 * facets.size() <= size, "more binary facets than the input holds");
    else
        fuzz::require(facets.empty(), "a refused binary input appended facets");
    if (StlFiles::looksBinary(bytes))
        fuzz::require(84 + 50 * facets.size() == size, "binary by size but not by its facets");

    facets.clear();
    if (StlFiles::parseAscii(bytes, facets))
        fuzz::require(!facets.empty(), "ASCII input accepted without a facet");
    else
        fuzz::require(facets.empty(), "a refused ASCII input appended facets");

    facets.clear();
    if (StlFiles::parseLight(bytes, facets))
        fuzz::require(8 + 12 * facets.size() <= size, "more light triangles than the input holds");
    else
        fuzz::require(facets.empty(), "a refused light input appended facets");
    return 0;
}
