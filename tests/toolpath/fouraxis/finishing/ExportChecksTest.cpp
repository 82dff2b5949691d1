/*
 * Tests the last steps before a finish route is exported: thinning layers to fewer poses, proving
 * each move by a sweep against the model, and reporting progress. Thinning may drop a pose only if
 * the merged move is proven, otherwise the layer gets its poses back. CheckExportSweeps gives one
 * verdict per target, where block i is the move from target i - 1 to target i. Results and error
 * messages must not depend on the thread count, so many tests run at one and at four threads. The
 * OpenMP thread count and the report sink are shared by the whole process, and tests that change
 * them put them back.
 */
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/finishing/ExportSweepChecks.h"
#include "toolpath/fouraxis/finishing/FinishG1Simplification.h"
#include "toolpath/fouraxis/finishing/FinishLayerG1.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace exportShapes = brenwick::test::fouraxis;
using exportShapes::ReportCapture;

// Cutting poses pointing +x at radius r, from z0 in steps of 0.5 mm.
std::vector<ToolCollision::FinishLayerPose> straightRun(double r, double z0, int count,
                                                        int layer = 0)
{
    std::vector<ToolCollision::FinishLayerPose> run;
    for (int k = 0; k < count; ++k) {
        ToolCollision::FinishLayerPose pose;
        // Only position and layer are set. Direction and flags keep their defaults, so the poses
        // count as cutting moves.
        pose.position = glm::vec3(float(r), 0.0f, float(z0 + 0.5 * k));
        pose.layer = layer;
        run.push_back(pose);
    }
    return run;
}

// Compares floats exactly, because a pose that is kept or given back has to be the same pose and
// not a recomputed one.
bool sameLayer(const std::vector<ToolCollision::FinishLayerPose>& a,
               const std::vector<ToolCollision::FinishLayerPose>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].position != b[i].position || a[i].direction != b[i].direction ||
            a[i].rapid != b[i].rapid || a[i].layer != b[i].layer || a[i].link != b[i].link ||
            a[i].continuousCheck != b[i].continuousCheck)
            return false;
    }
    return true;
}

FourAxisFinishing::FinishExportSettings g1Settings(bool withMesh)
{
    FourAxisFinishing::FinishExportSettings settings;
    settings.g1Simplification = true;
    // Without a mesh there is nothing to check a merge against, so the simplifier's choice stands.
    if (withMesh)
        settings.collisionMesh = exportShapes::radiusTwentyCylinderMesh();
    return settings;
}

TEST(FinishMachineMoves, ParallelLoopRethrowsTheLowestFailureAfterRunningEveryLowerIndex)
{
    const int threads = omp_get_max_threads();
    for (const int count : {1, 4}) {
        omp_set_num_threads(count);
        // The counters are atomic because the loop body runs on several threads.
        std::vector<std::atomic<int>> ran(200);
        std::string message;
        try {
            FourAxis::ParallelForLowestError(200, 1, [&](std::int64_t k) {
                ++ran[std::size_t(k)];
                // With several threads iteration 120 may throw first, and 50 must still be the one
                // reported.
                if (k == 120 || k == 50)
                    throw std::runtime_error("iteration " + std::to_string(k));
            });
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "iteration 50") << count;
        // Only indices up to the failing one are promised to run. Nothing is asserted about later
        // ones, which may or may not have run.
        for (std::size_t k = 0; k <= 50; ++k)
            EXPECT_EQ(ran[k].load(), 1) << count << " " << k;
    }
    omp_set_num_threads(threads);
}

