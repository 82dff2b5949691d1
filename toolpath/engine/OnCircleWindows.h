#pragma once
// The segment fitter's window search: from every start of a run, the
// longest window of points whose Hyper circle holds them (and their
// chords' midpoints) within 0.01, grown one point at a time and
// warm-started from the window of the start before.

#include <glm/vec2.hpp>

#include <vector>

// Where a window stops growing: its points leave the circle by this much,
// or two neighbouring points lie farther apart than kFitLongStep.
constexpr double kFitOnCircle = 0.01;
constexpr double kFitLongStep = 10.0;

// The window length of each start as the arc picker reads it (the grown
// length less two, 0 for windows of fewer than three points). Gives the
// same lengths as fitting every window with FitHelper::fitWindow, but
// skips the deviation pass of a window whose circle moved too little from
// one already measured to bring any point near the limit.
//
// Most windows are decided on a circle solved from running power sums
// (a few operations a window instead of a pass over its points); only a
// window whose answer that circle cannot settle, near a limit or badly
// conditioned, is fitted exactly. The lengths are those of deciding every
// window on its exact circle.
std::vector<int> onCircleWindows(const std::vector<glm::dvec2>& run);

// How the window search decides: on the running sums' circle where it
// settles the answer, or every window on its exact circle.
enum class WindowDecisions { Fast, Exact };

// How many windows a search decided and how many of those it fitted
// exactly after the running sums' circle left the answer open.
struct WindowDecisionCounts
{
    long windows = 0;
    long fittedExactly = 0;
};

std::vector<int> onCircleWindows(const std::vector<glm::dvec2>& run, WindowDecisions decisions,
                                 WindowDecisionCounts* counts = nullptr);
