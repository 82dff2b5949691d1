#pragma once
// Joins between two poses of the research planners: straight when the move
// is clear, else up along the tools, across and down; the lifted planner
// tries growing heights and finally a turn about the rotary axis outside
// every obstacle. One body serves both stages.

#include "toolpath/fouraxis/research/PoseMoves.h"

#include <cstdint>
#include <vector>

namespace FourAxisResearch {

struct PoseJoin
{
    std::vector<FourAxisContours::MdsPose> poses; // strictly between the two ends, in travel order
    std::int32_t kind = 0;                        // 1 direct, 2 lifted
    float length_mm = 0.0f;                       // of the tool-point path
    bool ok = false;                              // when false the other fields carry nothing
};

constexpr std::int32_t kDirectJoin = 1;
constexpr std::int32_t kLiftedJoin = 2;

// max(0.005, half the smaller tool radius): the sample step of every
// clearance test of a join.
template <typename Parameters> float SweepSampleSpacing(const Parameters& p)
{
    const float smaller = p.tool_tip_radius_mm < p.tool_shank_radius_mm ? p.tool_tip_radius_mm
                                                                        : p.tool_shank_radius_mm;
    return 0.005f > 0.5f * smaller ? 0.005f : 0.5f * smaller;
}

// The end pose turned the short way from the start: its unwrapped angle
// continues the start's by at most half a turn.
FourAxisContours::MdsPose MatchEndAngle(const FourAxisContours::MdsPose& start,
                                        const FourAxisContours::MdsPose& end);

// The direct move when clear, else one lift at the retract distance.
PoseJoin PlanPoseTransfer(const FourAxisContours::MdsPose& start,
                          const FourAxisContours::MdsPose& end, const ObstacleList& obstacles,
                          const FourAxisContours::MiddlePlanner& planner);

// Lift heights from the retract distance up to three times it, then the
// safe cylinder; the end pose is taken as it is.
PoseJoin PlanLiftedTransfer(const FourAxisContours::MdsPose& start,
                            const FourAxisContours::MdsPose& end,
                            const ObstacleList& retractObstacles,
                            const ObstacleList& approachObstacles,
                            const ObstacleList& transferObstacles,
                            const FourAxisContours::MiddlePlanner& planner);

// Whether two component ends (first pose when the flag is set, else the
// last) join without lifting, tested a second time at the atomic spacing.
bool DirectJoinClear(std::size_t first, bool firstAtStart, std::size_t second, bool secondAtStart,
                     const std::vector<std::vector<FourAxisContours::MdsPose>>& components,
                     const ObstacleList& obstacles, const FourAxisContours::MiddlePlanner& planner);

PoseJoin PlanPoseTransfer(const FourAxisContours::MdsPose& start,
                          const FourAxisContours::MdsPose& end, const ObstacleList& obstacles,
                          const FourAxisContours::FinishPlanner& planner);
PoseJoin PlanLiftedTransfer(const FourAxisContours::MdsPose& start,
                            const FourAxisContours::MdsPose& end,
                            const ObstacleList& retractObstacles,
                            const ObstacleList& approachObstacles,
                            const ObstacleList& transferObstacles,
                            const FourAxisContours::FinishPlanner& planner);
bool DirectJoinClear(std::size_t first, bool firstAtStart, std::size_t second, bool secondAtStart,
                     const std::vector<std::vector<FourAxisContours::MdsPose>>& components,
                     const ObstacleList& obstacles, const FourAxisContours::FinishPlanner& planner);

} // namespace FourAxisResearch
