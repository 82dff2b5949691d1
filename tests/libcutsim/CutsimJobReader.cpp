// A program that uses libcutsim as the desktop program does: linked against
// the shared library, including only its public headers. It reads one
// G-code job and prints what the reader made of it, one fact a line, for
// the end-to-end test to compare with the file:
//
//   stock <has> <min x y z> <max x y z>
//   origin <has> <x y z>
//   tool|<number>|<type>|<diameter>|<r:h r:h ...>
//   toolpaths <number of each run of moves, in order>
//   moves <count>
//   lastline <largest line number of a move>
#include <cutsim/CNC.h>

#include <charconv>
#include <exception>
#include <iostream>
#include <string>

namespace {

std::string number(float value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string triple(const glm::vec3& v)
{
    return number(v.x) + " " + number(v.y) + " " + number(v.z);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: cutsim_job_reader FILE\n";
        return 2;
    }
    try {
        const cutsim::CNC program(argv[1], false, false, false);
        std::cout << "stock " << program.hasStockBounds << " " << triple(program.stockMin) << " "
                  << triple(program.stockMax) << "\n";
        std::cout << "origin " << program.hasOrigin << " " << triple(program.origin) << "\n";
        for (const cutsim::CNCToolInfo& tool : program.tools) {
            std::cout << "tool|" << tool.number << "|" << tool.type << "|" << number(tool.diameter)
                      << "|";
            for (std::size_t i = 0; i < tool.profileRadii.size(); ++i)
                std::cout << (i ? " " : "") << number(tool.profileRadii[i]) << ":"
                          << number(tool.profileHeights[i]);
            std::cout << "\n";
        }
        std::cout << "toolpaths";
        std::uint64_t lastLine = 0;
        for (std::size_t i = 0; i < program.moves.size(); ++i) {
            const cutsim::CNCMove& move = program.moves[i];
            if (i == 0 || move.toolpathNumber != program.moves[i - 1].toolpathNumber)
                std::cout << " " << move.toolpathNumber;
            lastLine = std::max(lastLine, move.lineNumber);
        }
        std::cout << "\nmoves " << program.moves.size() << "\nlastline " << lastLine << "\n";
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
