#pragma once
// The G-code preview's own line parser and the owner of the process-wide
// variable table `CNC::vars`. Its instance side turns single lines into
// `Point4D` paths and collects the tools and toolpaths named in comment
// lines. It is not the reader of a job's motion: the preview reads whole
// jobs with libcutsim's reader and uses this object only for the toolpath
// list, the first tool and the bounds it publishes.
//
// One thread at a time uses a CNC object. Only an object made with
// publishing on (the default) writes the bounds of `vars`; the workspace's
// viewer makes one with it off, so its loads leave the Device page's bounds
// alone.

#include "render/gcodepreview/CNCTool.h"
#include "render/gcodepreview/CncParserState.h"
#include "render/gcodepreview/CncVariables.h"
#include "render/gcodepreview/CutBounds.h"
#include "render/gcodepreview/Point4D.h"
#include "render/gcodepreview/ToolPathInfo.h"
#include "toolpath/gcode/WordReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CNC
{
public:
    // Largest number of points one source line becomes: an arc whose chord
    // step rounds to nothing, or a canned cycle with a huge repeat count,
    // is cut down to this many.
    static constexpr std::size_t kMaxPointsPerMove = 65536;

    // G20/G21 unit factors swap when set.
    static bool inch;
    // Chord accuracy (mm) of arcs.
    static double accuracy;
    static CncVariables vars;

    explicit CNC(bool publishesBounds = true);

    void init(const std::string& name);
    void initPath(double x, double y, double z, double a);
    // The empty bounds (min 1 000 000, max -1 000 000).
    void resetMargins();
    void parseLine(const std::string& line, std::int32_t lineNumber);
    void motionStart(const std::vector<gcode::Word>& words);
    std::vector<Point4D> motionPath();
    void motionEnd();
    std::pair<double, double> motionCenter();
    void pathMargins(const std::vector<Point4D>& points);

    bool publishesBounds() const { return publishing; }
    // The bounds this object widened: the table's while publishing, its
    // own otherwise.
    CutBounds margins() const;

    std::vector<Point4D> path;
    std::map<std::int32_t, CNCTool> tools;
    std::vector<ToolPathInfo> toolpaths;
    std::int32_t toolpath_number = -1;
    std::int32_t first_tool = 0;
    std::int32_t stock_length = -1;
    std::int32_t stock_width = -1;
    std::int32_t stock_height = -1;
    CncParserState state;

private:
    void readCommentLine(const std::string& line);
    void readHeaderLine(const std::string& line);
    void readProgramLine(const std::string& line, std::int32_t lineNumber);

    bool publishing = true;
    CutBounds ownMargins = CutBounds::empty();
    gcode::WordReader wordReader;
    std::vector<gcode::Word> words;
};
