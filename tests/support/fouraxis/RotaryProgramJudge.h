#pragma once
// A rotary program judged against the exact part of revolution it was made
// for (TurnedPart.h), independent of the generator: the program's words are
// read as the machine runs them (X along the axis, Z the tip's signed
// distance from it, A the turn in degrees, every word modal, X, Z and A
// linear between blocks), and along every move the cutter's bottom and
// flanks are set against the surface at their own station and angle. It
// gives the deepest cut against the axis, the deepest point of the cutter
// inside the part, and the lowest lateral or rotary rapid, each with the
// first line that reaches it.

#include "tests/support/fouraxis/TurnedPart.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace brenwick::test::turned {

struct Cutter
{
    double diameter = 6.0;
    bool ball = false;
};

// Where the part's own frame (axis y = z = 0, x from 0) lies in the
// program's: its x = 0 at program X `x0`, its axis at (y0, z0) about the
// rotary axis at A 0.
struct Placement
{
    double x0 = 0.0;
    double y0 = 0.0;
    double z0 = 0.0;
};

struct Extreme
{
    double value = std::numeric_limits<double>::infinity();
    std::size_t line = 0;
    std::string text;
    void take(double v, std::size_t at, const std::string& t)
    {
        if (v < value) {
            value = v;
            line = at;
            text = t;
        }
    }
    std::string say() const
    {
        std::ostringstream s;
        s << value << " at line " << line << " \"" << text << "\"";
        return s.str();
    }
};

struct Verdict
{
    Extreme lowestCut;            // Z of feed moves (below 0: past the axis)
    Extreme lowestSideRapid;      // Z of G0 moves that change X or A
    Extreme clearance;            // -(deepest point of any cutter inside the part)
    Extreme tipClearance;         // the tip's height over the surface at its own angle
    std::size_t cutsPastAxis = 0; // feed moves ending below Z 0
    std::size_t moves = 0;
    double gouge() const { return -clearance.value; }
    double tipGouge() const { return -tipClearance.value; }
};

namespace detail {

constexpr double kFaceTouch = 0.02;

struct CutterPoint
{
    double u, v, h; // along the axis, across it, up the cutter's axis from the tip
};

inline std::vector<CutterPoint> cutterPoints(const Cutter& c)
{
    std::vector<CutterPoint> out{{0, 0, 0}};
    const double r = c.diameter / 2.0;
    for (const double f : {0.35, 0.7, 1.0})
        for (int k = 0; k < 16; ++k) {
            const double a = 2.0 * M_PI * k / 16.0;
            const double rho = f * r;
            const double h = c.ball ? r - std::sqrt(std::max(0.0, r * r - rho * rho)) : 0.0;
            out.push_back({rho * std::cos(a), rho * std::sin(a), h});
        }
    // The flanks up to the length a rotary cut buries them.
    for (const double h : {0.5, 1.5, 3.0, 6.0, 10.0})
        for (int k = 0; k < 16; ++k) {
            const double a = 2.0 * M_PI * k / 16.0;
            out.push_back({r * std::cos(a), r * std::sin(a), (c.ball ? r : 0.0) + h});
        }
    return out;
}

// How deep a point lies inside the part (negative outside): its depth
// below the surface along its ray, or its distance to the surface beside
// it where that is nearer (a cutter's edge 0.02 past a groove's wall is
// 0.02 in, not the wall's height).
inline double inside(const TurnedPart& part, double x, double rho, double angle)
{
    double best = part.radius(x, angle) - rho;
    if (best <= 0.0)
        return best;
    constexpr double kStep = 0.005;
    for (double k = kStep; k < best; k += kStep)
        for (const double at : {x - k, x + k}) {
            const double r = at < 0.0 || at > part.length() ? 0.0 : part.radius(at, angle);
            best = std::min(best, std::hypot(k, std::max(0.0, r - rho)));
        }
    return best;
}

// Numbers as the writer writes them, with a decimal point whatever this
// process's locale (strtod would follow it and stop at the point).
inline bool readWord(const std::string& line, char letter, double& value)
{
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
        if (std::toupper(line[k]) == letter && (k == 0 || line[k - 1] == ' ')) {
            const char* first = line.data() + k + 1;
            if (*first == '+')
                ++first;
            value = 0.0;
            std::from_chars(first, line.data() + line.size(), value);
            return true;
        }
    return false;
}

} // namespace detail