TEST(FinishMachineMoves, G1LayersKeepTheSimplifiersPosesWhereNothingIsChecked)
{
    FourAxisFinishing::FinishRouteLayers layers = {straightRun(25, 10, 11), straightRun(25, 20, 2)};
    // A rapid pose at radius 40 goes in front, so layer 0 has 12 poses: index 0 is rapid and 1 to
    // 11 are cutting.
    layers[0].insert(layers[0].begin(), straightRun(40, 10, 1)[0]);
    layers[0].front().rapid = true;
    const FourAxisFinishing::FinishRouteLayers before = layers;

    FourAxisFinishing::FinishExportSettings off = g1Settings(true);
    // With the switch off, both the whole-route and the single-layer call must leave the poses
    // alone, even though a mesh is set.
    off.g1Simplification = false;
    FourAxisFinishing::SimplifyFinishLayersG1(layers, off, exportShapes::sixMillimetreBall());
    FourAxisFinishing::SimplifyFinishLayerG1(layers, 0, off, exportShapes::sixMillimetreBall());
    EXPECT_TRUE(sameLayer(layers[0], before[0]));

    std::vector<FourAxisFinishing::FinishG1Sample> samples;
    for (const ToolCollision::FinishLayerPose& pose : before[0])
        samples.push_back({pose.position, pose.direction, pose.rapid});
    const std::vector<std::uint64_t> kept =
        FourAxisFinishing::SimplifyFixedDirectionCuttingRuns(samples, 0.004f, 0.001f).kept;
    // The rapid pose stays, and the straight cutting run shrinks to its two ends, 1 and 11.
    ASSERT_EQ(kept, (std::vector<std::uint64_t>{0, 1, 11}));
    FourAxisFinishing::SimplifyFinishLayersG1(layers, g1Settings(false),
                                              exportShapes::sixMillimetreBall());
    ASSERT_EQ(layers[0].size(), kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_TRUE(sameLayer({layers[0][k]}, {before[0][kept[k]]})) << k;
    // A run of two poses has no inner pose to drop.
    EXPECT_TRUE(sameLayer(layers[1], before[1]));
}

TEST(FinishMachineMoves, G1MergesAreProvenOrGiveTheirPosesBack)
{
    // 5 mm off the cylinder and straight: the chord stands as it is.
    FourAxisFinishing::FinishRouteLayers layers = {straightRun(25, 10, 11)};
    FourAxisFinishing::SimplifyFinishLayerG1(layers, 0, g1Settings(true),
                                             exportShapes::sixMillimetreBall());
    ASSERT_EQ(layers[0].size(), 2u);
    // The chord itself was proven, so its end pose asks for no further check.
    EXPECT_FALSE(layers[0][1].link || layers[0][1].continuousCheck);

    // 0.5 mm inside the cylinder: the planning sweep fails, every pose returns.
    const std::vector<ToolCollision::FinishLayerPose> gouging = straightRun(19.5, 10, 11);
    layers = {gouging};
    FourAxisFinishing::SimplifyFinishLayerG1(layers, 0, g1Settings(true),
                                             exportShapes::sixMillimetreBall());
    EXPECT_TRUE(sameLayer(layers[0], gouging));

    // A pose 0.003 off the chord: within the thinning's 0.004 but beyond the
    // chord check's 0.002, so only the machine motion proves the merge.
    std::vector<ToolCollision::FinishLayerPose> bent = straightRun(25, 10, 5);
    bent[2].position.x += 0.003f;
    layers = {bent};
    FourAxisFinishing::SimplifyFinishLayerG1(layers, 0, g1Settings(true),
                                             exportShapes::sixMillimetreBall());
    ASSERT_EQ(layers[0].size(), 2u);
    EXPECT_EQ(layers[0][1].position, bent[4].position);
    // Both flags now mark the end of the merged move, unlike the straight run above, because this
    // merge rests on the machine motion.
    EXPECT_TRUE(layers[0][1].link && layers[0][1].continuousCheck);
}

TEST(FinishMachineMoves, G1LayersAreTheSameAtOneAndFourThreadsAndAllOrNothing)
{
    const int threads = omp_get_max_threads();
    FourAxisFinishing::FinishRouteLayers route;
    // The 24 layers mix the outcomes. Every third one lies inside the cylinder and gets its poses
    // back, while pose 7 is shifted by 0, 0.003, 0.006 or 0.009, which is on the chord, between
    // the 0.002 and 0.004 limits, or beyond both. Layers thus differ in work and in result, and a
    // mix-up between threads would show.
    for (int layer = 0; layer < 24; ++layer) {
        std::vector<ToolCollision::FinishLayerPose> run =
            straightRun(layer % 3 == 0 ? 19.5 : 25, 5, 30, layer);
        run[7].position.x += 0.003f * float(layer % 4);
        route.push_back(run);
    }
    FourAxisFinishing::FinishRouteLayers one = route, four = route;
    omp_set_num_threads(1);
    FourAxisFinishing::SimplifyFinishLayersG1(one, g1Settings(true),
                                              exportShapes::sixMillimetreBall());
    omp_set_num_threads(4);
    FourAxisFinishing::SimplifyFinishLayersG1(four, g1Settings(true),
                                              exportShapes::sixMillimetreBall());
    ASSERT_EQ(one.size(), four.size());
    for (std::size_t k = 0; k < one.size(); ++k)
        EXPECT_TRUE(sameLayer(one[k], four[k])) << k;

    for (const int count : {1, 4}) {
        omp_set_num_threads(count);
        FourAxisFinishing::FinishRouteLayers layers = route;
        std::string message;
        try {
            FourAxisFinishing::ReplaceLayersInParallel(
                layers, [](const std::vector<ToolCollision::FinishLayerPose>& layer) {
                    // Two layers fail, and the lower one has to be named at any thread count.
                    if (layer.front().layer == 5 || layer.front().layer == 17)
                        throw std::runtime_error("layer " + std::to_string(layer.front().layer));
                    // A layer that succeeds would shrink from 30 poses to one, so a replacement
                    // written back in spite of the failure is easy to see below.
                    return std::vector<ToolCollision::FinishLayerPose>{layer.front()};
                });
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "layer 5") << count;
        for (std::size_t k = 0; k < route.size(); ++k)
            EXPECT_TRUE(sameLayer(layers[k], route[k])) << count << " " << k;
    }
    omp_set_num_threads(threads);
}

// Machine positions 20 mm above the cylinder's top, 0.1 mm apart along X.
std::vector<glm::dvec4> clearTargets(std::size_t count)
{
    std::vector<glm::dvec4> targets;
    // After 400 positions x starts again at 5, so the list can grow without leaving the range from
    // 5 to 44.9.
    for (std::size_t i = 0; i < count; ++i)
        targets.push_back({5.0 + 0.1 * double(i % 400), 0.0, 40.0, 0.0});
    return targets;
}

struct ExportLists
{
    // The other lists take their length from the member targets, not from the moved-from argument.
    // That works only while targets is declared first, since members are initialized in order of
    // declaration.
    explicit ExportLists(std::vector<glm::dvec4> t)
        : targets(std::move(t)), continuous(targets.size(), 0), required(targets.size(), 0),
          layers(targets.size(), 7)
    {
    }
    // The model as the planning model or, as the stage hands it to the
    // program validation of every cutter kind, as the validation model only.
    std::vector<std::uint8_t> run(bool fast, bool validationOnly = false) const
    {
        FourAxisFinishing::FinishExportSettings settings;
        // The conditional picks which of the two settings receives the mesh; the other stays
        // empty.
        settings.fastValidation = fast;
        (validationOnly ? settings.validationMesh : settings.collisionMesh) =
            exportShapes::radiusTwentyCylinderMesh();
        const ToolGeometry tool = exportShapes::sixMillimetreBall();
        return FourAxisFinishing::CheckExportSweeps(targets, {continuous, required, settings, tool},
                                                    layers);
    }
    std::vector<glm::dvec4> targets;
    std::vector<std::uint8_t> continuous;
    std::vector<std::uint8_t> required;
    std::vector<std::int32_t> layers;
};

TEST(FinishMachineMoves, FastPreCheckSamplesEvery32ndAndFlaggedBlock)
{
    ExportLists lists(clearTargets(100));
    lists.required[40] = 1;
    lists.continuous[5] = 1;
    // Block 33 ends inside the part and block 34 starts there: neither is
    // queried in FAST validation, so neither throws.
    lists.targets[33] = {8.0, 0.0, 10.0, 0.0};
    const ReportCapture capture;
    const std::vector<std::uint8_t> fast = lists.run(true);
    for (std::size_t i = 0; i < fast.size(); ++i) {
        // The default verdict is for a block that is neither sampled nor flagged. Of 100 blocks,
        // 0, 32, 64 and 96 fall on the stride, 40 is required and 5 asks for the continuous check.
        std::uint8_t expected = FourAxisFinishing::kTakenFromSlice;
        if (i % 32 == 0 || i == 40)
            expected = FourAxisFinishing::kProvenSampled;
        if (i == 5)
            expected = FourAxisFinishing::kProvenContinuous;
        EXPECT_EQ(fast[i], expected) << i;
    }
    // Progress counts every block, although only six of them were proven by a check.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].first, FourAxis::ReportStream::Error);
    EXPECT_EQ(capture.lines()[0].second, "Finish export sweep checks: 100/100 blocks\n");

    // The full run checks every end point and would throw on block 33, so its target moves back to
    // its clear neighbour.
    lists.targets[33] = lists.targets[32];
    // A move straight through the part with both ends clear is not proven.
    lists.targets[60] = {10.0, -40.0, 5.0, 0.0};
    lists.targets[61] = {10.0, 40.0, 5.0, 0.0};
    const std::vector<std::uint8_t> full = lists.run(false);
    for (std::size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(full[i],
                  i == 61 ? FourAxisFinishing::kNotProven : FourAxisFinishing::kProvenContinuous)
            << i;

    // The same verdicts whatever the thread count.
    const int threads = omp_get_max_threads();
    for (const bool fastValidation : {true, false}) {
        omp_set_num_threads(1);
        const std::vector<std::uint8_t> one = lists.run(fastValidation);
        omp_set_num_threads(4);
        EXPECT_EQ(lists.run(fastValidation), one) << fastValidation;
    }
    omp_set_num_threads(threads);
}

TEST(FinishMachineMoves, EndPointCollisionNamesTheLowestBlockAtAnyThreadCount)
{
    const int threads = omp_get_max_threads();
    ExportLists lists(clearTargets(200));
    // Two blocks end inside the part, and the lower one must be reported. Its odd y and fourth
    // value, and its own layer 3, show that the message takes the numbers from the right block.
    lists.targets[40] = {9.0, 0.5, 10.0, 30.0};
    lists.targets[150] = {9.0, 0.0, 10.0, 0.0};
    lists.layers[40] = 3;
    // The start is target 39: x = 5 + 0.1 · 39 = 8.9.
    const std::string expected =
        "Finishing export end-point collision: layer 3, nominal move 40, start "
        "8.90000,0.00000,40.00000,0.00000, end 9.00000,0.50000,10.00000,30.00000";
    const ReportCapture capture;
    for (const int count : {1, 4}) {
        for (const bool validationOnly : {false, true}) {
            omp_set_num_threads(count);
            std::string message;
            try {
                lists.run(false, validationOnly);
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
            EXPECT_EQ(message, expected) << count << " " << validationOnly;
        }
    }
    omp_set_num_threads(threads);
    // None of the four failed runs may leave a progress line behind.
    EXPECT_TRUE(capture.lines().empty());
}

TEST(FinishMachineMoves, ProgressLinesAtEvery50000BlocksAndTheLast)
{
    // All targets are equal, so the moves have no length and the large list is only there to pass
    // the reporting steps.
    ExportLists lists(std::vector<glm::dvec4>(100001, glm::dvec4(5.0, 0.0, 100.0, 0.0)));
    const ReportCapture capture;
    // The indices 0 to 100000 hold 100000 / 32 + 1 = 3126 multiples of 32.
    const std::vector<std::uint8_t> verdicts = lists.run(true);
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), FourAxisFinishing::kProvenSampled),
              3126);
    std::vector<std::string> lines;
    for (const auto& line : capture.lines())
        lines.push_back(line.second);
    // Threads may finish their blocks in any order, so the lines are compared sorted. The order is
    // by character, which puts 50000 last.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Finish export sweep checks: 100000/100001 blocks\n",
                                        "Finish export sweep checks: 100001/100001 blocks\n",
                                        "Finish export sweep checks: 50000/100001 blocks\n"}));
}

