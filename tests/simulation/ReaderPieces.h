#pragma once
// Both G-code readers, the cut simulation's and libcutsim's, seen alike: the
// straight pieces each makes of a program and the line each comes from.
#include "cutsim/CNC.h"
#include "cutsim/HeaderFields.h"
#include "simulation/ProgramParser.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace brenwick::test {

// One straight piece a reader made, and the program line it came from.
struct Piece
{
    std::uint64_t line;
    glm::dvec3 start, end;
    bool rapid = false;
    std::int32_t tool = 0;
};

struct Reader
{
    const char* name;
    std::vector<Piece> (*read)(const std::string& text);
    // The largest gap between a chord and its arc the reader may leave:
    // the simulation's pieces are 0.2 mm of arc, the preview's one per 5
    // degrees and per millimetre.
    double chordError;
};

inline std::vector<Piece> triDexelPieces(const std::string& text)
{
    std::vector<Piece> pieces;
    // A stock of its own where the text names none; a job has one stock.
    const bool stocked = cutsim::markerAt(text, "STOCK") != std::string::npos;
    const tridexel::ParsedProgram program = tridexel::parseProgram(
        stocked ? text : text + ";@KSW|STOCK|id=cylinder|length=10|diameter=4\n",
        tridexel::LoadOptions{});
    for (const tridexel::ProgramMove& move : program.moves)
        pieces.push_back({move.sourceLine, move.startPosition, move.endPosition, move.rapid != 0,
                          move.toolNumber});
    return pieces;
}

inline std::vector<Piece> cutsimPieces(const std::string& text)
{
    std::vector<Piece> pieces;
    const cutsim::CNC program(text, "other.nc", false, false, false, false);
    glm::dvec3 at(0.0);
    for (const cutsim::CNCMove& move : program.moves) {
        const glm::dvec3 to(move.programPosition);
        pieces.push_back({move.lineNumber, at, to, move.command == "G0", move.toolNumber});
        at = to;
    }
    return pieces;
}

inline const Reader kReaders[] = {{"cut simulation", triDexelPieces, 0.01},
                                  {"libcutsim", cutsimPieces, 0.07}};

// The reader's error for the text, or "" when it reads it.
inline std::string errorOf(const Reader& reader, const std::string& text)
{
    try {
        reader.read(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

inline std::vector<Piece> piecesOfLine(const std::vector<Piece>& pieces, std::uint64_t line)
{
    std::vector<Piece> own;
    for (const Piece& piece : pieces) {
        if (piece.line == line)
            own.push_back(piece);
    }
    return own;
}

} // namespace brenwick::test
