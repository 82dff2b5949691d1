#pragma once
// The path a G-code line or program takes, in the machine's own frame,
// read through the interpreter the simulation reads by
// (cutsim::interpretLine): units, distance modes, planes and G92 as it
// follows them, blanks inside numbers joined, arcs by the box they sweep,
// drilling cycles by their plunges, a G38 probe by the target it heads
// for. What the interpreter does not follow but a machine does is read
// here: G28 and G30 by both legs (the point they pass, then home, machine
// zero on the axes they name), G53 by its machine point; G10 and the
// stored positions (G28.1, G30.1) move nothing. A leading "/" (block
// delete) is read as the line the machine runs with the switch off.
// What cannot be read exactly as written (a stray character such as "%",
// an unclosed comment, a word given twice) is refused with its reason:
// a line read in part would be checked at another point than the one
// the machine goes to.

#include "cutsim/LineInterpreter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The box of the points a path reaches, per axis X, Y, Z (mm) and A
// (degrees); an axis the path never moves is empty (min above max).
struct TravelBox
{
    static constexpr int kAxes = 4;
    double min[kAxes];
    double max[kAxes];

    TravelBox();
    bool moves(int axis) const { return min[axis] <= max[axis]; }
    void add(int axis, double value);
    void add(const TravelBox& other);
};

class TravelPath
{
public:
    // How the line's words are read: exactly as written (a typed line), or
    // as the simulation reads a program, which passes over text outside
    // its words.
    enum class Reading { Exact, Program };
    // `origin`: the machine position of the work zero (the active work
    // offset), X, Y, Z and A; `standing`: where the machine stands, in its
    // frame.
    TravelPath(const double origin[4], const double standing[4], Reading reading = Reading::Exact);

    // Reads one line and adds the points it reaches to box(); false when
    // it cannot be read (refusal() says why, box() is left as it was).
    // Each line starts where the one before it ended.
    bool read(std::string_view line);
    // Puts the machine at `standing` (machine frame) before the next line,
    // the modes kept: a console's lines go from wherever the machine
    // moved since.
    void standAt(const double standing[4]);
    // The same under another work origin (G10, G92 or a probe moved it).
    void place(const double origin[4], const double standing[4]);

    const TravelBox& box() const { return m_box; }
    // The box of the last line read alone.
    const TravelBox& lineBox() const { return m_line; }
    const std::string& refusal() const { return m_refusal; }
    // The words of the last line read (none for a line without code).
    const std::vector<cutsim::Word>& lineWords() const { return m_words; }
    // The line moves nothing (a mode, an offset, a dwell, a comment).
    bool lineMoves() const;
    // Since the last read: a G10 line, which sets an origin.
    bool lineSetsOrigin() const { return m_setsOrigin; }
    bool relative() const { return !m_state.modes.absolute; }
    bool inches() const { return m_state.modes.unitScale != 1.0; }

private:
    struct Pieces;
    void readWords(const std::vector<cutsim::Word>& words, std::vector<std::int32_t> tenths);
    void addMachine(int axis, double machine);
    void addWork(int axis, double work);

    double m_origin[4];
    cutsim::ProgramState<double> m_state;
    cutsim::WordReader m_reader;
    std::vector<cutsim::Word> m_words;
    TravelBox m_box;
    TravelBox m_line;
    std::string m_refusal;
    bool m_setsOrigin = false;
    std::uint64_t m_lineNumber = 0;
};
