#pragma once
// An exported program as the audit reads it, on its own terms: the job
// header's stock, origin, feed ceiling, cutters and time, and every move
// with the line it came from, the toolpath it belongs to and the cutter in
// the spindle. Words are read through gcode::WordReader; nothing else of
// the writers or readers of the program is used, so that a fault they share
// cannot hide here.

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace audit {

// A cutter as the header's TOOL line describes it (sizes in mm, angles in
// degrees).
struct CutterRecord
{
    int number = 0;
    std::string type; // "Flat End", "Ball Nose", "V-Bit", ...
    double diameter = 0.0;
    double tipDiameter = 0.0;
    double cornerRadius = 0.0;
    double angle = 0.0;
    double halfAngle = 0.0;
    double fluteLength = 0.0;
    // A thread mill's: its teeth reach in to the minor diameter only.
    double pitch = 0.0;
    double minorDiameter = 0.0;
};

// The stock in the program's own frame: a block from `low` to `high`, or a
// round bar along X from low[0] to high[0] about the X axis.
struct StockRecord
{
    bool bar = false;
    double length = 0.0, width = 0.0, height = 0.0, diameter = 0.0;
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    // Turned about X by the program (an A word or an axis set): the stock
    // then sweeps a cylinder, of the bar's radius or the block's half
    // diagonal across, and the cuts are bounded by the axis.
    bool turned = false;
    bool rotary() const { return bar || turned; }
    double sweptRadius() const
    {
        return bar ? diameter / 2.0 : 0.5 * std::sqrt(width * width + height * height);
    }
    double top() const { return rotary() ? sweptRadius() : high[2]; }
    double bottom() const { return rotary() ? 0.0 : low[2]; }
};

// One move: axes before and after (x, y, z, a), G code 0 to 3.
struct Move
{
    int code = 0;
    double from[4] = {0.0, 0.0, 0.0, 0.0};
    double to[4] = {0.0, 0.0, 0.0, 0.0};
    // Arc centre in X and Y for G2/G3.
    double centre[2] = {0.0, 0.0};
    double feed = 0.0;       // mm/min in force, 0 when none was said
    bool heightKnown = true; // a Z word came since the start or the last tool change
    bool startKnown = true;  // so before this move: `from` is where the tool stood
    // The spindle's speed or the beam's power in force while the spindle or
    // beam is on (M3/M4 up to M5), 0 while it is off.
    double power = 0.0;
    int toolpath = 0; // 1 for the first ";@KSW|TOOLPATH" start in the text, 0 before any
    int tool = 0;     // the cutter in the spindle, 0 before a change
    int line = 0;     // from 1
    std::string text; // the line as written
};

struct ProgramRecord
{
    bool hasHeader = false;
    StockRecord stock;
    double maxFeed = 0.0;
    double headerSeconds = -1.0; // -1 when the header says nothing
    std::map<int, CutterRecord> cutters;
    std::vector<Move> moves;
    std::vector<std::string> problems; // lines that did not read
    std::string text;                  // the program as read, for the time's own sum
};

// Reads the program; never throws on its text (what does not read is in
// `problems`).
ProgramRecord readProgram(const std::string& text);

} // namespace audit
