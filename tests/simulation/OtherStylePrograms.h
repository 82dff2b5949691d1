#pragma once
// Seeded G-code programs written the ways other programs write them, with
// the true path they describe: each step is kept in millimetres from the
// generator's parameters (exact arcs), and each style only writes it.

#include <glm/glm.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace brenwick::test {

struct TrueStep
{
    enum class Kind { Rapid, Feed, Arc, Drill };
    Kind kind = Kind::Rapid;
    glm::dvec3 end{0.0};
    // Arcs: the plane (17, 18 or 19), the centre, the signed sweep in the
    // plane's (u, v) axes (X-Y, X-Z, Y-Z) in radians, and the radius.
    int plane = 17;
    glm::dvec3 centre{0.0};
    double sweep = 0.0;
    double radius = 0.0;
    // Drilling cycle holes: the cycle (73, 81 or 83), its bottom and R, and
    // whether it retracts to R (G99); `end` is the hole at its retract
    // height.
    int cycle = 81;
    double bottom = 0.0, r = 0.0;
    bool retractToR = false;
    std::uint64_t line = 0; // the program line that writes it, from 1
};

struct OtherStyle
{
    const char* name;
    bool lineNumbers = false;     // N10, N20, ...
    bool packed = false;          // "G1X10Y5F300"
    bool lowercase = false;       // "g1 x10"
    bool bareNumbers = false;     // "X.5", "X10." instead of "X0.500", "X10.000"
    bool modal = false;           // the motion word only when it changes
    bool inches = false;          // G20
    bool incremental = false;     // G91
    bool radiusArcs = false;      // R (negative over half a turn), IJK for full circles
    bool centresAbsolute = false; // G90.1
    bool crlf = false;
    bool percent = false;       // '%' first and last
    bool checksums = false;     // "*NN" after each block
    bool blockDelete = false;   // '/' before some blocks
    bool machineMoves = false;  // G53 G0 Z0 before the tool change, G28 G91 Z0 at the end
    bool programNumber = false; // O1234 on its own line
    bool dwellInX = false;      // G4 X0.5
};

inline std::vector<OtherStyle> otherStyles()
{
    std::vector<OtherStyle> styles;
    OtherStyle s{"spaced, numbered, CRLF, %"};
    s.lineNumbers = s.crlf = s.percent = true;
    styles.push_back(s);
    s = OtherStyle{"packed lower case, bare numbers"};
    s.packed = s.lowercase = s.bareNumbers = true;
    styles.push_back(s);
    s = OtherStyle{"modal, O number, G43 H, G53 and G28 retracts"};
    s.modal = s.programNumber = s.machineMoves = s.bareNumbers = true;
    styles.push_back(s);
    s = OtherStyle{"inches"};
    s.inches = s.modal = s.lineNumbers = true;
    styles.push_back(s);
    s = OtherStyle{"incremental"};
    s.incremental = s.bareNumbers = true;
    styles.push_back(s);
    s = OtherStyle{"radius arcs"};
    s.radiusArcs = s.modal = true;
    styles.push_back(s);
    s = OtherStyle{"absolute centres G90.1"};
    s.centresAbsolute = s.packed = true;
    styles.push_back(s);
    s = OtherStyle{"checksums, block delete, dwell in X"};
    s.checksums = s.blockDelete = s.dwellInX = s.lineNumbers = true;
    styles.push_back(s);
    s = OtherStyle{"inches, incremental, radius arcs, packed"};
    s.inches = s.incremental = s.radiusArcs = s.packed = s.bareNumbers = true;
    styles.push_back(s);
    return styles;
}

