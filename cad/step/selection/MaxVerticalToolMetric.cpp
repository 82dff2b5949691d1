/*
 * Finds the tallest group of vertical faces among given objects or selected faces, and reduces it
 * to the height and hole diameter a tool has to suit. The overloads form a chain: those taking a
 * bare minimum diameter wrap it in filter options, the ones with options collect the groups, and
 * both sources then share the same choice and reduction.
 */
#include "cad/step/selection/MaxVerticalToolMetric.h"

namespace StepFaceSelection {

namespace {

// Takes the groups by value so that the winner can be moved out instead of copied.
MaxVerticalStepFace tallestOf(std::vector<StepVerticalFaceGroup> groups)
{
    MaxVerticalStepFace best;
    best.groupCount = static_cast<int32_t>(groups.size());
    for (StepVerticalFaceGroup& g : groups) {
        // A group without a height still counts in groupCount, but not in measuredGroupCount.
        if (!g.hasHeight)
            continue;
        ++best.measuredGroupCount;
        // The first measured group is taken whatever its height, and a later one must be strictly
        // taller, so ties keep the earlier. Heights 12, none, 20, 20 give four groups, three
        // measured, and the third one chosen.
        if (!best.found || g.height > best.maxHeight) {
            best.found = true;
            best.maxHeight = g.height;
            best.group = std::move(g);
        }
    }
    return best;
}

VerticalToolMetric metricOf(const MaxVerticalStepFace& tallest)
{
    VerticalToolMetric metric;
    metric.found = tallest.found;
    if (!tallest.found)
        return metric;
    metric.maxHeight = tallest.maxHeight;
    const StepVerticalFaceGroup& g = tallest.group;
    // The diameter is that of the tallest group alone; a narrower hole among the shorter groups
    // does not show here. If any of the three conditions fails, holeDiameter keeps its default.
    if (g.wallType == 2 && g.closed && g.hasDiameter)
        metric.holeDiameter = g.diameter;
    return metric;
}

StepVerticalFaceFilterOptions withMinConcaveDiameter(double minConcaveDiameter)
{
    // Every other option keeps its default value.
    StepVerticalFaceFilterOptions options;
    options.minConcaveDiameter = minConcaveDiameter;
    return options;
}

} // namespace

MaxVerticalStepFace getMaxVerticalStepFaceFromObjects(const std::vector<std::string>& objectIds,
                                                      const StepVerticalFaceFilterOptions& options)
{
    return tallestOf(collectVerticalStepFaceGroupsFromObjects(objectIds, options));
}

MaxVerticalStepFace
getMaxVerticalStepFaceFromFaceSelection(const StepFaceSelectionMap& selection,
                                        const StepVerticalFaceFilterOptions& options)
{
    return tallestOf(collectVerticalStepFaceGroupsFromFaceSelection(selection, options));
}

VerticalToolMetric getMaxVerticalToolMetricFromObjects(const std::vector<std::string>& objectIds,
                                                       const StepVerticalFaceFilterOptions& options)
{
    return metricOf(getMaxVerticalStepFaceFromObjects(objectIds, options));
}

VerticalToolMetric getMaxVerticalToolMetricFromObjects(const std::vector<std::string>& objectIds,
                                                       double minConcaveDiameter)
{
    // The options argument selects the overload above, so this call does not come back to itself.
    return getMaxVerticalToolMetricFromObjects(objectIds,
                                               withMinConcaveDiameter(minConcaveDiameter));
}

VerticalToolMetric
getMaxVerticalToolMetricFromFaceSelection(const StepFaceSelectionMap& selection,
                                          const StepVerticalFaceFilterOptions& options)
{
    return metricOf(getMaxVerticalStepFaceFromFaceSelection(selection, options));
}

VerticalToolMetric getMaxVerticalToolMetricFromFaceSelection(const StepFaceSelectionMap& selection,
                                                             double minConcaveDiameter)
{
    return getMaxVerticalToolMetricFromFaceSelection(selection,
                                                     withMinConcaveDiameter(minConcaveDiameter));
}

} // namespace StepFaceSelection
