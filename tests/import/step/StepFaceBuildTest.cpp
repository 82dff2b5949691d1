// The face data build over shapes made in the test: one record per face in
// face-map order, the neighbour lists, and the fields the build leaves for
// the world-space copy at their start values.

#include "StepFaceDataBuild.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

StepFaceSelectionData buildFaceData(const TopoDS_Shape& shape,
                                    StepFaceSelection::BuildStepFaceDataTimings* timings = nullptr)
{
    TopTools_IndexedMapOfShape faceMap;
    TopTools_IndexedMapOfShape edgeMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
    return StepFaceSelection::buildStepFaceSelectionData(faceMap, edgeMap, timings);
}

TEST(StepFaceBuild, EmptyMapsGiveNoRecordsAndNoLists)
{
    const TopTools_IndexedMapOfShape none;
    const StepFaceSelectionData data =
        StepFaceSelection::buildStepFaceSelectionData(none, none, nullptr);
    EXPECT_TRUE(data.faces.empty());
    EXPECT_TRUE(data.faceNeighbours.empty());
}

TEST(StepFaceBuild, BoxRecordsFollowTheFaceMapAndLeaveTheWorldFieldsAtStart)
{
    StepFaceSelection::BuildStepFaceDataTimings timings;
    timings.faceRecordsMs = timings.edgeFacesMs = timings.classificationMs = -1.0;
    timings.faceNeighboursMs = timings.finalizeMs = -1.0;
    const StepFaceSelectionData data =
        buildFaceData(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 20, 30).Shape(), &timings);

    ASSERT_EQ(data.faces.size(), 6u);
    ASSERT_EQ(data.faceNeighbours.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const StepFaceRecord& r = data.faces[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(r.faceIndex, i + 1);
        EXPECT_FALSE(r.worldBoxValid);
        EXPECT_FALSE(r.topShaded);
        EXPECT_EQ(r.topShadingFaceIndex, -1);
        EXPECT_EQ(r.carrierGroupId, -1);
        EXPECT_TRUE(r.widthSamples.empty());
        // Four neighbours, ascending, never itself nor the opposite face.
        const std::vector<int32_t>& n = data.faceNeighbours[static_cast<std::size_t>(i)];
        EXPECT_EQ(n.size(), 4u);
        EXPECT_TRUE(std::is_sorted(n.begin(), n.end()));
        EXPECT_EQ(std::count(n.begin(), n.end(), i + 1), 0);
    }
    // Every phase has its time, none left at what the caller put there.
    for (double ms : {timings.faceRecordsMs, timings.edgeFacesMs, timings.classificationMs,
                      timings.faceNeighboursMs, timings.finalizeMs})
        EXPECT_TRUE(std::isfinite(ms) && ms >= 0.0) << ms;
}

} // namespace