TEST(FinishMachineMoves, ReportLinesGoToTheStreamTheyNameUnlessASinkIsSet)
{
    std::ostringstream out, err;
    std::streambuf* const savedOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const savedErr = std::cerr.rdbuf(err.rdbuf());
    // An empty sink sends the lines to the standard streams; the sink that was set before is kept
    // for the end.
    const FourAxis::ReportSink previous = FourAxis::SetReportSink({});
    FourAxis::Report(FourAxis::ReportStream::Output, "to the output\n");
    FourAxis::Report(FourAxis::ReportStream::Error, "to the errors\n");
    {
        // The capture takes the lines only within this block. When it goes, the empty sink is
        // back, and the line after the block reaches the error stream again.
        const ReportCapture capture;
        FourAxis::Report(FourAxis::ReportStream::Error, "captured\n");
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].second, "captured\n");
    }
    FourAxis::Report(FourAxis::ReportStream::Error, "restored\n");
    FourAxis::SetReportSink(previous);
    // The standard streams must get their own buffers back before out and err are destroyed, or
    // later output would go to buffers that no longer exist.
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);
    EXPECT_EQ(out.str(), "to the output\n");
    EXPECT_EQ(err.str(), "to the errors\nrestored\n");
}

TEST(FinishMachineMoves, ExportChecksRefuseInconsistentInput)
{
    ExportLists lists(clearTargets(10));
    // One list is a single entry too short, tried here in the full mode and below in the fast one:
    // the lengths have to match in both.
    lists.layers.pop_back();
    EXPECT_THROW(lists.run(false), std::invalid_argument);
    ExportLists flags(clearTargets(10));
    flags.required.pop_back();
    EXPECT_THROW(flags.run(true), std::invalid_argument);
    FourAxisFinishing::FinishExportSettings noMesh;
    const ToolGeometry tool = exportShapes::sixMillimetreBall();
    // The continuous list stands in for the shortened required one, so all lengths agree and the
    // missing mesh is the only reason left to throw.
    EXPECT_THROW(
        FourAxisFinishing::CheckExportSweeps(
            flags.targets, {flags.continuous, flags.continuous, noMesh, tool}, flags.layers),
        std::invalid_argument);
}

} // namespace
