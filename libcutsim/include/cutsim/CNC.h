#pragma once
// A G-code job read into simulated moves, its tools and two boxes, in the
// frame of the stock that a milling session carves.
//
// The reader takes the structured header lines the program's exporter
// writes (";@KSW|ORIGIN|", ";@KSW|STOCK|", ";@KSW|TOOL|",
// ";@KSW|TOOLPATH_START|"), tool-table comments, the motion subset of G-code
// (G0 to G3 with planes, distance modes, G20/G21 units, G92/G92.1 offsets,
// arcs by I J K or R, X Y Z A B C S words), in either letter case, and
// laser sections (M321 to M322), and stops at an embedded thumbnail block.
// M, T, F, N and P words and the modes that move nothing here (G4, G28,
// G40, G49, G53, G54, G61, G64, G80, G92.4, G94) are read without effect; any
// other letter or G code fails with std::invalid_argument naming its line
// (a cutsim::ProgramRefusal, cutsim/ProgramRefusal.h, with the line and the
// reason).
//
// Numbers are read in the C locale whatever the process's locale. A load
// either succeeds or leaves the object as it was: a number that does not
// convert fails with std::invalid_argument (std::out_of_range when it is too
// large) naming its line, a file that cannot be opened with
// std::runtime_error, and a program whose arcs or rotary moves would exceed
// the move limits with std::length_error.
#include "cutsim/CNCToolInfo.h"
#include "cutsim/Export.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace cutsim {

struct CNCMove
{
    // "G0", "G1", "G2" or "G3"; every command but "G0" cuts.
    std::string command;
    // End point in the stock frame: where the simulation sweeps the tool.
    glm::vec3 position{0.0f};
    // The same end point before it was placed on the stock.
    glm::vec3 programPosition{0.0f};
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // 0 before any T word; 321 inside a laser section.
    std::int32_t toolNumber = 0;
    // 1-based text line that produced the move (every line counts).
    std::uint64_t lineNumber = 0;
    std::int32_t toolpathNumber = 0;
    bool laserMode = false;
    bool laserOn = false;
    // First cutting move of a run of one tool.
    bool cutStart = false;
    bool rotaryToolpath = false;
    // The line carried G53; recorded only.
    bool machineCoordinates = false;
    // 0 for rapid moves; the S word clamped to [0, 1], or 1 without one.
    float power = 0.0f;
    // A feed of the laser's beam that burns where it goes, by the rule
    // every reader of the burns follows (cutsim/LaserSection.h: M3 or M4
    // on, the S in force above 0); the sweep burns only these.
    bool burns = false;
};

class CUTSIM_EXPORT CNC
{
public:
    // Largest number of pieces one line (an arc or a rotary move) becomes.
    static constexpr std::uint64_t kMaxPiecesPerLine = 65536;
    // Largest number of moves a program may hold.
    static constexpr std::uint64_t kMaxMoves = std::uint64_t{1} << 26;

    CNC();
    // Reads the file; fourAxis is cleared again by the read.
    CNC(const std::string& path, bool yUp, bool forceCylinderStock, bool fourAxis);
    // Reads the text; a preset fourAxis makes the program four-axis even
    // without A words.
    CNC(const std::string& content, const std::string& name, bool yUp, bool flipStock,
        bool fourAxis, bool forceCylinderStock);
    CNC(const CNC&) = default;
    CNC(CNC&&) noexcept = default;
    CNC& operator=(const CNC&) = default;
    CNC& operator=(CNC&&) noexcept = default;
    ~CNC();

    void LoadFile(const std::string& path);
    void LoadContent(const std::string& content, const std::string& name);
    // rotaryExpansion 0 expands four-axis moves into a new list; 1 leaves out
    // the pieces that repeat the previous end point.
    void ParseStream(std::istream& in, const std::string& name, std::int32_t rotaryExpansion);

    bool yUp = false;
    bool forceCylinderStock = false;
    bool hasRotaryWords = false;
    bool fourAxis = false;
    bool flipStock = false;
    std::string sourceName;
    std::vector<CNCToolInfo> tools;
    // Tool number to the index in `tools` of the record that counts.
    std::map<std::int32_t, std::uint32_t> toolIndex;
    std::vector<CNCMove> moves;
    glm::vec3 toolpathMin;
    glm::vec3 toolpathMax;
    bool hasToolpathBounds = false;
    glm::vec3 stockMin;
    glm::vec3 stockMax;
    bool hasStockBounds = false;
    glm::vec3 origin{0.0f};
    bool cylinderStock = false;
    bool hasOrigin = false;
};

} // namespace cutsim
