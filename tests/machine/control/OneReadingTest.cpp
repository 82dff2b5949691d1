// A job file and a typed line are read alike: the program reader that
// loads a job (libcutsim's) and the travel check of the console and of
// Run (TravelPath) both go through the one interpreter, probes included,
// so a line the console checks is one a job may hold, and both place
// each move at the same point.
#include "machine/control/JobTravelCheck.h"
#include "machine/control/TravelPath.h"

#include "cutsim/CNC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const double kZero[4] = {0, 0, 0, 0};

std::string loadRefusal(const std::string& program)
{
    try {
        cutsim::CNC job(program, "job.nc", false, false, false, false);
    } catch (const std::exception& refusal) {
        return refusal.what();
    }
    return {};
}

// The box of the points the job reader's moves end at.
TravelBox readerBox(const cutsim::CNC& job)
{
    TravelBox box;
    for (const cutsim::CNCMove& move : job.moves) {
        for (int i = 0; i < 3; ++i)
            box.add(i, move.programPosition[i]);
        box.add(3, move.a);
    }
    return box;
}

std::string hundredths(int value)
{
    const int whole = std::abs(value);
    const std::string cents = std::to_string(whole % 100);
    return (value < 0 ? "-" : "") + std::to_string(whole / 100) + "." +
           (cents.size() < 2 ? "0" : "") + cents;
}

} // namespace

TEST(OneReading, AJobWithAProbeLoadsAndIsCheckedAsTheConsoleChecksIt)
{
    const std::string program = "G0 X10 Y10 Z5\nG38.2 Z-5 F100\nX20\nG1 Y30 F300\n";
    EXPECT_EQ(loadRefusal(program), "");
    const cutsim::CNC job(program, "job.nc", false, false, false, false);
    ASSERT_EQ(job.moves.size(), 4u);
    // The probe is the feed move to its target; the rapid in force before
    // it holds again on the next line.
    EXPECT_EQ(job.moves[1].command, "G1");
    EXPECT_FLOAT_EQ(job.moves[1].programPosition.z, -5.0f);
    EXPECT_EQ(job.moves[2].command, "G0");
    EXPECT_EQ(job.moves[3].command, "G1");

    const JobTravel travel = readJobTravel(program, kZero, kZero);
    EXPECT_EQ(travel.reason, "");
    EXPECT_DOUBLE_EQ(travel.box.min[2], -5.0);
    EXPECT_DOUBLE_EQ(travel.box.max[0], 20.0);

    // What neither reads, neither takes: the same reason from both.
    const std::string unread = "G0 X1\nG38.2 G0 Z-5\n";
    EXPECT_EQ(loadRefusal(unread), "G-code line 2: G38.2 and G0 contradict each other");
    EXPECT_EQ(readJobTravel(unread, kZero, kZero).reason,
              "line 2: G38.2 and G0 contradict each other");
    EXPECT_EQ(readJobTravel("G28 G38.3 Z-5\n", kZero, kZero).reason,
              "line 1: G28 and G38.3 both take the line's axis words");
}

// Over seeded programs of rapids, feeds and probes (each of G38.2 to
// G38.5) with any axes, relative and inch blocks among them: the job
// reader loads each program the travel check reads, and the points both
// reach make the same box.
TEST(OneReading, TheJobReaderAndTheTravelCheckReachTheSamePoints)
{
    std::mt19937 random(6029);
    std::uniform_int_distribution<int> value(-30000, 30000);
    const char* const motions[] = {"G0", "G1", "G38.2", "G38.3", "G38.4", "G38.5", ""};
    for (int family = 0; family < 200; ++family) {
        std::string program = "G1 X0 Y0 Z0 F500\n";
        for (int line = 0; line < 12; ++line) {
            switch (random() % 8) {
            case 0:
                program += random() % 2 ? "G91\n" : "G90\n";
                continue;
            case 1:
                program += random() % 2 ? "G20\n" : "G21\n";
                continue;
            default:
                break;
            }
            std::string words = motions[random() % 7];
            const unsigned axes = 1 + random() % 7;
            for (int i = 0; i < 3; ++i) {
                if (axes & (1u << i))
                    words += std::string(words.empty() ? "" : " ") + "XYZ"[i] +
                             hundredths(value(random));
            }
            if (random() % 3 == 0)
                words += " F" + std::to_string(100 + random() % 900);
            program += words + "\n";
        }
        SCOPED_TRACE(program);
        const JobTravel travel = readJobTravel(program, kZero, kZero);
        ASSERT_EQ(travel.reason, "");
        ASSERT_EQ(loadRefusal(program), "");
        const TravelBox reached =
            readerBox(cutsim::CNC(program, "job.nc", false, false, false, false));
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(reached.moves(i), travel.box.moves(i)) << "XYZ"[i];
            const double tolerance = 1e-6 * std::max(1.0, std::fabs(travel.box.min[i])) + 1e-3;
            EXPECT_NEAR(reached.min[i], travel.box.min[i], tolerance) << "XYZ"[i];
            EXPECT_NEAR(reached.max[i], travel.box.max[i], tolerance) << "XYZ"[i];
        }
    }
}
