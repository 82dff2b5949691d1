#pragma once
// The G-code writer of one job export. The export creates one generator,
// then asks it for the text of each toolpath in operation order; between
// calls the generator remembers what the machine already has in force (the
// tool in the spindle, the spindle speed, the feed, the height, the last
// point, laser mode), so no tool change, spindle line or feed word still in
// effect is written twice. One object serves one export on one thread; a new
// export starts with a new object.
//
// A writer checks its input before it writes or changes anything: a side
// list shorter than the positions is refused with std::invalid_argument and
// leaves the state as it was.

#include "geometry/Aabb.h"
#include "toolpath/engine/ContourParam.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class GCodeGeometry;
class PlaneGeometry;
class QImage;

class GCodeGenerator
{
public:
    // Text of one milling, drilling, thread-milling or laser-vector toolpath,
    // read from its preview geometry. `lastPath` only decides the height
    // recorded after the closing retract (safe height for the export's last
    // toolpath, start height otherwise).
    std::string getGCode(GCodeGeometry* geometry, const ContourParam& param, bool lastPath);
    // The same toolpaths with fitted arcs written as G2/G3 (planar arcs, or
    // helical within half the thread pitch for thread toolpaths, written
    // without Z) and straight moves carrying only the words that change.
    // Drill toolpaths are written as by getGCode. The geometry is read as
    // pairs of points, one pair per move: an odd count is refused.
    std::string getGCodeToArc(GCodeGeometry* geometry, const ContourParam& param, bool lastPath);
    // A 3D relief or 3D pocket toolpath: three-axis moves with only the
    // words that change, lifts where the generator marked them (the
    // vertexCodes list), a fast approach before deep plunges and links along
    // the floor cut instead of lifted. `lastPath` ends the toolpath at the
    // safe height instead of the start height.
    std::string getGCodeRelief(GCodeGeometry* geometry, const ContourParam& param, bool lastPath);
    // The relief written with arcs: exactly getGCodeToArc.
    std::string getGCodeReliefToArc(GCodeGeometry* geometry, const ContourParam& param,
                                    bool lastPath);
    // A rotary V-relief toolpath: the relief writer with the A axis turned
    // to the geometry's rotary angle at the start (before or after the start
    // position, as `rotaryStartMove` says), and in roughing toolpaths moves
    // that stay more than a step down above the entry depth written as
    // rapids.
    std::string getGCodeRotationVRelief(GCodeGeometry* geometry, const ContourParam& param,
                                        bool lastPath);
    // A tangential knife toolpath: the C axis turned to each point's angle
    // (the vertexValues list) before the knife moves there.
    std::string getGCodeTangentialCut(GCodeGeometry* geometry, const ContourParam& param,
                                      bool lastPath);

    // A laser engraving of a picture lying on `geometry` (its second corner
    // is pixel (0, 0), rows run towards smaller Y, pixels `toolRadius`
    // apart): a row raster for a scan angle (`parallelAngle`) of 0 or
    // +-180, a column raster otherwise; one-direction for `contourType` 2,
    // back and forth otherwise. Every pixel that is not pure white is burned
    // at `spindleSpeed`. A record that is not a laser's (`toolType` other
    // than -1) gets "G1 S0" alone. `last` is not used.
    std::string getGCode(PlaneGeometry* geometry, const ContourParam& param, const QImage& image,
                         bool last);

    // A rotary carving toolpath about the X axis: X along the axis, Z the
    // signed distance from it (negative for a vertex with a side flag in
    // `vertexFlags`), A from `vertexCodes` (thousandths of a degree), the
    // cutting feed scaled by `vertexValues`. The moves are collected, thinned
    // and closed by a rapid to the safe height and one across to Y clear of
    // `contentBox` (the workspace's content, from the export). Throws
    // std::invalid_argument, writing nothing, when a list is shorter than
    // the positions. `last` is not used.
    std::string getGCodeForAaxis(GCodeGeometry* geometry, const ContourParam& param, bool last,
                                 const glm::AABB& contentBox);

    // --- simple program writers, called by nothing in the program ---
    // A laser program over point lists (the points' x and z as X and Y):
    // "G90", a rapid to the first point, every point that differs from the
    // last one seen at power 100, back to the first point, "M5".
    std::string get(const std::vector<std::vector<glm::vec3>>& paths);
    // A program over a segment geometry: the start of every move, and the
    // end of the last, as one line each (the vertices' x, z, y as X, Y, Z),
    // a rapid at `feedRate` for a yellow move, a feed at `plungeFeedRate`
    // otherwise. Throws std::invalid_argument for an odd vertex count or a
    // short colour list.
    std::string get(const GCodeGeometry* geometry, const ContourParam& param);
    // One laser line: "G0 X.. Y.. S0" for power 0; otherwise "X.. Y.. S<power>",
    // led by "G1 " on the first line after a power-0 line. Coordinates as
    // scaledText. Throws std::invalid_argument for a power outside 0 to 9999.
    void WriteGcodeString2(std::string& out, double x, double y, int power);
    // The older milling writer: drill toolpaths plainly, milling toolpaths
    // with their cutting runs written through the segment fitting (G2/G3
    // with I and J where the points lie on a circle).
    std::string getGCodeNew(GCodeGeometry* geometry, const ContourParam& param, bool last);
    // Appends `text` unchanged.
    void appendTo(std::string& out, const std::string& text);

    // Tool number of the last tool change written; -1 = none yet.
    int32_t lastToolNumber = -1;
    // S value last written; 0 forces the next S word.
    float lastSpindle = 0.0f;
    // Height the machine was last sent to, retracts included.
    float currentZ = 0.0f;
    // F value last written; 0 forces the next F word.
    float lastFeed = 0.0f;
    // Last toolpath point written (the nominal point, not a retract height).
    float lastX = 0.0f;
    float lastY = 0.0f;
    float lastZ = 0.0f;
    // "M321" written and not yet undone by "M322".
    bool laserMode = false;
    // The height the tool stands at between toolpaths: where the last
    // toolpath's closing (or an opening's lift) left it. NaN where nobody
    // knows: at a job's start, after a tool change or a laser toolpath, and
    // once a toolpath has gone down from it. Every toolpath lifts to its
    // safe height before its first move across the work unless the tool
    // stands there or higher.
    float clearedZ = std::numeric_limits<float>::quiet_NaN();

    // The laser program writers' memory: the last point the point-list get
    // saw, and whether a "G1 " has led a line since the last power-0 line.
    glm::vec3 laserProgramLastPoint{0.0f, -1.0f, 0.0f};
    bool laserProgramCutting = false;

    // Relief and knife toolpaths: the first cutting point of the toolpath,
    // and the height of its first plunge, renewed when a rapid comes back
    // over that point. The rotary V-relief writer measures its roughing
    // rapids from that height; a toolpath that plunges nowhere keeps the
    // values of the one before.
    glm::vec3 entryPosition{0.0f};
    float entryReturnZ = 0.0f;
};
