// Any text handed to the tri-dexel simulation's program reader. The first
// byte picks the load options; the rest is the program. A reading either
// ends with one of the reader's errors or gives finite, ordered stock bounds
// (a path far from the origin may leave a side without width; the stock
// refuses that itself) and finite move pieces whose source fractions lie in
// [0, 1].
#include "tests/fuzz/FuzzSupport.h"

#include "simulation/ProgramParser.h"

#include <cmath>
#include <exception>
#include <string>

namespace {

bool finite(const glm::dvec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::uint8_t bits = input.byte();
    tridexel::LoadOptions options;
    options.centreForDisplay = (bits & 1) != 0;
    options.flipAboutY = (bits & 2) != 0;
    options.fourAxis = (bits & 4) != 0;
    options.cylinderStock = (bits & 8) != 0;
    const std::string text = input.bytes(input.remaining());

    tridexel::ParsedProgram program;
    try {
        // A smaller cap than the simulation's keeps each run's memory small;
        // the cap itself is what is being exercised.
        program = tridexel::parseProgram(text, options, std::size_t{1} << 18);
    } catch (const std::exception& refusal) {
        fuzz::requireReason(refusal);
        return 0;
    }
    fuzz::require(finite(program.stockMin) && finite(program.stockMax), "a stock bound not finite");
    fuzz::require(program.stockMin.x <= program.stockMax.x &&
                      program.stockMin.y <= program.stockMax.y &&
                      program.stockMin.z <= program.stockMax.z,
                  "stock bounds out of order");
    for (const tridexel::ProgramMove& move : program.moves) {
        fuzz::require(finite(move.startPosition) && finite(move.endPosition),
                      "a move piece not finite");
        fuzz::require(move.sourceFraction >= 0.0 && move.sourceFraction <= 1.0,
                      "a source fraction outside [0, 1]");
        fuzz::require(move.pace > 0.0, "a move piece without pace");
    }
    return 0;
}
