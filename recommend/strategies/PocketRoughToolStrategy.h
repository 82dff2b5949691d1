#pragma once
// The cutters of a 3D pocket roughing job, one answer per tool role: the
// main tool by the rule engine, narrowed to the diameters that fit every
// selected model; the small-hole tool as a hole-milling request for the
// small holes the main tool cannot reach; and the top-clearance tool by
// fixed rules (a 3.175 mm flat end with enough flute). Every failure names
// its role ("Pocket / Main Tool") so the card's notice says which slot
// failed. Static operations only.

#include "recommend/Feature3DRecommendParams.h"
#include "recommend/ToolRecommendationResponse.h"

#include <QString>

#include <vector>

class Tool;
struct PocketRoughToolRecommendationBuildResult;

class PocketRoughToolStrategy
{
public:
    // "Pocket / Main Tool" for the name "Pocket-2" and the role "roughing";
    // the label alone for an empty name; the name itself for a role key
    // other than "roughing", "small_hole" and "top_clearance".
    static QString roleLabel(const QString& toolpathName, const QString& role);

    // How deep the main tool's flute must reach on the request's objects
    // and faces, as the recommendation asks it (and the generation, so
    // that the two agree): the tallest wall the layers run beside, a large
    // hole's depth below its rim with the reserve, the top facing's drop;
    // negative where the analysis cannot tell.
    static double mainToolReach(const Feature3DRecommendParams& request,
                                const PocketRoughToolRecommendationBuildResult& analysis);

    // Leaves `request` equal to what was sent to the front end.
    static ToolRecommendationResponse
    recommendMainTool(Feature3DRecommendParams& request,
                      const PocketRoughToolRecommendationBuildResult& analysis);
    // The main tool's answer kept to cutters within 0.001 mm of a diameter
    // that fits every model; a failed answer comes back as it was.
    static ToolRecommendationResponse
    refineMainToolBySuitableDiameters(const ToolRecommendationResponse& response,
                                      const std::vector<float>& diameters, bool diametersKnown,
                                      const QString& toolpathName);
    static ToolRecommendationResponse
    recommendSmallHoleTool(const Feature3DRecommendParams& request,
                           const PocketRoughToolRecommendationBuildResult& analysis);
    // `depth`: how deep the top-clearance pocket goes, mm.
    static ToolRecommendationResponse
    recommendTopClearancePocketTool(const Feature3DRecommendParams& request, double depth);

    // Whether `a` ranks before `b` for the top clearance: shorter flute,
    // then larger shank, then name, then id.
    static bool topClearanceBefore(const Tool& a, const Tool& b);
};
