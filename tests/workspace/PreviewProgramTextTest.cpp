// The program an operation stores for its toolpath preview is the program
// the job export writes for it: the plate job's contour (with holding tabs)
// and two-tool pocket, each stored and exported alone, with and without arc
// fitting; and the stored program repeats no point and moves below the
// start height only at a cutting or plunge feed.

#include "tests/workspace/PlateJobExport.h"
#include "tests/workspace/ProgramMoves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using brenwick::test::ProgramMove;

// The lines the job writes for its one operation: after the operation's
// start marker, before the end lines.
std::string jobMotionBlock(const std::string& job)
{
    const std::string marker = ";@KSW|TOOLPATH_START|toolpath_number=1\n";
    const std::string ending = "M05\nG28\nM02\n";
    const std::size_t from = job.find(marker);
    const std::size_t to = job.rfind(ending);
    if (from == std::string::npos || to == std::string::npos || to < from + marker.size())
        return "(no operation block in the job)";
    return job.substr(from + marker.size(), to - from - marker.size());
}

TEST(PreviewProgramText, StoredProgramIsTheExportedOperation)
{
    EngineHeightsGuard saved;
    brenwick::test::setPlateJobProject();
    Application app(800, 600);
    // The view answers the export's picture request at once.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(200, 200, 200));
    app.onOffscreenRequest = [&app, &picture] { app.takeOffscreenRequest().done(picture); };
    Contour2DPath contour;
    Pocket2DPath pocket;
    ASSERT_NO_FATAL_FAILURE(
        brenwick::test::generatePlateJob(app, glm::vec3(0.0f), contour, pocket));
    Interaction& facade = *Interaction::getInstance();
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();

    for (const bool arcs : {false, true}) {
        project.bEnableArcFit = arcs;
        for (Paths* path : {static_cast<Paths*>(&contour), static_cast<Paths*>(&pocket)}) {
            const std::string name = path->getPathName().toStdString() + (arcs ? " with arcs" : "");
            facade.SetGcodeStringToPath(path);
            const std::string stored = path->getGcodeString();
            ASSERT_FALSE(stored.empty()) << name;
            EXPECT_EQ(stored, jobMotionBlock(facade.exportPathsToGcode({path}, false, arcs)))
                << name;

            const float startZ = static_cast<float>(path->getSafePosition().getStartZ());
            const std::vector<ProgramMove> moves = brenwick::test::programMoves(stored);
            ASSERT_GT(moves.size(), 10u) << name;
            for (std::size_t i = 1; i < moves.size(); ++i) {
                const ProgramMove& before = moves[i - 1];
                const ProgramMove& move = moves[i];
                // No cutting point is written twice.
                if (move.code == 1) {
                    EXPECT_FALSE(move.x == before.x && move.y == before.y && move.z == before.z)
                        << name << ": line " << i << " \"" << move.line << "\" repeats a point";
                }
                // Rapids only lift out of the stock or travel above the start
                // height; every other move below it is fed.
                if (move.code == 0) {
                    EXPECT_GE(move.z, startZ) << name << ": rapid \"" << move.line << "\"";
                    if (move.movesPlane) {
                        EXPECT_GE(before.z, startZ) << name << ": rapid \"" << move.line << "\"";
                    }
                } else {
                    EXPECT_TRUE(move.feed.has_value()) << name << ": \"" << move.line << "\"";
                }
            }
        }
    }
    ProjectManager::getInstance().resetProjectInfo();
}

} // namespace
