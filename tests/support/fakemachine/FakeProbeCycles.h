#pragma once
// The fake machine's camera and probing commands, each answered as its
// plan says: "VStreamResolution <code>" confirmed on the console ("VSTREAM
// resolution set 1600x1200" for code 15), refused or left unanswered; the
// probing cycles "M480.<n> ..." and the tool setting "M495.3 ..." finished
// with "Done ATC" and the work origin moved where the plan puts it, ended
// in an alarm, or left running; "VCalStart" answered with the calibration's
// end report, a failure or nothing. The stop character breaks a running
// probe off with an alarm.

#include "tests/support/fakemachine/FakeFrameCodec.h"

#include <string>
#include <vector>

namespace fakemachine {

class FakeWorkOrigin;

class FakeProbeCycles
{
public:
    enum class Answer { Confirm, Refuse, Silent };
    enum class ProbeEnd { Done, Alarm, Running };

    void setResolutionAnswer(Answer answer) { m_resolution = answer; }
    void setCalibrationAnswer(Answer answer) { m_calibration = answer; }
    // Where a finished probe leaves the work origin (machine X and Y).
    void setProbeEnd(ProbeEnd end, double originX = 0, double originY = 0)
    {
        m_probeEnd = end;
        m_originX = originX;
        m_originY = originY;
    }
    int probesStarted() const { return m_probes; }

    static bool isProbeCommand(const std::string& text);
    // True when `text` is one of the commands above; its answer frames go
    // into `replies`, and a finished probe moves `origin`.
    bool handle(const std::string& text, FakeWorkOrigin& origin, std::vector<Frame>& replies);

private:
    Answer m_resolution = Answer::Confirm;
    Answer m_calibration = Answer::Confirm;
    ProbeEnd m_probeEnd = ProbeEnd::Done;
    double m_originX = 0;
    double m_originY = 0;
    int m_probes = 0;
    bool m_running = false;
};

} // namespace fakemachine
