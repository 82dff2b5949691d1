#pragma once
// Whether the work origin the machine holds is still the one it held when
// its link was lost. A machine that restarts while the link is down comes
// back without the origin a job was set up on, or with another one; until
// an origin is set again a job would run from wherever the machine now
// has it. Origins are machine X and Y in millimetres (machine position
// minus work position), compared to the thousandth the reports carry.

#include <cmath>

class WorkOriginWatch
{
public:
    // A report of the machine's own.
    void onOrigin(double x, double y)
    {
        if (m_awaitingFirst) {
            m_awaitingFirst = false;
            m_lost = m_haveBefore && (differs(x, m_beforeX) || differs(y, m_beforeY));
        } else if (m_lost && (m_originSent || differs(x, m_nowX) || differs(y, m_nowY))) {
            m_lost = false; // an origin was set at the machine since
        }
        m_originSent = false;
        m_nowX = x;
        m_nowY = y;
        m_haveNow = true;
    }
    // The link went; the next report is compared with the last one before.
    // Several reports of one loss keep the origin of the first.
    void onLinkLost()
    {
        if (m_haveNow && !m_awaitingFirst) {
            m_beforeX = m_lost ? m_beforeX : m_nowX;
            m_beforeY = m_lost ? m_beforeY : m_nowY;
            m_haveBefore = true;
        }
        m_awaitingFirst = true;
        m_originSent = false;
    }
    // An origin command went out: the next report carries the origin set.
    void onOriginSent() { m_originSent = true; }

    bool lost() const { return m_lost; }
    double beforeX() const { return m_beforeX; }
    double beforeY() const { return m_beforeY; }
    double nowX() const { return m_nowX; }
    double nowY() const { return m_nowY; }

private:
    static bool differs(double a, double b) { return std::abs(a - b) >= 0.001 - 1e-9; }

    bool m_haveNow = false;
    bool m_haveBefore = false;
    bool m_awaitingFirst = false;
    bool m_lost = false;
    bool m_originSent = false;
    double m_nowX = 0, m_nowY = 0;
    double m_beforeX = 0, m_beforeY = 0;
};
