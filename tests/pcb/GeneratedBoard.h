#pragma once
// A two-sided board drawn from a seed and written in a style of its own:
// inch or millimetre units, leading or trailing zeros left out, a copper
// pour (G36/G37) with a clear-polarity clearance, pads flashed from a
// rotated macro, 0.1 mm tracks, an Excellon file in the same units, the
// whole board shifted by an offset (negative as many writers place it),
// with or without an outline file. The board's box, its pads and its copper
// box are kept in millimetres, in the files' coordinates.

#include "tests/pcb/GerberWriting.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace pcbtest {

struct BoardStyle
{
    const char* name;
    uint32_t seed;
    bool inch;
    char zeros;          // 'L' or 'T'
    glm::dvec2 offset;   // where the board's front-left corner lies in the files
    bool outline = true; // an outline file is written
    // The Bottom copper also holds a block of pads stepped and repeated
    // (SR) and an arc track, drawn as quarter arcs (G74) or as one half
    // circle (G75).
    bool repeat = false;
    char arcs = 0; // 0 none, '4' G74, '5' G75
};

class GeneratedBoard
{
public:
    explicit GeneratedBoard(const BoardStyle& style) : m_style(style)
    {
        std::mt19937 random(style.seed);
        std::uniform_real_distribution<double> width(32.0, 46.0), height(24.0, 34.0);
        m_size = {width(random), height(random)};
        // Pads on a coarse grid inside the board, 4 mm from its edges.
        std::uniform_int_distribution<int> count(4, 7);
        const int pads = count(random);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        // Pads 3 mm apart at least, as a board's holes are.
        for (int tries = 0; int(m_pads.size()) < pads && tries < 1000; ++tries) {
            const glm::dvec2 p = style.offset + glm::dvec2(4.0 + u(random) * (m_size.x * 0.5 - 6.0),
                                                           4.0 + u(random) * (m_size.y - 8.0));
            bool apart = true;
            for (const glm::dvec2& q : m_pads)
                apart = apart && std::hypot(p.x - q.x, p.y - q.y) >= 3.0;
            if (apart)
                m_pads.push_back(p);
        }
        // The pour in the board's right half, clear of the pads.
        m_pourLow = style.offset + glm::dvec2(m_size.x * 0.55, 3.0);
        m_pourHigh = style.offset + glm::dvec2(m_size.x - 3.0, m_size.y - 3.0);
        m_turn = 15.0 + 60.0 * u(random);
    }

    const BoardStyle& style() const { return m_style; }
    // The board's box in the files, millimetres.
    glm::dvec2 low() const { return m_style.offset; }
    glm::dvec2 high() const { return m_style.offset + m_size; }
    const std::vector<glm::dvec2>& pads() const { return m_pads; }
    // The box of both sides' copper in the files, millimetres: the round
    // pads, the Top's turned macro pads (1.6 x 1.2 turned by its angle) and
    // the pour.
    glm::dvec2 copperLow() const { return copperBox(-1.0); }
    glm::dvec2 copperHigh() const { return copperBox(1.0); }
    static constexpr double kPadDiameter = 1.6;
    static constexpr double kHoleDiameter = 0.8;

