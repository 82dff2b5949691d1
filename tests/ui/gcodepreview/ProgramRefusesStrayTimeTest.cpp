// The programs' time scans read a program's start and end as the program
// readers do: a leading byte-order mark is no part of the first line, and
// a "%" the program did not open, with code after it, is refused at the
// mark (the preview's scan) or moves nothing (the header's time, which
// reads what the readers refuse line by line).
#include "render/gcodepreview/GcodeSourceScan.h"
#include "toolpath/gcode/ProgramTime.h"

#include "cutsim/ProgramRefusal.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The length the preview's scan times, feeds and rapids alike.
double scannedLength(const std::string& text)
{
    std::istringstream in(text);
    double length = 0.0;
    for (const Controller::TimeSegment& segment : Controller::scanSource(in).timeSegments)
        length += segment.distance;
    return length;
}

std::string scanError(const std::string& text)
{
    try {
        scannedLength(text);
    } catch (const cutsim::ProgramRefusal& refusal) {
        return refusal.what();
    }
    return "";
}

TEST(ProgramRefusesStray, TheTimeScansReadPastALeadingByteOrderMark)
{
    const std::string mark = "\xEF\xBB\xBF";
    const char* const programs[] = {
        "G0 X0 Y0 Z5\nG1 X60 F600\n",
        ";@KSW|BEGIN\n;@KSW|END\nG1 X0 Y0 Z0 F600\nG1 X30\n",
        "%\nG1 X0 Y0 Z0 F600\nG1 X10\n%\nG1 X100\n",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        EXPECT_EQ(scanError(mark + program), "");
        const double plain = scannedLength(program);
        EXPECT_GT(plain, 0.0);
        EXPECT_DOUBLE_EQ(scannedLength(mark + program), plain);
        EXPECT_DOUBLE_EQ(gcode::programSeconds(mark + program, 6000.0),
                         gcode::programSeconds(program, 6000.0));
    }
    // The header time stops where an opened tape closes, as the readers do.
    EXPECT_DOUBLE_EQ(gcode::programSeconds(mark + programs[2], 6000.0),
                     gcode::programSeconds("G1 X0 Y0 Z0 F600\nG1 X10\n", 6000.0));
}

TEST(ProgramRefusesStray, TheTimeScansTakeAPercentAfterTheFirstCodeLineAsTheReadersDo)
{
    const std::string stray = "G1 X0 Y0 Z0 F600\nG1 X10\n%\nG1 X100\n";
    EXPECT_EQ(scanError(stray),
              "G-code line 3: the read stops at this '%', which comes after the program's first "
              "code line, so line 4 and the code after it would not be read; a '%' that ends a "
              "program also opens it, on a line before its code");
    // Where nothing follows, the mark ends the program as it stands.
    EXPECT_EQ(scanError("G1 X0 Y0 Z0 F600\nG1 X10\n%\n(end)\n"), "");
    EXPECT_DOUBLE_EQ(scannedLength("G1 X0 Y0 Z0 F600\nG1 X10\n%\n(end)\n"), 10.0);
    // The header's time passes over the refused mark as over any refused
    // line: it times every move the text holds.
    EXPECT_DOUBLE_EQ(gcode::programSeconds(stray, 6000.0), 100.0 / 10.0);
}

} // namespace