// `cutters` by tool number (a "T<n> M6" line switches); a program of one
// tool may give it under any number, and it is used until a switch.
inline Verdict judgeProgram(const std::string& program, const TurnedPart& part,
                            const Placement& placed, const std::map<int, Cutter>& cutters)
{
    Verdict verdict;
    std::map<int, std::vector<detail::CutterPoint>> points;
    for (const auto& [number, cutter] : cutters)
        points[number] = detail::cutterPoints(cutter);
    const std::vector<detail::CutterPoint>* tool =
        points.empty() ? nullptr : &points.begin()->second;
    double x = 0.0, z = 0.0, a = 0.0;
    bool known = false; // a Z seen: before it the tool stands above all
    int motion = -1;
    std::istringstream in(program);
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == ';' || line[0] == '(')
            continue;
        if (line[0] == 'T' && line.find("M6") != std::string::npos) {
            const int t = std::atoi(line.c_str() + 1);
            if (points.count(t))
                tool = &points[t];
            continue;
        }
        if (line.rfind("G0 ", 0) == 0 || line == "G0")
            motion = 0;
        else if (line.rfind("G1 ", 0) == 0 || line == "G1")
            motion = 1;
        else if (line[0] == 'G' || line[0] == 'M' || line[0] == 'S' || line[0] == 'F')
            continue;
        if (motion < 0)
            continue;
        double nx = x, nz = z, na = a;
        const bool hasX = detail::readWord(line, 'X', nx);
        const bool hasZ = detail::readWord(line, 'Z', nz);
        const bool hasA = detail::readWord(line, 'A', na);
        if (!hasX && !hasZ && !hasA)
            continue;
        ++verdict.moves;
        const bool lateral = (hasX && nx != x) || (hasA && na != a);
        if (motion == 0 && lateral && known)
            verdict.lowestSideRapid.take(std::min(z, nz), number, line);
        if (motion == 1) {
            verdict.lowestCut.take(nz, number, line);
            if (nz < -1e-9)
                ++verdict.cutsPastAxis;
        }
        if (known && tool) {
            const double reach = std::max(std::fabs(z), std::fabs(nz));
            const double arc = std::fabs(na - a) * M_PI / 180.0 * reach;
            const int n = std::max(
                1, int(std::ceil(std::max({std::fabs(nx - x), std::fabs(nz - z), arc}) / 0.2)));
            for (int s = (motion == 1 ? 1 : 0); s <= n; ++s) {
                const double f = double(s) / n;
                const double px = x + f * (nx - x), pz = z + f * (nz - z);
                const double pa = (a + f * (na - a)) * M_PI / 180.0;
                // Outward along the cutter at this turn, and across it.
                const double ry = std::sin(pa), rz = std::cos(pa);
                double deepest = std::numeric_limits<double>::infinity();
                std::string where;
                for (const detail::CutterPoint& c : *tool) {
                    const double axial = px + c.u - placed.x0;
                    // A cutter touching an end face is not inside.
                    if (axial < detail::kFaceTouch || axial > part.length() - detail::kFaceTouch)
                        continue;
                    const double y = (pz + c.h) * ry + c.v * rz - placed.y0;
                    const double zz = (pz + c.h) * rz - c.v * ry - placed.z0;
                    const double rho = std::hypot(y, zz);
                    const double angle = std::atan2(y, zz);
                    const double d = -detail::inside(part, axial, rho, angle);
                    if (d < deepest && d < verdict.clearance.value) {
                        std::ostringstream at;
                        at << " (the cutter at X " << px << " Z " << pz << " A "
                           << pa * 180.0 / M_PI << ", its point " << c.u << ", " << c.v << ", "
                           << c.h << " at part x " << axial << ", angle " << angle * 180.0 / M_PI
                           << ", radius " << rho << " under the surface's "
                           << part.radius(axial, angle) << ")";
                        where = at.str();
                    }
                    deepest = std::min(deepest, d);
                }
                verdict.clearance.take(deepest, number, line + where);
                const double tip = px - placed.x0;
                if (tip >= 0.0 && tip <= part.length()) {
                    const double y = pz * ry - placed.y0, zz = pz * rz - placed.z0;
                    verdict.tipClearance.take(
                        std::hypot(y, zz) - part.radius(tip, std::atan2(y, zz)), number, line);
                }
            }
        }
        x = nx;
        z = nz;
        a = na;
        known = known || hasZ;
    }
    return verdict;
}

} // namespace brenwick::test::turned
