#include "machine/control/TravelPath.h"

#include "machine/control/MachineFrameTarget.h"

#include "cutsim/ProgramWords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A typed line is read as written or not at all: text outside words is
// refused rather than passed over, so "G0 X500 %" is no move to X500.
cutsim::WordRules lineRules(TravelPath::Reading reading)
{
    cutsim::WordRules rules = cutsim::programWordRules();
    if (reading == TravelPath::Reading::Exact)
        rules.strayText = cutsim::WordRules::Problem::Error;
    return rules;
}

// The column (from 1) of a "(" the line leaves open, or 0: the word
// reader takes the rest of such a line for a comment, where a machine may
// read it, or wait for the ")" in the next line.
std::size_t unclosedComment(std::string_view line)
{
    std::size_t open = 0;
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ';' && depth == 0)
            break;
        if (c == '(') {
            if (depth++ == 0)
                open = i + 1;
        } else if (c == ')' && depth > 0) {
            --depth;
        }
    }
    return depth > 0 ? open : 0;
}

bool hasCode(const std::vector<std::int32_t>& tenths, std::int32_t code)
{
    return std::find(tenths.begin(), tenths.end(), code) != tenths.end();
}

} // namespace

TravelBox::TravelBox()
{
    for (int i = 0; i < kAxes; ++i) {
        min[i] = std::numeric_limits<double>::infinity();
        max[i] = -std::numeric_limits<double>::infinity();
    }
}

void TravelBox::add(int axis, double value)
{
    min[axis] = std::min(min[axis], value);
    max[axis] = std::max(max[axis], value);
}

void TravelBox::add(const TravelBox& other)
{
    for (int i = 0; i < kAxes; ++i) {
        min[i] = std::min(min[i], other.min[i]);
        max[i] = std::max(max[i], other.max[i]);
    }
}

// The interpreter's pieces, taken as the points they reach in the
// program's frame.
struct TravelPath::Pieces
{
    TravelPath& path;

    void straight(bool, const glm::dvec3&, const glm::dvec3& to, const glm::dvec3&,
                  const glm::dvec3& toAngles)
    {
        for (int i = 0; i < 3; ++i)
            path.addWork(i, to[i]);
        path.addWork(3, toAngles.x);
    }

    void hole(bool, const glm::dvec3&, const glm::dvec3& to)
    {
        for (int i = 0; i < 3; ++i)
            path.addWork(i, to[i]);
        path.addWork(3, path.m_state.angles.x);
    }

    void arc(const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3& fromAngles,
             const glm::dvec3& toAngles, const cutsim::ArcCentre<double>& centre,
             const cutsim::ArcPlaneAxes& axes, bool clockwise, std::int64_t)
    {
        const ArcBox box = arcBoxXY(from[axes.u], from[axes.v], to[axes.u], to[axes.v], centre.u,
                                    centre.v, clockwise != axes.flipped);
        path.addWork(axes.u, box.minX);
        path.addWork(axes.u, box.maxX);
        path.addWork(axes.v, box.minY);
        path.addWork(axes.v, box.maxY);
        // The helix's own axis runs straight from one end to the other.
        const int along = 3 - axes.u - axes.v;
        path.addWork(along, from[along]);
        path.addWork(along, to[along]);
        path.addWork(3, fromAngles.x);
        path.addWork(3, toAngles.x);
    }
};

TravelPath::TravelPath(const double origin[4], const double standing[4], Reading reading)
    : m_reader(lineRules(reading))
{
    place(origin, standing);
}

void TravelPath::place(const double origin[4], const double standing[4])
{
    for (int i = 0; i < 4; ++i)
        m_origin[i] = origin[i];
    standAt(standing);
}

void TravelPath::standAt(const double standing[4])
{
    for (int i = 0; i < 3; ++i) {
        m_state.point[i] = standing[i] - m_origin[i];
        m_state.placement.machinePlaced[i] = false;
    }
    m_state.angles.x = standing[3] - m_origin[3];
}

bool TravelPath::lineMoves() const
{
    return m_line.moves(0) || m_line.moves(1) || m_line.moves(2) || m_line.moves(3);
}

void TravelPath::addMachine(int axis, double machine)
{
    m_line.add(axis, machine);
}

void TravelPath::addWork(int axis, double work)
{
    m_line.add(axis, work + m_origin[axis]);
}

bool TravelPath::read(std::string_view line)
{
    ++m_lineNumber;
    m_line = TravelBox();
    m_refusal.clear();
    m_setsOrigin = false;
    m_words.clear();
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] == '/')
        line.remove_prefix(first + 1);
    const cutsim::ProgramState<double> before = m_state;
    try {
        if (const std::size_t open = unclosedComment(line))
            throw cutsim::ProgramRefusal(m_lineNumber, "column " + std::to_string(open) +
                                                           ": the comment is not closed");
        if (!cutsim::readProgramLine(m_reader, line, m_lineNumber, m_words, [](char) {}))
            return true;
        for (const cutsim::Word& word : m_words) {
            if (!std::isfinite(word.value) || !word.inRange)
                throw cutsim::ProgramRefusal(m_lineNumber, std::string("the number after ") +
                                                               word.letter + " is not finite");
        }
        readWords(m_words, cutsim::gWordTenths(m_words));
    } catch (const cutsim::ProgramRefusal& refusal) {
        m_state = before;
        m_line = TravelBox();
        m_refusal = refusal.reason();
        return false;
    }
    m_box.add(m_line);
    return true;
}

void TravelPath::readWords(const std::vector<cutsim::Word>& words, std::vector<std::int32_t> tenths)
{
    // G10 sets an offset and G28.1 or G30.1 stores the position: the axis
    // words are no point to go to.
    if (hasCode(tenths, 100) || hasCode(tenths, 281) || hasCode(tenths, 301)) {
        m_setsOrigin = hasCode(tenths, 100);
        return;
    }
    // G30 goes home by a point as G28 does, to the position stored for it.
    std::replace(tenths.begin(), tenths.end(), 300, 280);
    const std::string refusal =
        cutsim::lineRefusal(words, tenths, cutsim::qIsPeck(m_state.motion.cycle, tenths));
    if (!refusal.empty())
        throw cutsim::ProgramRefusal(m_lineNumber, refusal);
    Pieces pieces{*this};
    const cutsim::LineOutcome out =
        cutsim::interpretLine(words, tenths, m_lineNumber, m_state, pieces);
    using Kind = cutsim::LineOutcome::Kind;
    if (out.kind == Kind::MachineMove) {
        for (int i = 0; i < 3; ++i) {
            const std::optional<double> value = cutsim::lineValue<double>(words, "XYZ"[i]);
            if (!value)
                continue;
            const double machine = *value * m_state.modes.unitScale;
            addMachine(i, machine);
            m_state.point[i] = machine - m_origin[i];
            m_state.placement.machinePlaced[i] = false;
        }
        return;
    }
    if (out.home) {
        // From the point passed, the named axes (all three when the line
        // names none) go to machine zero, where the machine homes.
        const bool any = out.named[0] || out.named[1] || out.named[2];
        for (int i = 0; i < 3; ++i) {
            if (any && !out.named[i])
                continue;
            addMachine(i, 0.0);
            m_state.point[i] = -m_origin[i];
            m_state.placement.machinePlaced[i] = false;
        }
    }
}
