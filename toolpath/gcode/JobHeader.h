#pragma once
// The structured comment block that opens every G-code job (";@KSW|BEGIN" to
// ";@KSW|END"): machine, material, stock, work origin, program version,
// units, feed limit, the cutters, the estimated time and the toolpaths. The
// Device page reads it back from the first lines of a job file, so the
// record names, the field order and the "|" separators are fixed.
//
// The project sits above the toolpath libraries, so the caller hands the
// project values in as a plain record (JobHeaderProject). Values are written
// as they are, "|" included, except that CR, LF and every other control
// character become a blank: a name from a cutter file or a project must
// never start a line of its own in a file that a machine runs.

#include <QList>
#include <QString>

#include <cstdint>
#include <string>

class Paths;

struct JobHeaderProject
{
    // The machine record.
    QString machineId;    // g_ID
    QString machineModel; // model
    double maxFeedRate = 0.0;
    // The stock's material: its grade, record and sub-category.
    QString materialSpecId;   // materialspec.gId
    QString materialSpecName; // materialspec.materialName
    // materialspec.materialShape: "R" a block, "C" a round bar; a size of
    // the other shape than the stock's does not describe the stock.
    QString materialSpecShape;
    // materialspec's own sizes; all 0 when the entry has none (the user's
    // "other" size, or no entry).
    double materialSpecLength = 0.0;
    double materialSpecWidth = 0.0;
    double materialSpecHeight = 0.0;
    double materialSpecDiameter = 0.0;
    QString materialName;     // material.name
    QString materialCategory; // materialobj.materialSubcategoryName
    QString materialId;       // material.id
    // The stock: shape 0 is a round bar, anything else a block; all four
    // sizes are written whatever the shape.
    int32_t stockShape = 1;
    double length = 0.0;
    double width = 0.0;
    double height = 0.0;
    double diameter = 0.0;
    // The work-origin code (table in originFor).
    int32_t originCode = 0;
    // "Version/version" of the server settings file; empty when missing.
    QString version;
};

// The origin line's name and position for a code and a stock: the top
// corners at +H/2, the bottom ones at -H/2 with x mirrored (the Device page
// reads them so), codes 11 to 14 "leftCenter", anything else empty at 0.
struct JobHeaderOrigin
{
    const char* name;
    float x;
    float y;
    float z;
};
JobHeaderOrigin jobHeaderOrigin(int32_t code, double length, double width, double height);

// The whole block, each line ended by a line feed, in UTF-8; numbers as
// plain decimals of six significant digits. Throws std::invalid_argument
// for a size, feed or time that is not finite.
std::string buildJobHeader(const JobHeaderProject& project, const QList<Paths*>& paths);

// Sets the TIME line of a whole job (header and program) to the time of
// the job's own moves (gcode::programSeconds): what the machine will take,
// whatever the generators estimated. Rapids run at the header's
// MAXFEEDRATE, or at `defaultRapidFeed` where the header gives none. A text
// without a TIME line in its header is left as it is.
void stampJobTime(std::string& job, double defaultRapidFeed);

// Drops from the header of a whole job the TOOL lines, and the TOOLPATH
// lines, of cutter numbers its program never changes to ("T<n> M6"): an
// operation's second cutter that made no move is listed by the operation
// but cuts nothing. The laser's number 0, and a job whose program changes
// to no cutter at all (a burn), keep their lines.
void keepCalledTools(std::string& job);

// The program version from "setting.ini" in the server settings folder
// (AppSettings); empty when the file or the key is missing.
QString jobHeaderProgramVersion();
