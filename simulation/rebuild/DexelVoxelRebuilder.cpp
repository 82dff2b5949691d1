/*
 * Runs a milling program to its end and keeps the resulting column map together with the surface
 * built from it. Text and file inputs are first parsed into a program, and every route then goes
 * through the one build that drives the milling session. Each build starts by discarding the
 * previous result, and failures are reported as false with a stored message instead of an
 * exception. The overloads with an output argument run the same build and then copy its result
 * out.
 */
#include "simulation/rebuild/DexelVoxelRebuilder.h"

#include "simulation/rebuild/DexelStockSurface.h"

#include "cutsim/DexelMillingSession.h"
#include "cutsim/ToolAssemblyProfile.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace cutsim {

namespace {

using Clock = std::chrono::steady_clock;

// Counting in nanoseconds before dividing keeps the fraction: 1500000000 ns gives 1.5.
double seconds(Clock::time_point from, Clock::time_point to)
{
    return static_cast<double>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count()) /
           1e9;
}

} // namespace

// The message is stored after Reset because Reset clears it. The fallback text serves exceptions
// that carry no message.
bool DexelVoxelRebuilder::fail(const std::string& text)
{
    Reset();
    error = text.empty() ? std::string("final-stock rebuild failed") : text;
    return false;
}

bool DexelVoxelRebuilder::BuildFromCNC(const CNC& program,
                                       const DexelVoxelRebuilderOptions& buildOptions)
{
    Reset();
    options = buildOptions;
    try {
        const Clock::time_point t0 = Clock::now();
        // The session stops and joins its worker when it goes, also on a
        // failure rethrown by Wait.
        auto session = std::make_unique<DexelMillingSession>();
        {
            const std::map<std::int32_t, ToolAssemblyProfile> noProfiles;
            // Step and publish counts of zero or below are raised to 1.
            session->StartCNCFinalResult(program, options.cellSize,
                                         std::max<std::int32_t>(1, options.movesPerStep),
                                         std::max<std::int32_t>(1, options.publishInterval),
                                         options.machiningAngleFlag, noProfiles);
        }
        session->SetSpeedPreset(DexelMillingSession::Unthrottled);
        // The volume is read only after this returns, so it is the finished stock.
        session->Wait();
        const Clock::time_point t1 = Clock::now();
        std::cout << "StartCNCFinalResult time: " << seconds(t0, t1) << "s" << std::endl;

        const Clock::time_point t2 = Clock::now();
        bool visited = false;
        session->VisitSharedVolumeWithVersion(
            [&](const CompressVolume& volume, const MillingProgress&, std::int32_t) {
                // Only the column map part of the volume is copied, which lets the result outlive
                // the session.
                dexelMap = static_cast<const DexelMap&>(volume);
                visited = true;
            });
        const Clock::time_point t3 = Clock::now();
        std::cout << "VisitSharedVolumeWithVersion time: " << seconds(t2, t3) << "s" << std::endl;
        if (!visited) {
            session.reset();
            // Reset would also wipe the options, so they are carried across it; a failure through
            // fail leaves the defaults instead.
            const DexelVoxelRebuilderOptions kept = options;
            Reset();
            options = kept;
            error = "the milling session published no volume";
            return false;
        }

        const Clock::time_point t4 = Clock::now();
        BuildSurfaceMesh();
        const Clock::time_point t5 = Clock::now();
        std::cout << "BuildSurfaceMesh time: " << seconds(t4, t5) << "s" << std::endl;
        // Set only once both the map and the surface are in place.
        hasResult = true;
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail({});
    }
}

bool DexelVoxelRebuilder::BuildFromGCode(const std::string& text,
                                         const DexelVoxelRebuilderOptions& buildOptions)
{
    // Parsing can throw before BuildFromCNC has run its own Reset, so the handlers here go through
    // fail, which drops any earlier result too.
    try {
        std::istringstream stream(text);
        CNC program;
        // These settings are made before ParseStream so that they are in place while the text is
        // read.
        program.yUp = false;
        program.forceCylinderStock = buildOptions.cylinderStock;
        program.fourAxis = buildOptions.fourAxis;
        program.flipStock = buildOptions.machiningAngleFlag;
        program.hasRotaryWords = false;
        program.ParseStream(stream, buildOptions.name, 0);
        return BuildFromCNC(program, buildOptions);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail({});
    }
}

bool DexelVoxelRebuilder::BuildFromFile(const std::string& path,
                                        const DexelVoxelRebuilderOptions& buildOptions)
{
    try {
        // Only the file named is read: trying another path in its place
        // would mill a program nobody chose.
        const CNC program(path, false, false, false);
        return BuildFromCNC(program, buildOptions);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail({});
    }
}

// A failed build overwrites the output with an empty one, so nothing from an earlier call remains
// in it. On success the rebuilder keeps its own result, as everything is copied.
bool DexelVoxelRebuilder::copyOut(bool built, DexelVoxelRebuildOutput& output) const
{
    if (!built) {
        output = DexelVoxelRebuildOutput();
        return false;
    }
    output.dexelMap = dexelMap;
    output.voxelGrid = voxelGrid;
    output.surfaceMesh = surfaceMesh;
    output.voxelData = voxelGrid.data;
    output.success = true;
    return true;
}

bool DexelVoxelRebuilder::BuildFromCNC(const CNC& program, DexelVoxelRebuildOutput& output,
                                       const DexelVoxelRebuilderOptions& buildOptions)
{
    return copyOut(BuildFromCNC(program, buildOptions), output);
}

bool DexelVoxelRebuilder::BuildFromGCode(const std::string& text, DexelVoxelRebuildOutput& output,
                                         const DexelVoxelRebuilderOptions& buildOptions)
{
    return copyOut(BuildFromGCode(text, buildOptions), output);
}

bool DexelVoxelRebuilder::BuildFromFile(const std::string& path, DexelVoxelRebuildOutput& output,
                                        const DexelVoxelRebuilderOptions& buildOptions)
{
    return copyOut(BuildFromFile(path, buildOptions), output);
}

void DexelVoxelRebuilder::Reset()
{
    options = DexelVoxelRebuilderOptions();
    dexelMap = DexelMap();
    voxelGrid = VoxelGrid();
    surfaceMesh = DexelSurfaceMesh();
    hasResult = false;
    error.clear();
}

// Stricter than a successful build: a stock with no surface left builds with true, yet gives false
// here.
bool DexelVoxelRebuilder::HasResult() const
{
    return hasResult && !surfaceMesh.vertices.empty();
}

// A malformed or empty map yields an empty mesh rather than an error.
void DexelVoxelRebuilder::BuildSurfaceMesh()
{
    surfaceMesh = BuildDexelSurface(dexelMap);
}

} // namespace cutsim
