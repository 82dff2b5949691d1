#pragma once
// Programs made in code for the preparation, sweep and session tests: a
// stock box, flat cutters with their profiles, and moves.
#include "cutsim/CNC.h"
#include "cutsim/CompressVolume.h"
#include "cutsim/OpenClCacheContext.h"
#include "cutsim/ToolMapsOpenCL.h"

#include "tests/support/WaitFor.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <utility>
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

// Waits on a condition of another thread's state through the shared poller;
// false when it did not hold within a generous bound (a failure, never a
// timing assertion).
template <typename Predicate> bool eventually(Predicate&& holds)
{
    return bool(testwait::pollUntil("a condition of the session's threads",
                                    std::forward<Predicate>(holds), std::chrono::seconds(60)));
}

// Same dexels, segment for segment.
inline ::testing::AssertionResult sameDexels(const std::vector<Dexel>& a,
                                             const std::vector<Dexel>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool same = a[i].count == b[i].count;
        for (int k = 0; same && k < a[i].count; ++k) {
            const auto s = static_cast<std::size_t>(k);
            same = a[i].segments[s].zMin == b[i].segments[s].zMin &&
                   a[i].segments[s].zMax == b[i].segments[s].zMax;
        }
        if (!same)
            return ::testing::AssertionFailure() << "dexel " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// A zigzag pocket of `rows` passes over 30 x 30 x 10 of stock with a 3 mm
// end mill whose shank dips into the stock.
inline CNC zigzagProgram(int rows, int stepsPerRow = 1)
{
    std::vector<MoveSpec> moves{{"G0", {2, 2, 12}}, {"G0", {2, 2, 5}}};
    for (int row = 0; row < rows; ++row) {
        const float y = 2.0f + 26.0f * static_cast<float>(row) / static_cast<float>(rows);
        const bool forward = row % 2 == 0;
        for (int k = 1; k <= stepsPerRow; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(stepsPerRow);
            const float x = forward ? 2.0f + 26.0f * t : 28.0f - 26.0f * t;
            moves.push_back({"G1", {x, y, 5}});
        }
        moves.push_back({"G1", {forward ? 28.0f : 2.0f, y + 26.0f / static_cast<float>(rows), 5}});
    }
    return makeProgram({30, 30, 10}, {flatEndMill(1, 3, 4)}, moves);
}

} // namespace cutsim::test
