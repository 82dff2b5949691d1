#pragma once
// Programs made in code for the preparation, sweep and session tests: a
// stock box, flat cutters with their profiles, and moves.
#include "cutsim/CNC.h"
#include "cutsim/CompressVolume.h"
#include "cutsim/OpenClCacheContext.h"
#include "cutsim/ToolMapsOpenCL.h"

#include <glm/common.hpp>

#include <atomic>
#include <string>
#include <vector>

namespace cutsim::test {

// A flat end mill numbered `number`, its flutes `flute` long.
inline CNCToolInfo flatEndMill(int number, float diameter, float flute)
{
    CNCToolInfo tool;
    tool.number = number;
    tool.type = "flat end";
    tool.diameter = diameter;
    tool.fluteLength = flute;
    tool.shoulderLength = flute;
    tool.handleDiameter = diameter;
    BuildToolProfile(tool);
    return tool;
}

struct MoveSpec
{
    const char* command;
    glm::vec3 position;
    int tool = 1;
    int toolpath = 1;
    float a = 0.0f;
};

inline CNCMove makeMove(const MoveSpec& spec)
{
    CNCMove move;
    move.command = spec.command;
    move.position = spec.position;
    move.programPosition = spec.position;
    move.toolNumber = spec.tool;
    move.toolpathNumber = spec.toolpath;
    move.a = spec.a;
    return move;
}

// A program on a stock box from the origin to `stockMax`, with the tools
// listed and the moves given.
inline CNC makeProgram(const glm::vec3& stockMax, const std::vector<CNCToolInfo>& tools,
                       const std::vector<MoveSpec>& moves)
{
    CNC cnc;
    cnc.hasStockBounds = true;
    cnc.stockMin = glm::vec3(0.0f);
    cnc.stockMax = stockMax;
    for (const CNCToolInfo& tool : tools) {
        cnc.toolIndex[tool.number] = static_cast<std::uint32_t>(cnc.tools.size());
        cnc.tools.push_back(tool);
    }
    for (const MoveSpec& spec : moves)
        cnc.moves.push_back(makeMove(spec));
    if (!cnc.moves.empty()) {
        cnc.hasToolpathBounds = true;
        cnc.toolpathMin = cnc.toolpathMax = cnc.moves.front().position;
        for (const CNCMove& m : cnc.moves) {
            cnc.toolpathMin = glm::min(cnc.toolpathMin, m.position);
            cnc.toolpathMax = glm::max(cnc.toolpathMax, m.position);
        }
    }
    return cnc;
}

// Stands in for the OpenCL batch: records each call with the thread's
// build context, and declines so that the maps are built on the processor.
struct RecordingOpenCl
{
    struct Call
    {
        std::vector<float> angles;
        int toolNumber = 0;
        std::string partName;
        float length = 0.0f;
    };
    std::vector<Call> calls;
    // When set, the batch "succeeds" with this map for every angle.
    bool answer = false;
    DexelMap deviceMap;
    // Set on the first call, as a host's Stop would be.
    std::atomic<bool>* stopOnCall = nullptr;

    bool operator()(const std::vector<float>&, const std::vector<float>&, int, float,
                    const std::vector<float>& angles, std::vector<DexelMap>& maps,
                    OpenCLBatchStats&, bool, const std::atomic<bool>*)
    {
        const OpenClCacheContext& context = currentOpenClCacheContext;
        calls.push_back({angles, context.toolNumber,
                         context.partName != nullptr ? context.partName : "", context.length});
        if (stopOnCall != nullptr)
            stopOnCall->store(true);
        if (answer)
            maps.assign(angles.size(), deviceMap);
        return answer;
    }
};

} // namespace cutsim::test