    QByteArray topCopper() const
    {
        GerberText w(gerberStyle());
        w.line("%TF.FileFunction,Copper,L1,Top*%");
        w.line("%AMTURNEDPAD*\n21,1,$1,$2,0,0,$3*\n1,1,$2,0,0*%");
        w.macroAperture(10, "TURNEDPAD",
                        w.size(kPadDiameter) + "X" + w.size(kPadDiameter * 0.75) + "X" +
                            QByteArray::number(m_turn, 'f', 1),
                        kPadDiameter);
        w.aperture(11, "C", {0.1});
        w.aperture(12, "C", {kPadDiameter});
        w.select(11);
        for (std::size_t i = 1; i < m_pads.size(); ++i) {
            w.move(m_pads[i - 1]);
            w.draw(m_pads[i]);
        }
        w.select(10);
        for (std::size_t i = 0; i < m_pads.size(); i += 2)
            w.flash(m_pads[i]);
        w.select(12);
        for (std::size_t i = 1; i < m_pads.size(); i += 2)
            w.flash(m_pads[i]);
        pour(w);
        return w.finished();
    }
    QByteArray bottomCopper() const
    {
        GerberText w(gerberStyle());
        w.line("%TF.FileFunction,Copper,L2,Bot*%");
        w.aperture(12, "C", {kPadDiameter});
        w.aperture(11, "C", {0.1});
        w.select(11);
        w.move(m_pads.front());
        w.draw(m_pads.back());
        w.select(12);
        for (const glm::dvec2& pad : m_pads)
            w.flash(pad);
        const glm::dvec2 right(0.5 * (m_pourLow.x + m_pourHigh.x), 0.0);
        if (m_style.repeat) {
            w.aperture(13, "C", {1.0});
            w.select(13);
            w.stepAndRepeat(3, 2, 2.5, 2.5);
            w.flash(glm::dvec2(right.x - 2.5, m_pourLow.y + 1.0));
            w.endRepeat();
        }
        if (m_style.arcs) {
            const double r = 3.0;
            const glm::dvec2 c(right.x, m_pourHigh.y - r - 1.0);
            w.aperture(14, "C", {0.2});
            w.select(14);
            w.move(c + glm::dvec2(-r, 0.0));
            if (m_style.arcs == '4') {
                w.line("G74*");
                w.arc(c + glm::dvec2(-r, 0.0), c + glm::dvec2(0.0, r), c, true, false);
                w.arc(c + glm::dvec2(0.0, r), c + glm::dvec2(r, 0.0), c, true, false);
            } else {
                w.line("G75*");
                w.arc(c + glm::dvec2(-r, 0.0), c + glm::dvec2(r, 0.0), c, true);
            }
            w.line("G01*");
        }
        return w.finished();
    }
    // The centres of the stepped and repeated pads, millimetres.
    std::vector<glm::dvec2> repeatedPads() const
    {
        std::vector<glm::dvec2> pads;
        if (!m_style.repeat)
            return pads;
        const double x = 0.5 * (m_pourLow.x + m_pourHigh.x) - 2.5;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                pads.emplace_back(x + 2.5 * column, m_pourLow.y + 1.0 + 2.5 * row);
        return pads;
    }
    QByteArray outline() const
    {
        GerberText w(gerberStyle());
        w.line("%TF.FileFunction,Profile,NP*%");
        w.aperture(10, "C", {0.1});
        w.select(10);
        w.move(low());
        w.draw({high().x, low().y});
        w.draw(high());
        w.draw({low().x, high().y});
        w.draw(low());
        return w.finished();
    }
    // Excellon in the Gerbers' units.
    QByteArray drills() const
    {
        const bool inch = m_style.inch;
        QByteArray text = "M48\n";
        text += inch ? "INCH," : "METRIC,";
        text += m_style.zeros == 'L' ? "TZ\n" : "LZ\n";
        text += "T1C" + QByteArray::number(inch ? kHoleDiameter / 25.4 : kHoleDiameter, 'f', 4) +
                "\n%\nG90\nG05\nT1\n";
        for (const glm::dvec2& pad : m_pads)
            text += "X" + excellon(pad.x) + "Y" + excellon(pad.y) + "\n";
        return text + "T0\nM30\n";
    }

private:
    glm::dvec2 copperBox(double sign) const
    {
        const double t = m_turn * 3.14159265358979 / 180.0;
        const double w = kPadDiameter / 2.0;
        const double h = kPadDiameter * 0.75 / 2.0;
        const glm::dvec2 turned(w * std::fabs(std::cos(t)) + h * std::fabs(std::sin(t)),
                                w * std::fabs(std::sin(t)) + h * std::fabs(std::cos(t)));
        glm::dvec2 edge = sign < 0.0 ? m_pourLow : m_pourHigh;
        for (std::size_t i = 0; i < m_pads.size(); ++i) {
            // Even pads are flashed turned on the Top, every pad round on
            // the Bottom.
            const glm::dvec2 half = i % 2 == 0 ? glm::max(turned, glm::dvec2(w)) : glm::dvec2(w);
            const glm::dvec2 reach = m_pads[i] + sign * half;
            edge = sign < 0.0 ? glm::min(edge, reach) : glm::max(edge, reach);
        }
        return edge;
    }
    GerberStyle gerberStyle() const
    {
        GerberStyle s;
        s.inch = m_style.inch;
        s.zeros = m_style.zeros;
        s.integerDigits = m_style.inch ? 2 : 3;
        s.decimalDigits = m_style.inch ? 5 : 4;
        return s;
    }
    // A pour with a clearance cut out of it by clear polarity.
    void pour(GerberText& w) const
    {
        w.region({m_pourLow,
                  {m_pourHigh.x, m_pourLow.y},
                  m_pourHigh,
                  {m_pourLow.x, m_pourHigh.y},
                  m_pourLow});
        w.polarity(true);
        const glm::dvec2 c = 0.5 * (m_pourLow + m_pourHigh);
        w.region({c - glm::dvec2(2.0, 1.5), c + glm::dvec2(2.0, -1.5), c + glm::dvec2(2.0, 1.5),
                  c + glm::dvec2(-2.0, 1.5), c - glm::dvec2(2.0, 1.5)});
        w.polarity(false);
    }
    // An Excellon number with its decimal point, in the file's units.
    QByteArray excellon(double mm) const
    {
        return QByteArray::number(m_style.inch ? mm / 25.4 : mm, 'f', m_style.inch ? 5 : 3);
    }

    BoardStyle m_style;
    glm::dvec2 m_size;
    std::vector<glm::dvec2> m_pads;
    glm::dvec2 m_pourLow;
    glm::dvec2 m_pourHigh;
    double m_turn = 30.0;
};

} // namespace pcbtest
