#pragma once
// Whether the work origin the machine holds is still the one it held when
// its link was lost. A machine that restarts while the link is down comes
// back without the origin a job was set up on, or with another one; until
// an origin is set again a job would run from wherever the machine now
// has it. Origins are machine X, Y and Z in millimetres and A in degrees
// (machine position minus work position), every axis compared to the
// thousandth the reports carry: a machine that kept X and Y but lost its
// Z offset would cut at another height.

#include <cmath>

struct WorkOrigin
{
    static constexpr int kAxes = 4;
    double axis[kAxes] = {0, 0, 0, 0}; // X, Y, Z, A
};

class WorkOriginWatch
{
public:
    // A report of the machine's own.
    void onOrigin(const WorkOrigin& origin)
    {
        if (m_awaitingFirst) {
            m_awaitingFirst = false;
            m_lost = m_haveBefore && differs(origin, m_before);
        } else if (m_lost && (m_originSent || differs(origin, m_now))) {
            m_lost = false; // an origin was set at the machine since
        }
        m_originSent = false;
        m_now = origin;
        m_haveNow = true;
    }
    void onOrigin(double x, double y, double z, double a)
    {
        WorkOrigin origin;
        origin.axis[0] = x;
        origin.axis[1] = y;
        origin.axis[2] = z;
        origin.axis[3] = a;
        onOrigin(origin);
    }
    // The link went; the next report is compared with the last one before.
    // Several reports of one loss keep the origin of the first.
    void onLinkLost()
    {
        if (m_haveNow && !m_awaitingFirst) {
            if (!m_lost)
                m_before = m_now;
            m_haveBefore = true;
        }
        m_awaitingFirst = true;
        m_originSent = false;
    }
    // An origin command went out: the next report carries the origin set.
    void onOriginSent() { m_originSent = true; }

    bool lost() const { return m_lost; }
    // The link came back (or another opened) and the machine has not yet
    // reported the origin it holds: it cannot be told whether it is the
    // one a job was set up on.
    bool awaitingReport() const { return m_awaitingFirst && m_haveBefore; }
    const WorkOrigin& before() const { return m_before; }
    const WorkOrigin& now() const { return m_now; }
    double beforeX() const { return m_before.axis[0]; }
    double beforeY() const { return m_before.axis[1]; }
    double nowX() const { return m_now.axis[0]; }
    double nowY() const { return m_now.axis[1]; }
    // Whether this axis of the origin now differs from the one before.
    bool axisMoved(int axis) const { return differs(m_now.axis[axis], m_before.axis[axis]); }

private:
    static bool differs(double a, double b) { return std::abs(a - b) >= 0.001 - 1e-9; }
    static bool differs(const WorkOrigin& a, const WorkOrigin& b)
    {
        for (int i = 0; i < WorkOrigin::kAxes; ++i)
            if (differs(a.axis[i], b.axis[i]))
                return true;
        return false;
    }

    bool m_haveNow = false;
    bool m_haveBefore = false;
    bool m_awaitingFirst = false;
    bool m_lost = false;
    bool m_originSent = false;
    WorkOrigin m_now;
    WorkOrigin m_before;
};
