// PathGenerator's G-code lines, their file, the time estimate and the laser
// objects of its result holder.
#include "toolpath/engine/GCodeObjects.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/TimeEstimate.h"

#include "geometry/SafeFileWrite.h"

std::vector<std::string> PathGenerator::getGCode() const
{
    // removePreviousPreviews() resets pathHelper, so until a strategy makes a new one there are no
    // lines to give.
    if (!pathHelper)
        return {};
    return pathHelper->gcodeLines;
}

bool PathGenerator::saveGCode(const std::string& path) const
{
    // The whole program is joined in memory and written in one call, with a line end after the
    // last line too. Without a pathHelper the text is empty, and the write still takes place.
    std::string text;
    if (pathHelper) {
        for (const std::string& line : pathHelper->gcodeLines) {
            text += line;
            text += '\n';
        }
    }
    std::string error;
    return Utility::writeFileReplacing(path, text.data(), text.size(), error);
}

double
PathGenerator::getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                        ContourParam param) const
{
    return OffsetEngine::estimateProcessingTime(vertices, param);
}

std::unique_ptr<GCodeHelper> PathGenerator::getGcodeHelper() const
{
    // A caller must test for null; a helper that is returned holds at least one object.
    if (!pathHelper || pathHelper->vertices.empty())
        return nullptr;
    auto helper = std::make_unique<GCodeHelper>();
    for (const PathVertex& v : pathHelper->vertices) {
        const glm::vec3 point(static_cast<float>(v.x), static_cast<float>(v.y), 0.0f);
        // Only kCut turns the laser on; every other kind of move becomes a plain move. Height is
        // dropped, since each point is set to z 0.
        if (v.moveKind == PathVertex::kCut)
            helper->addGCodeObject(new GImageCodeLaserON(point));
        else
            helper->addGCodeObject(new GImageCodeMove(point));
    }
    return helper;
}
