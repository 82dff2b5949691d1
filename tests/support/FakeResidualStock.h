#pragma once
// A scripted residual-stock simulator and a services table that hands it
// out, for the height-map generators' rest-machining tests. The script says
// how loading and playing end (loaded, failed, or never), which surface is
// handed over, and the placement; the fake counts its calls so tests can
// wait on them. Its clock is fake too: each pause of the generator's
// polling advances it by the pause, so a time limit runs out after a known
// number of polls and no test waits on the wall clock.
//
// Single thread: the generator polls on the test's thread.

#include "tests/support/ManualClock.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <glm/vec3.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brenwick::test {

struct ResidualScript
{
    enum class End { Done, Fails, Never };
    End load = End::Done;
    End play = End::Done;
    // Status polls before loading (and playing) reports its end.
    int pollsBeforeEnd = 3;
    std::uint64_t moves = 4;
    bool hasSurface = true;
    ResidualStockSurface surface;
    ResidualStockStatus placementFrom; // only its placement is read
};

// What the fakes saw, shared by the table and the simulators it made.
struct ResidualRecord
{
    int made = 0;
    int alive = 0;
    std::vector<std::string> loadedText;
    std::vector<double> cellSizes;
    int plays = 0;
    int consumed = 0;
    std::chrono::milliseconds paused{0};
    std::vector<std::string> jobTextAsked;
};

class ScriptedResidualSimulator final : public ResidualStockSimulator
{
public:
    ScriptedResidualSimulator(const ResidualScript& script, std::shared_ptr<ResidualRecord> record)
        : script(script), record(std::move(record))
    {
        ++this->record->made;
        ++this->record->alive;
    }
    ~ScriptedResidualSimulator() override { --record->alive; }

    void load(std::string gcode, double cellSize) override
    {
        record->loadedText.push_back(std::move(gcode));
        record->cellSizes.push_back(cellSize);
        loading = true;
        polls = 0;
    }
    void play() override
    {
        ++record->plays;
        if (!state.loaded || state.currentMove >= state.moveCount)
            return;
        state.playing = true;
        playing = true;
        polls = 0;
    }
    ResidualStockStatus status() const override
    {
        auto* self = const_cast<ScriptedResidualSimulator*>(this);
        self->advance();
        return state;
    }
    bool consumeSurface(ResidualStockSurface& out) override
    {
        ++record->consumed;
        if (!script.hasSurface || !state.loaded || state.currentMove < state.moveCount)
            return false;
        out = script.surface;
        return true;
    }

private:
    void advance()
    {
        if (loading && ++polls > script.pollsBeforeEnd &&
            script.load != ResidualScript::End::Never) {
            loading = false;
            if (script.load == ResidualScript::End::Fails) {
                state.failed = true;
                state.text = "The program could not be read.";
            } else {
                state.loaded = true;
                state.moveCount = script.moves;
                state.text = "Simulation ready";
                state.placement = script.placementFrom.placement;
            }
        }
        if (playing && ++polls > script.pollsBeforeEnd &&
            script.play != ResidualScript::End::Never) {
            playing = false;
            state.playing = false;
            if (script.play == ResidualScript::End::Fails) {
                state.failed = true;
                state.loaded = false;
                state.text = "The stock could not be cut.";
            } else {
                state.currentMove = state.moveCount;
                state.text = "Simulation complete";
            }
        }
    }

    ResidualScript script;
    std::shared_ptr<ResidualRecord> record;
    ResidualStockStatus state;
    bool loading = false;
    bool playing = false;
    int polls = 0;
};

// A services table whose simulators follow `script`, whose job text is
// `text`, and whose clock only moves when the generator pauses.
inline HeightMapServices scriptedResidualServices(const ResidualScript& script,
                                                  std::shared_ptr<ResidualRecord> record,
                                                  std::string text = "G0 X0 Y0\n")
{
    HeightMapServices table;
    auto clock = std::make_shared<ManualClock>(0);
    table.jobText = [record, text](const QList<Paths*>& operations) {
        record->jobTextAsked.push_back(std::to_string(operations.size()));
        return text;
    };
    table.residualSimulator = [script, record] {
        return std::make_unique<ScriptedResidualSimulator>(script, record);
    };
    table.clock = clock;
    table.sleep = [clock, record](std::chrono::milliseconds d) {
        clock->advance(d.count());
        record->paused += d;
    };
    return table;
}

// A closed box surface (12 triangles) from `lo` to `hi`, normals outward.
inline ResidualStockSurface boxSurface(const glm::vec3& lo, const glm::vec3& hi)
{
    ResidualStockSurface s;
    const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                            {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                            {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const glm::vec3 centre = (lo + hi) * 0.5f;
    for (const glm::vec3& p : c) {
        s.positions.push_back(p);
        s.normals.push_back(p - centre);
    }
    const std::uint32_t faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                        {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                        {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& f : faces)
        s.indices.insert(s.indices.end(), {f[0], f[1], f[2]});
    return s;
}

} // namespace brenwick::test
