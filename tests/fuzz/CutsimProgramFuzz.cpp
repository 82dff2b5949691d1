// Any text handed to libcutsim's G-code program reader. The first byte
// picks the options and the expansion variant; the rest is the program. A
// reading either ends with one of the reader's errors or gives a program
// whose records hold together: known commands, power in [0, 1], tool index
// entries that point into the tool list, profiles of matching lengths, and
// a toolpath box exactly when there are moves.
#include "tests/fuzz/FuzzSupport.h"

#include "cutsim/CNC.h"
#include "libcutsim/src/ProgramReader.h"

#include <exception>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::uint8_t bits = input.byte();
    cutsim::CNC program;
    program.yUp = (bits & 1) != 0;
    program.flipStock = (bits & 2) != 0;
    program.fourAxis = (bits & 4) != 0;
    program.forceCylinderStock = (bits & 8) != 0;
    program.cylinderStock = program.forceCylinderStock;
    const std::int32_t expansion = (bits & 16) != 0 ? 1 : 0;
    std::istringstream text(input.rest());

    // A smaller program cap than the reader's own keeps each run's memory
    // small; the cap itself is what is being exercised.
    cutsim::MoveLimits limits;
    limits.moves = std::uint64_t{1} << 18;
    try {
        cutsim::readProgram(text, program, expansion, limits);
    } catch (const std::exception& refusal) {
        fuzz::requireReason(refusal);
        return 0;
    }
    fuzz::require(program.moves.size() <= limits.moves, "more moves than the cap");
    fuzz::require(program.hasToolpathBounds == !program.moves.empty(),
                  "a toolpath box without moves, or moves without one");
    for (const cutsim::CNCMove& move : program.moves) {
        fuzz::require(move.command == "G0" || move.command == "G1" || move.command == "G2" ||
                          move.command == "G3",
                      "an unknown move command");
        fuzz::require(move.power >= 0.0f && move.power <= 1.0f, "power outside [0, 1]");
        fuzz::require(move.command != "G0" || move.power == 0.0f, "a rapid move with power");
    }
    // Rotary expansion never marks the first move; three-axis programs may.
    if (program.fourAxis && !program.moves.empty())
        fuzz::require(!program.moves.front().cutStart, "the first rotary move starts a cut");
    for (const auto& [number, index] : program.toolIndex) {
        fuzz::require(index < program.tools.size(), "a tool index past the tool list");
        fuzz::require(program.tools[index].number == number, "a tool index to another number");
    }
    for (const cutsim::CNCToolInfo& tool : program.tools)
        fuzz::require(tool.profileRadii.size() == tool.profileHeights.size() &&
                          tool.profileRadii.size() >= 2,
                      "a tool profile of mismatched or too few points");
    return 0;
}