// A seeded path: a lift, a plunge, then straight cuts and arcs in the
// three planes (some helical, some over half a turn, some full circles),
// and with `holes` a run of drilling cycle holes from the lift height.
inline std::vector<TrueStep> truePath(std::uint32_t seed, bool holes = false)
{
    std::mt19937 random(seed);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    std::vector<TrueStep> steps;
    glm::dvec3 at(0.0);
    const auto add = [&](TrueStep step) {
        steps.push_back(step);
        at = step.end;
    };
    add({TrueStep::Kind::Rapid, {0.0, 0.0, 10.0}});
    add({TrueStep::Kind::Rapid, {uniform(20, 60), uniform(20, 50), 10.0}});
    add({TrueStep::Kind::Feed, {at.x, at.y, -uniform(0.5, 3.0)}});
    for (int k = 0; k < 10; ++k) {
        const int choice = static_cast<int>(random() % 4);
        if (choice == 0) {
            add({TrueStep::Kind::Feed, {uniform(10, 90), uniform(10, 70), at.z}});
            continue;
        }
        TrueStep arc;
        arc.kind = TrueStep::Kind::Arc;
        arc.plane = choice == 1 || choice == 2 ? 17 : (random() % 2 ? 18 : 19);
        const int u = arc.plane == 19 ? 1 : 0;
        const int v = arc.plane == 17 ? 1 : 2;
        const int w = 3 - u - v;
        arc.radius = uniform(2.0, 15.0);
        const double a0 = uniform(-M_PI, M_PI);
        const int shape = static_cast<int>(random() % 4);
        double turn = shape == 3 ? 2.0 * M_PI : uniform(0.3, 2.6);
        if (shape == 2) {
            turn = uniform(3.5, 5.9); // over half a turn
        }
        arc.sweep = random() % 2 ? turn : -turn;
        arc.centre = at;
        arc.centre[u] = at[u] - arc.radius * std::cos(a0);
        arc.centre[v] = at[v] - arc.radius * std::sin(a0);
        arc.end = at;
        arc.end[u] = arc.centre[u] + arc.radius * std::cos(a0 + arc.sweep);
        arc.end[v] = arc.centre[v] + arc.radius * std::sin(a0 + arc.sweep);
        if (shape == 3) {
            arc.end = at; // exactly the start: a full circle
        }
        if (random() % 3 == 0) {
            arc.end[w] = at[w] - uniform(0.2, 1.0); // helical
        }
        add(arc);
    }
    add({TrueStep::Kind::Rapid, {at.x, at.y, 15.0}});
    if (!holes)
        return steps;
    const int cycles[] = {73, 81, 83};
    const int cycle = cycles[random() % 3];
    double r = 2.0, bottom = -uniform(1.0, 6.0);
    for (int k = 0; k < 4; ++k) {
        TrueStep hole;
        hole.kind = TrueStep::Kind::Drill;
        hole.cycle = cycle;
        if (random() % 3 == 0)
            r = uniform(0.5, 3.0);
        if (random() % 3 == 0)
            bottom = -uniform(1.0, 6.0);
        hole.r = r;
        hole.bottom = bottom;
        hole.retractToR = random() % 2 == 0;
        // The cycle starts at Z15: G98 comes back there.
        hole.end = {uniform(10, 90), uniform(10, 70), hole.retractToR ? r : 15.0};
        add(hole);
    }
    add({TrueStep::Kind::Rapid, {at.x, at.y, 20.0}});
    return steps;
}

class OtherStyleWriter
{
public:
    OtherStyleWriter(const OtherStyle& style) : m_style(style) {}

    // The program of `steps`; each step's line is set to the line it is on.
    std::string write(std::vector<TrueStep>& steps)
    {
        if (m_style.percent)
            raw("%");
        if (m_style.programNumber)
            raw("O1234 (OTHER POST)");
        block("(T1 D=6. CR=0. - FLAT END MILL)");
        block(std::string(m_style.inches ? "G20" : "G21") + " G17 G40 G49 G80 G90" +
              (m_style.centresAbsolute ? " G90.1" : " G91.1"));
        if (m_style.machineMoves)
            block("G53 G0 Z0.");
        block("T1 M6");
        block("S12000 M3");
        if (m_style.dwellInX)
            block("G4 X0.5");
        else
            block("G4 P500");
        if (m_style.machineMoves)
            block("G43 H1 Z15.");
        if (m_style.incremental)
            block("G91");
        std::size_t n = 0;
        for (TrueStep& step : steps) {
            const bool deleted = m_style.blockDelete && n++ % 3 == 1;
            step.line = writeStep(step, deleted);
        }
        if (m_style.incremental)
            block("G90");
        block("M5");
        if (m_style.machineMoves)
            block("G28 G91 Z0.");
        block("M30");
        if (m_style.percent)
            raw("%");
        std::string text;
        for (const std::string& line : m_lines)
            text += line + (m_style.crlf ? "\r\n" : "\n");
        return text;
    }

private:
    std::string number(double millimetres, bool length = true) const
    {
        const double value = length && m_style.inches ? millimetres / 25.4 : millimetres;
        const int places = m_style.inches ? 4 : 3;
        char text[48];
        // Never the locale's decimal comma: the suite runs under de_DE.
        const auto done =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
        std::string out(text, done.ptr);
        if (out == "-0.000" || out == "-0.0000")
            out = out.substr(1);
        if (!m_style.bareNumbers)
            return out;
        // Trailing zeros off, and the leading one: "10.", ".5", "-.25".
        while (out.back() == '0')
            out.pop_back();
        if (out.rfind("0.", 0) == 0)
            out = out.substr(1);
        else if (out.rfind("-0.", 0) == 0)
            out = "-" + out.substr(2);
        if (out == "." || out == "-.")
            out = "0.";
        return out;
    }

    // The printed value read back, in millimetres: what the program says.
    double said(double millimetres) const
    {
        const double scale = m_style.inches ? 25.4 : 1.0;
        const double places = m_style.inches ? 1e4 : 1e3;
        return std::round(millimetres / scale * places) / places * scale;
    }

    std::string word(char letter, double millimetres) const
    {
        return std::string(1, letter) + number(millimetres);
    }

