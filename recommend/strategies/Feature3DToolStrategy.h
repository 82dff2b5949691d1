#pragma once
// The cutter recommendation of 3D feature operations (pockets, hole
// milling, roughing openings, contours): completes the request from the
// project and the measured selection and hands it to the rule engine's
// front end. Static operations only; the recommending ones write the
// values they settled (depth, corner, operation, allowance) back into the
// caller's request, which the card keeps with its item.

#include "recommend/Feature3DRecommendParams.h"
#include "recommend/ToolRecommendationResponse.h"

#include "cad/step/selection/MaxVerticalToolMetric.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

class Feature3DToolStrategy
{
public:
    // The same project facts as the 2D strategy's.
    static void fillProjectContext(Feature3DRecommendParams& request);
    // The meshes whose box measures the request: its model meshes, else its
    // selected objects, else the objects of its face selection in map order
    // (empty ids left out).
    static std::vector<std::string>
    resolveMeshIdsForBounds(const Feature3DRecommendParams& request);

    // The tallest upright wall of the request's faces (for finishing, of the
    // scene's current face selection when there is one), else of its
    // objects; a default record when nothing is selected.
    static StepFaceSelection::VerticalToolMetric
    computeVerticalToolMetric(const Feature3DRecommendParams& request);
    // The depth a finishing pass cuts its walls to: from the stock's top to
    // the lowest of its faces (or of its objects where no face is chosen),
    // as its generation's reach check measures it; false when nothing is
    // measured.
    static std::pair<bool, double> finishingCutDepth(const Feature3DRecommendParams& request);
    // The smallest rounded vertical corner of the measured meshes (STEP edge
    // meshes left out) above 3.2 mm when roughing, above 0 otherwise; -1
    // when nothing was measured.
    static float computeMinCornerRadius(const Feature3DRecommendParams& request);
    // (true, depth) when the meshes' bottom lies at one positive depth below
    // the work frame, else (false, 0).
    static std::pair<bool, double>
    computeContourMachiningDepth(const std::vector<std::string>& ids);
    // The depth a contour request cuts to: for one around whole models the
    // depth of their lowest point inside its outlines, else as above from
    // its objects.
    static std::pair<bool, double>
    computeContourMachiningDepth(const Feature3DRecommendParams& request);
    // The floor left by 3D roughing: 0.1 mm on metal stock, else 0.4 mm; 0
    // for every other operation.
    static double resolveZReserveThickness(const QString& operation);

    static ToolRecommendationResponse recommendPocket(Feature3DRecommendParams& request);
    static ToolRecommendationResponse recommendHoleMilling(Feature3DRecommendParams& request);
    static ToolRecommendationResponse recommendRoughingOpening(Feature3DRecommendParams& request);
    static ToolRecommendationResponse recommendContour(Feature3DRecommendParams& request);
};
