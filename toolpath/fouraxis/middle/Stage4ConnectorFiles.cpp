// The connector and the program writer run from their exchange files.

#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"
#include "toolpath/fouraxis/middle/Stage4ExchangeFiles.h"

namespace Path4d {

// Wraps the in-memory overload between a read and a write, so both ways share the same checks and
// the same exceptions.
Stage4ConnectionResult MiddleToolStage4Connector::Build(const std::filesystem::path& regionsPath,
                                                        const std::filesystem::path& connectedPath,
                                                        const FourAxisContours::TriangleMesh& mesh,
                                                        const ToolGeometry& tool,
                                                        const Stage4ConnectionSettings& settings)
{
    // The vector returned by the reader selects the overload that takes segments, so this is not a
    // recursive call.
    Stage4ConnectionResult result = Build(ReadStage4Regions(regionsPath), mesh, tool, settings);
    // The result keeps its segments after the write, so the caller also gets the path and counters
    // in memory.
    WriteStage4ConnectedPath(connectedPath, result.segments);
    return result;
}

std::size_t MiddleToolStage4Connector::WriteGCode(const std::filesystem::path& connectedPath,
                                                  const std::filesystem::path& output,
                                                  const ToolGeometry& tool, double feed,
                                                  bool simultaneous)
{
    // Ends in the same writer as the in-memory overload, whose block count is returned.
    return WriteMiddleProgram(ReadStage4ConnectedPath(connectedPath), output, tool, feed,
                              simultaneous);
}

} // namespace Path4d