    std::uint64_t writeHole(const TrueStep& step, bool deleted)
    {
        std::vector<std::string> words;
        if (m_plane != "G17") {
            words.push_back("G17");
            m_plane = "G17";
        }
        const bool first = !m_drilling;
        if (first || (step.retractToR != m_retractToR)) {
            words.push_back(step.retractToR ? "G99" : "G98");
            m_retractToR = step.retractToR;
        }
        if (first || !m_style.modal)
            words.push_back("G" + std::to_string(step.cycle));
        words.push_back(word('X', step.end.x));
        words.push_back(word('Y', step.end.y));
        if (first || !m_style.modal || step.bottom != m_bottom)
            words.push_back(word('Z', step.bottom));
        if (first || !m_style.modal || step.r != m_r)
            words.push_back(word('R', step.r));
        if (step.cycle != 81 && (first || !m_style.modal))
            words.push_back(word('Q', 0.5));
        if (first)
            words.push_back(std::string("F") + number(m_style.inches ? 10.0 : 200.0, false));
        m_drilling = true;
        m_bottom = step.bottom;
        m_r = step.r;
        m_motion.clear(); // G80 leaves no motion
        m_said = {said(step.end.x), said(step.end.y), said(step.end.z)};
        std::string text;
        for (const std::string& w : words)
            text += (text.empty() || m_style.packed ? "" : " ") + w;
        return block(text, deleted);
    }

    std::uint64_t writeStep(const TrueStep& step, bool deleted)
    {
        if (step.kind == TrueStep::Kind::Drill)
            return writeHole(step, deleted);
        if (m_drilling) {
            block("G80");
            m_drilling = false;
        }
        const char* code = step.kind == TrueStep::Kind::Rapid  ? "G0"
                           : step.kind == TrueStep::Kind::Feed ? "G1"
                                                               : nullptr;
        std::vector<std::string> words;
        if (step.kind == TrueStep::Kind::Arc) {
            const std::string planeCode = "G" + std::to_string(step.plane);
            if (planeCode != m_plane)
                words.push_back(planeCode);
            m_plane = planeCode;
            const bool positive = step.sweep > 0.0;
            const bool g2 = step.plane == 18 ? positive : !positive;
            code = g2 ? "G2" : "G3";
        } else if (m_plane != "G17") {
            words.push_back("G17");
            m_plane = "G17";
        }
        if (!m_style.modal || m_motion != code)
            words.push_back(code);
        m_motion = code;
        const char letters[] = "XYZ";
        glm::dvec3 saidEnd;
        for (int k = 0; k < 3; ++k) {
            saidEnd[k] = said(step.end[k]);
            const double value = m_style.incremental ? saidEnd[k] - m_said[k] : step.end[k];
            const bool changes = std::fabs(saidEnd[k] - m_said[k]) > 1e-9;
            if (changes || (!m_style.modal && step.kind != TrueStep::Kind::Arc))
                words.push_back(word(letters[k], m_style.incremental ? value : step.end[k]));
        }
        if (step.kind == TrueStep::Kind::Arc) {
            const int u = step.plane == 19 ? 1 : 0;
            const int v = step.plane == 17 ? 1 : 2;
            const char centreLetters[] = "IJK";
            const bool full = std::fabs(std::fabs(step.sweep) - 2.0 * M_PI) < 1e-9;
            if (m_style.radiusArcs && !full) {
                const double r = std::fabs(step.sweep) > M_PI ? -step.radius : step.radius;
                words.push_back(word('R', r));
            } else {
                for (int k : {u, v}) {
                    const double value =
                        m_style.centresAbsolute ? step.centre[k] : step.centre[k] - m_said[k];
                    // Posts leave a zero offset out.
                    if (m_style.centresAbsolute || std::fabs(said(value)) > 1e-9)
                        words.push_back(word(centreLetters[k], value));
                }
            }
        }
        if (step.kind != TrueStep::Kind::Rapid && m_feedSaid == false) {
            words.push_back(std::string("F") + number(m_style.inches ? 20.0 : 500.0, false));
            m_feedSaid = true;
        }
        m_said = saidEnd;
        std::string text;
        for (const std::string& w : words)
            text += (text.empty() || m_style.packed ? "" : " ") + w;
        return block(text, deleted);
    }

    std::uint64_t block(const std::string& code, bool deleted = false)
    {
        std::string text;
        if (deleted)
            text += "/";
        if (m_style.lineNumbers) {
            m_blockNumber += 10;
            text += "N" + std::to_string(m_blockNumber) + (m_style.packed ? "" : " ");
        }
        text += code;
        if (m_style.lowercase) {
            for (char& c : text) {
                if (c >= 'A' && c <= 'Z' && text.find('(') == std::string::npos)
                    c = static_cast<char>(c - 'A' + 'a');
            }
        }
        if (m_style.checksums) {
            int sum = 0;
            for (char c : text)
                sum ^= static_cast<unsigned char>(c);
            text += "*" + std::to_string(sum);
        }
        return raw(text);
    }

    std::uint64_t raw(const std::string& text)
    {
        m_lines.push_back(text);
        return m_lines.size();
    }

    OtherStyle m_style;
    std::vector<std::string> m_lines;
    std::string m_motion;
    std::string m_plane = "G17";
    glm::dvec3 m_said{0.0};
    bool m_feedSaid = false;
    bool m_drilling = false;
    bool m_retractToR = false;
    double m_bottom = 0.0, m_r = 0.0;
    int m_blockNumber = 0;
};

} // namespace brenwick::test
