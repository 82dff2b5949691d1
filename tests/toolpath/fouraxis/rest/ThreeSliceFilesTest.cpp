// The three diagnostic CSV files of the middle tool's slice selection.

#include "tests/toolpath/fouraxis/rest/RestSliceFixtures.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceData.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

namespace rt = brenwick::test::rest;
using Path4d::MiddleToolThreeSliceData;
using Path4d::PoseMotion;
using Path4d::ThreeSliceSelection;
using Path4d::ToolpathKind;

// Builds selections by hand instead of running the slice selection, passes them to the three CSV
// writers and compares the text read back from a temporary folder. The header constants begin each
// expected file, so a change of columns has to be made here and in the expected rows together. The
// writers share one signature, which lets the empty-selection and failure tests run them from a
// table. The row tests fix number format, column order, which rows are left out and how offset
// levels are counted.
const char* const kRotaryHeader =
    "index,layer,offset_level,motion,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,angle_deg,"
    "angle_unwrapped_deg\n";
const char* const kSafetyHeader =
    "index,layer,offset_level,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,minimum_clearance_mm,"
    "center_inside_slice,endpoint_connection\n";
const char* const kBridgeHeader =
    "gap_index,layer,sample_index,sample_count,cl_x,cl_y,cl_z,ae_x,ae_y,ae_z,bs_x,bs_y,bs_z,"
    "ae_dir_x,ae_dir_y,ae_dir_z,bs_dir_x,bs_dir_y,bs_dir_z,ae_hit_x0,ae_hit_y0,ae_hit_x1,"
    "ae_hit_y1,bs_hit_x0,bs_hit_y0,bs_hit_x1,bs_hit_y1\n";

using Writer = void (*)(const ThreeSliceSelection&, const std::filesystem::path&);

TEST(ThreeSliceFiles, EmptySelectionsGiveTheHeaderOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    const struct
    {
        Writer write;
        const char* header;
    } files[] = {{MiddleToolThreeSliceData::WriteRotaryOffsetCsv, kRotaryHeader},
                 {MiddleToolThreeSliceData::WriteOffsetSafetyCsv, kSafetyHeader},
                 {MiddleToolThreeSliceData::WriteBridgeSafetyCsv, kBridgeHeader}};
    // Offsets on a slice that is not listed take no part.
    ThreeSliceSelection unlisted;
    unlisted.RotaryOffsets.push_back(rt::pose(3, {1, 2, 3}));
    for (const auto& file : files) {
        file.write(ThreeSliceSelection(), folder / "out.csv");
        EXPECT_EQ(rt::readText(folder / "out.csv"), file.header);
        // The second write goes to the path that already holds a header. It must replace the file,
        // since an appending writer would leave two headers and fail the comparison.
        file.write(unlisted, folder / "out.csv");
        EXPECT_EQ(rt::readText(folder / "out.csv"), file.header);
    }
}

TEST(ThreeSliceFiles, RotaryOffsetRowsByLevel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path path = dir.filePath("rotary.csv").toStdString();

    ThreeSliceSelection s;
    s.SliceLayers = {4, 6};
    // The unwrapped angle is set one full turn above the plain one, so swapped columns would show:
    // pi gives 180 and 540 degrees, -pi/2 gives -90 and 270. The direction stays at -X whatever
    // the angle, so the expected values hold only if the stored angles are printed and not worked
    // out from the direction.
    auto offset = [](int slice, int loop, PoseMotion motion, float angle) {
        Path4d::ToolPose p =
            rt::pose(slice, {1.5f, -0.25f, 2}, {-1, 0, 0}, motion, ToolpathKind::Roughing, loop);
        p.Angle = angle;
        p.UnwrappedAngle = angle + Math::kTwoPiF;
        return p;
    };
    // Levels count down from the highest loop of the pose's own slice. In slice 4 loop 2 is level
    // 0 and loop 1 is level 1; loop 5 is alone in slice 6 and so is level 0 there. The motion made
    // from 7 checks that a value other than cut or retract is printed as transfer.
    s.RotaryOffsets = {
        offset(4, 2, PoseMotion::Cut, Math::kPiF), offset(4, 1, PoseMotion::Transfer, 0.0f),
        offset(6, 5, PoseMotion::Retract, 0.0f), offset(4, 1, PoseMotion(7), -Math::kPiF / 2.0f)};
    // Without OffsetsOnly the highest loop of each slice (level 0) is left
    // out, so indices 0 and 2 are missing.
    MiddleToolThreeSliceData::WriteRotaryOffsetCsv(s, path);
    EXPECT_EQ(rt::readText(path),
              std::string(kRotaryHeader) +
                  "1,4,1,transfer,1.500000,-0.250000,2.000000,-1.000000,0.000000,0.000000,"
                  "0.000000,360.000000\n"
                  "3,4,1,transfer,1.500000,-0.250000,2.000000,-1.000000,0.000000,0.000000,"
                  "-90.000000,270.000000\n");
    // Now no loop is set aside as level 0, so all levels rise by one and all four rows appear:
    // loop 2 becomes level 1, loop 1 level 2, and loop 5 of slice 6 level 1. The index remains the
    // position in RotaryOffsets, so a pose has the same index in both modes.
    s.OffsetsOnly = true;
    MiddleToolThreeSliceData::WriteRotaryOffsetCsv(s, path);
    const std::string text = rt::readText(path);
    // The leading line break ties the match to the start of a row; without it the text could match
    // in the middle of another one.
    EXPECT_NE(text.find("\n0,4,1,cut,1.500000,-0.250000,2.000000,-1.000000,0.000000,0.000000,"
                        "180.000000,540.000000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n1,4,2,transfer,"), std::string::npos);
    EXPECT_NE(text.find("\n2,6,1,retract,"), std::string::npos);
    EXPECT_NE(text.find("\n3,4,2,transfer,"), std::string::npos);
}

