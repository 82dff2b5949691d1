#pragma once
// Gerber text written the ways other programs write it: inch or
// millimetre units, a coordinate format of any digit counts, leading or
// trailing zeros left out, and the commands of artwork (apertures,
// macros, tracks, arcs, regions, polarity, step and repeat) given in
// millimetres and written in the file's own units. The writer keeps the
// box of everything it draws, so a board outline can be laid around it.

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace pcbtest {

struct GerberStyle
{
    bool inch = false;
    int integerDigits = 4;
    int decimalDigits = 6;
    // 'L': leading zeros left out, 'T': trailing zeros left out.
    char zeros = 'L';
    // X2 attributes on the file, the apertures and the objects, and a
    // comment before every command.
    bool attributes = false;
    // A coordinate the current point already has is left out.
    bool modal = false;
    // Older habits: "G54Dnn" selections and each draw's "G01" on its line.
    bool g54 = false;
    // An operation code that repeats the last one is left out (it is
    // modal), as in files of the plotter era: a row of pads is one D03 and
    // bare coordinates.
    bool modalCodes = false;
};

class GerberText
{
public:
    explicit GerberText(const GerberStyle& style) : m_style(style)
    {
        m_text = "G04 Written by the isolation tests*\n";
        m_text += QByteArray("%FS") + style.zeros + "AX" + QByteArray::number(style.integerDigits) +
                  QByteArray::number(style.decimalDigits) + "Y" +
                  QByteArray::number(style.integerDigits) +
                  QByteArray::number(style.decimalDigits) + "*%\n";
        m_text += style.inch ? "%MOIN*%\n" : "%MOMM*%\n";
        if (style.attributes)
            m_text += "%TF.GenerationSoftware,Tests,Isolation,1.0*%\n"
                      "%TF.FileFunction,Copper,L1,Top*%\n%TF.FilePolarity,Positive*%\n";
    }

    // A size in the file's units.
    QByteArray size(double mm) const { return QByteArray::number(units(mm), 'f', 5); }

    void line(const QByteArray& text)
    {
        if (m_style.attributes)
            m_text += "G04 next command*\n";
        m_text += text + "\n";
    }
    // "%ADD<d><shape>,<sizes>*%" with the sizes given in millimetres; a
    // polygon's vertex count and rotation go in `tail` as they are.
    void aperture(int d, const char* shape, std::initializer_list<double> sizesMm,
                  const QByteArray& tail = {})
    {
        QByteArray text = "%ADD" + QByteArray::number(d) + shape + ",";
        bool first = true;
        double largest = 0.0;
        for (double mm : sizesMm) {
            text += (first ? "" : "X") + size(mm);
            if (first || shape[0] != 'P')
                largest = std::max(largest, mm);
            first = false;
        }
        m_reach = std::max(m_reach, largest);
        if (m_style.attributes)
            line("%TA.AperFunction,Conductor*%");
        line(text + tail + "*%");
        if (m_style.attributes)
            line("%TD.AperFunction*%");
    }
    // A macro aperture whose outline reaches `reachMm` from its flash.
    void macroAperture(int d, const char* name, const QByteArray& parameters, double reachMm)
    {
        m_reach = std::max(m_reach, 2.0 * reachMm);
        line("%ADD" + QByteArray::number(d) + name + (parameters.isEmpty() ? "" : ",") +
             parameters + "*%");
    }
    void select(int d)
    {
        if (m_style.attributes)
            line("%TO.N,Net" + QByteArray::number(d) + "*%");
        line((m_style.g54 ? "G54D" : "D") + QByteArray::number(d) + "*");
        m_lastCode = 0;
    }
    void move(const glm::dvec2& mm) { line(point(mm) + code(2)); }
    // A draw starts at the current point, the origin before any move.
    void draw(const glm::dvec2& mm)
    {
        touch(m_current);
        line((m_style.g54 ? "G01" : "") + point(mm) + code(1));
    }
    void flash(const glm::dvec2& mm) { line(point(mm) + code(3)); }
    // An arc from the current point to `mm` about `centreMm`; with
    // `multiQuadrant` false the offsets are written unsigned (G74).
    void arc(const glm::dvec2& from, const glm::dvec2& mm, const glm::dvec2& centreMm,
             bool clockwise, bool multiQuadrant = true)
    {
        const double r = std::hypot(centreMm.x - from.x, centreMm.y - from.y);
        touch(centreMm - glm::dvec2(r));
        touch(centreMm + glm::dvec2(r));
        glm::dvec2 offset = centreMm - from;
        if (!multiQuadrant)
            offset = glm::abs(offset);
        line(QByteArray(clockwise ? "G02" : "G03") + point(mm) + "I" + number(offset.x) + "J" +
             number(offset.y) + "D01*");
        m_lastCode = 1;
    }
    // A region (G36/G37) of straight edges through `contour`, closed by
    // its last point.
    void region(std::initializer_list<glm::dvec2> contour)
    {
        line("G36*");
        move(*contour.begin());
        line("G01*");
        for (auto p = contour.begin() + 1; p != contour.end(); ++p)
            draw(*p);
        line("G37*");
    }
    void polarity(bool clear) { line(clear ? "%LPC*%" : "%LPD*%"); }
    void stepAndRepeat(int columns, int rows, double pitchXMm, double pitchYMm)
    {
        m_repeat = {pitchXMm * (columns - 1), pitchYMm * (rows - 1)};
        line("%SRX" + QByteArray::number(columns) + "Y" + QByteArray::number(rows) + "I" +
             size(pitchXMm) + "J" + size(pitchYMm) + "*%");
    }
    void endRepeat()
    {
        m_repeat = glm::dvec2(0.0);
        line("%SR*%");
    }

    QByteArray finished() const { return m_text + "M02*\n"; }
    // The box of everything drawn, grown by the largest aperture.
    glm::dvec2 low() const { return m_low - glm::dvec2(0.5 * m_reach); }
    glm::dvec2 high() const { return m_high + glm::dvec2(0.5 * m_reach); }

    // A coordinate in the file's format.
    QByteArray number(double mm) const
    {
        const double scaled = units(mm) * std::pow(10.0, m_style.decimalDigits);
        const long long value = std::llround(scaled);
        QByteArray digits = QByteArray::number(std::llabs(value));
        const int total = m_style.integerDigits + m_style.decimalDigits;
        if (digits.size() < total)
            digits.prepend(QByteArray(total - digits.size(), '0'));
        if (m_style.zeros == 'L') {
            while (digits.size() > 1 && digits[0] == '0')
                digits.remove(0, 1);
        } else {
            while (digits.size() > 1 && digits.endsWith('0'))
                digits.chop(1);
        }
        return (value < 0 ? "-" : "") + digits;
    }

private:
    // The operation code `d` ends a coordinate line; left out where it
    // repeats the last and the style leaves such codes out.
    QByteArray code(int d)
    {
        const bool repeated = m_style.modalCodes && d == m_lastCode;
        m_lastCode = d;
        return repeated ? QByteArray("*") : "D0" + QByteArray::number(d) + "*";
    }
    double units(double mm) const { return m_style.inch ? mm / 25.4 : mm; }
    QByteArray point(const glm::dvec2& mm)
    {
        touch(mm);
        const QByteArray x = number(mm.x);
        const QByteArray y = number(mm.y);
        // The first point of a file is written whole: before it the
        // current point is not defined.
        const bool keepX = !m_style.modal || !m_written || x != number(m_current.x);
        const bool keepY = !m_style.modal || !m_written || y != number(m_current.y) || !keepX;
        m_current = mm;
        m_written = true;
        return (keepX ? "X" + x : QByteArray()) + (keepY ? "Y" + y : QByteArray());
    }
    void touch(const glm::dvec2& mm)
    {
        m_low = glm::min(m_low, mm);
        m_high = glm::max(m_high, mm + m_repeat);
    }

    GerberStyle m_style;
    QByteArray m_text;
    glm::dvec2 m_low{std::numeric_limits<double>::infinity()};
    glm::dvec2 m_high{-std::numeric_limits<double>::infinity()};
    glm::dvec2 m_repeat{0.0};
    glm::dvec2 m_current{0.0};
    bool m_written = false;
    int m_lastCode = 0;
    double m_reach = 0.0;
};

} // namespace pcbtest
