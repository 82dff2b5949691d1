// Damaged and hostile board files: every truncation of a layer and of a
// drill file, and the inputs that once cost memory, time or stack, end in
// a result or a clear error, never a crash.

#include "tests/import/gerber/BoardFiles.h"

#include "scene/Mesh.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using boardtest::BoardFileTest;
using boardtest::errorOf;
using boardtest::gerberLayer;

// Takes board texts along the whole path from a file on disk to meshes and compares the error text
// that comes out, where "" means that nothing was thrown. Both tests go through readAndMesh, which
// writes the text, loads it and builds the meshes. The fixture's reader serves all calls within
// one test, so a load also has to replace what the load before it left in the layers.
class GerberRobustness : public BoardFileTest
{
protected:
    // Reads and meshes the text; returns the error text or "".
    std::string readAndMesh(const std::string& name, const std::string& text)
    {
        const std::string file = write(name, text);
        return errorOf([&] {
            // A load that returns false skips the meshing and still gives "", so an empty result
            // means no exception, not that a layer was read. The caller owns the meshes and
            // deletes them here.
            if (reader.load(file))
                for (Mesh* m : reader.toMeshes())
                    delete m;
        });
    }
};

// The G03 arc runs from (10, 0) to (10, 5) about (10, 2.5), a half circle. D14 gives the macro $1
// = 1.2, so $2 becomes 0.6.
const std::string kCopper = gerberLayer(
    "%AMTHERM*1,1,$1,0,0*$2=$1x0.5*21,1,$2,0.1,0,0,45*%\n"
    "%ADD10C,0.25*%\n%ADD11R,1X0.5*%\n%ADD12O,1X2*%\n%ADD13P,1X8X22.5*%\n%ADD14THERM,1.2*%\n"
    "D10*\nX0Y0D02*\nG01X100000Y0D01*\nG03X100000Y50000I0J25000D01*\nG75*\n"
    "D11*\nX20000Y20000D03*\nD12*\nX30000D03*\nD13*\nX40000D03*\nD14*\nX50000D03*\n"
    "%LPC*%\nD10*\nX60000Y20000D03*\n%LPD*%\nG36*\nX0Y60000D02*\nX10000Y60000D01*\n"
    "X10000Y70000D01*\nX0Y60000D01*\nG37*\n");
const std::string kDrill = "M48\n;FILE_FORMAT=2:4\nINCH,TZ\nT1C0.0315\nT2C0.04\n%\nT1\n"
                           "X001000Y001000\nR3X001000\nT2\nG00X0Y0\nG01X010000Y0\n"
                           "X1Y1G85X5Y1\nM30\n";

TEST_F(GerberRobustness, EveryTruncationEndsCleanly)
{
    for (const auto& [name, text] : {std::pair{"t.gbr", kCopper}, std::pair{"t.drl", kDrill}}) {
        EXPECT_EQ(readAndMesh(name, text), "") << name;
        // Cut 0 is the empty file; the whole text was read above and must give no error.
        for (std::size_t cut = 0; cut < text.size(); ++cut) {
            const std::string error = readAndMesh(name, text.substr(0, cut));
            if (!error.empty()) {
                // A failed read leaves nothing behind.
                EXPECT_TRUE(reader.layers.empty()) << name << " cut at " << cut;
            }
        }
    }
}

TEST_F(GerberRobustness, HostileInputsGetClearErrors)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"line.gbr", gerberLayer("X" + std::string(1 << 20, '7') + "Y0D02*\n"), "stod"},
        {"signs.gbr", gerberLayer("X" + std::string(1 << 20, '-') + "1Y0D02*\n"), ""},
        {"blank.gbr", std::string(1 << 20, ' ') + "\n" + gerberLayer(""), ""},
        {"hugeD.gbr", gerberLayer("%ADD999999999C,1*%\n"),
         "D code 999999999 is outside the limits 10 to 99999"},
        {"hugeT.drl", "M48\nT999999999C1\n%\n",
         "Tool number 999999999 is outside the limits 0 to 9999"},
        {"digits.drl", "M48\n;FILE_FORMAT=99:99\n%\nX1\n",
         "The number format asks for 99 digits, more than the limit of 9"},
        {"nested.gbr",
         gerberLayer("%AMN*1,1," + std::string(50000, '(') + "1" + std::string(50000, ')') +
                     ",0,0*%\n%ADD10N*%\n"),
         "Aperture macro field nests parentheses deeper than the limit of 64"},
        {"repeat.drl", "M48\n%\nR2000000000X1\n",
         "A repeat count of 2000000000 is above the limit of 100000"},
        {"poly.gbr", gerberLayer("%ADD10P,1X1000000000*%\nD10*\nX0Y0D03*\n"), ""},
        {"arc.gbr", gerberLayer("%ADD10C,1*%\nD10*\nX0Y0D02*\nG02X0Y0I999999999J0D01*\n"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAndMesh(c.name, c.text), c.error);
    }
}

} // namespace