TEST(ThreeSliceFiles, SafetyRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    ThreeSliceSelection s;
    Path4d::OffsetSafetyRecord r;
    // The largest 64-bit value shows that the index is printed unsigned and in full; a trip
    // through a signed type or a double would change the digits. The negative layer checks the
    // opposite, that its sign is kept.
    r.Index = 18446744073709551615ull;
    r.Layer = -2;
    r.OffsetLevel = 3;
    r.ToolPosition = {1.5f, -0.25f, 0};
    r.ToolDirection = {0, 1, 0};
    r.EndpointConnection = true;
    s.OffsetSafety.push_back(r);
    MiddleToolThreeSliceData::WriteOffsetSafetyCsv(s, folder / "safety.csv");
    EXPECT_EQ(rt::readText(folder / "safety.csv"),
              std::string(kSafetyHeader) +
                  "18446744073709551615,-2,3,1.500000,-0.250000,0.000000,0.000000,1.000000,"
                  "0.000000,0.000000,0,1\n");

    // Positions and the start hit use a different number in each place, so exchanged columns would
    // be noticed. The ae columns take the gap's start and the bs columns its end. GapEndHit is
    // left unset and must come out as four zeros.
    Path4d::BridgeSafetyRecord b;
    b.GapIndex = 7;
    b.Layer = 4;
    b.SampleIndex = 1;
    b.SampleCount = 50;
    b.ToolPosition = {1, 2, 3};
    b.GapStart = {4, 5, 6};
    b.GapEnd = {7, 8, 9};
    b.GapStartDirection = {1, 0, 0};
    b.GapEndDirection = {0, 1, 0};
    b.GapStartHit = {0.5f, 1.5f, 2.5f, 3.5f};
    s.BridgeSafety.push_back(b);
    MiddleToolThreeSliceData::WriteBridgeSafetyCsv(s, folder / "bridge.csv");
    EXPECT_EQ(rt::readText(folder / "bridge.csv"),
              std::string(kBridgeHeader) +
                  "7,4,1,50,1.000000,2.000000,3.000000,4.000000,5.000000,6.000000,7.000000,"
                  "8.000000,9.000000,1.000000,0.000000,0.000000,0.000000,1.000000,0.000000,"
                  "0.500000,1.500000,2.500000,3.500000,0.000000,0.000000,0.000000,0.000000\n");
}

TEST(ThreeSliceFiles, AFileThatCannotBeWrittenFailsNamingIt)
{
    struct Case
    {
        Writer write;
        const char* prefix;
    };
    const Case cases[] = {
        {MiddleToolThreeSliceData::WriteRotaryOffsetCsv,
         "Unable to write middle-tool rotary offset CSV: "},
        {MiddleToolThreeSliceData::WriteOffsetSafetyCsv, "Unable to write offset safety CSV: "},
        {MiddleToolThreeSliceData::WriteBridgeSafetyCsv, "Unable to write bridge safety CSV: "},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The parent folder does not exist, so opening the file fails.
    std::vector<std::string> targets{dir.filePath("missing/out.csv").toStdString()};
    // A device that takes no bytes: the open succeeds, the write fails.
    if (std::filesystem::exists("/dev/full"))
        targets.push_back("/dev/full");
    for (const std::string& target : targets)
        for (const Case& c : cases) {
            SCOPED_TRACE(target);
            try {
                // An empty selection is enough, because the header alone has to be written. So
                // short a text can sit in a stream's buffer until it is flushed, so on the full
                // device a check of the open alone would not notice the failure.
                c.write(ThreeSliceSelection(), target);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), c.prefix + target);
            }
        }
    // A writer must report the missing folder and not create it.
    EXPECT_FALSE(std::filesystem::exists(dir.filePath("missing").toStdString()));
}

} // namespace
