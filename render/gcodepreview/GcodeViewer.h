#pragma once
// The model behind every G-code preview: reads a job with libcutsim's
// program reader (the one reader of its motion), scans the text again for
// what that reader does not keep (maximum feed, thumbnail, timed moves),
// builds the toolpath lines and the cutter solids, filters by tool and
// toolpath, places the cutter at a display line (a 1-based source line),
// marks the laser burns past the header's stock and estimates the cutting
// time.
//
// Two owners: the Device page's preview widget, which loads on a worker
// thread (prepare*) and finishes on its GL thread (finalizeLoading), and
// the 3D workspace, which draws a second viewer every frame. Only a viewer
// made with publishing on (the Device page's) resets and writes the bounds
// of CNC::vars; the workspace's keeps its own (cutBounds()).
//
// Threads: the prepare* calls touch no OpenGL and may run on a worker;
// meanwhile only render() may be called (the getters of defined tools and
// toolpaths return empty values while `loading` is set). Everything else
// runs on the thread that owns the GL context, with it current.

#include "render/gcodepreview/CutBounds.h"
#include "render/gcodepreview/PastStock.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "render/gcodepreview/PreviewLineGeometry.h"
#include "render/gcodepreview/TimeSegment.h"
#include "render/gcodepreview/ToolPathInfo.h"
#include "render/gcodepreview/ToolpathGeometryBuild.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cutsim {
class CNC;
}

namespace Controller {

class Mesh;
class ToolMeshManager;

class GcodeViewer
{
public:
    explicit GcodeViewer(bool publishesBounds = false);
    GcodeViewer(const GcodeViewer&) = delete;
    GcodeViewer& operator=(const GcodeViewer&) = delete;
    virtual ~GcodeViewer();

    // clearDisplay, prepareFromFile, finalizeLoading; a failure is written
    // to standard error and leaves the preview cleared.
    void load(const std::string& path);
    // The same over a text; exceptions pass to the caller.
    void loadContent(const std::string& text);
    void prepareFromFile(const std::string& path);
    void prepareFromContent(const std::string& text);
    void prepareFromStream(std::istream& in, const std::string& name);
    void finalizeLoading();
    void clearDisplay();
    void render(const glm::mat4& view, const glm::mat4& projection);
    // Gives back every GL name (the context is going); call with it current.
    void releaseGL();

    void setDisplayTool(const std::vector<std::int32_t>& tools);
    void setDisplayToolPaths(const std::vector<std::int32_t>& toolpaths);
    void setShowFastMove(bool show);
    void setToolVisible(bool visible);
    bool isToolVisible() const { return toolVisible; }
    std::vector<std::int32_t> getDefinedTools() const;
    std::vector<ToolPathInfo> getDefinedToolPaths() const;
    std::int32_t getFirstToolNumber() const;
    std::int32_t getGCodeType() const { return gcodeType; }

    // Position, playback and estimate.
    void setDisplayPos(float pos);
    void setDisplayPosPercent(float fraction);
    void setDisplayLine(int line);
    void setDistanceByLineIdx(int line, float fraction);
    void setPosByDistance(float distance);
    void showAll();
    void reset();
    std::pair<float, std::int32_t> getCurPosIndex() const;
    float getDistanceByLineIdx(int index, float fraction) const;
    std::int32_t getTotalSegCount() const { return totalSegCount; }
    float getTotalDistance() const { return totalDistance; }
    void play(bool on);
    void togglePlay();
    void setMoveSpeed(float speed);
    int getMoveSpeed() const;
    void setDisplayOrigin(const glm::vec3& origin);
    void setDisplayMask(float mask);
    void updateToolPosition();
    float calculateEstimatedTotalCuttingTime();
    float GetEstimatedTotalCuttingTime() const { return estimatedTime; }
    void setFastMoveSpeed(float speed);
    void setRotaryMoveSpeed(float speed);
    void SetDebugCacheCuttingTime(bool on);
    bool GetDebugCacheCuttingTime() const { return debugCacheCuttingTime; }
    const std::vector<std::int32_t>& GetMappingLineAtSecond() const { return lineAtSecond; }

    // What the model holds, for its owners and tests.
    float getProgress() const { return progress; }
    bool isLoading() const { return loading; }
    bool publishesBounds() const { return cnc->publishesBounds(); }
    // The box of the last load's cutting moves (all zeros without any).
    const CutBounds& cutBounds() const { return cutBox; }
    // Where the header places the stock (none without one) and the laser
    // burns past it, which the drawn lines mark in the warning colour.
    const std::optional<StockPlace>& stockPlace() const { return stock; }
    const PastStockMarks& pastStockMarks() const { return pastStock; }
    float getMaxFeedRate() const { return maxFeedRate; }
    float getFastMoveSpeed() const { return fastMoveSpeed; }
    float getRotaryMoveSpeed() const { return rotaryMoveSpeed; }
    const std::vector<TimeSegment>& getTimeSegments() const { return timeSegments; }
    const std::vector<SegmentRange>& getSegmentRanges() const { return segmentRanges; }
    const LineGeometry& getPendingGeometry() const { return pendingGeometry; }
    const cutsim::CNC* parsedProgram() const { return program.get(); }
    const CNC& viewerParser() const { return *cnc; }
    Mesh* lineMesh() const { return mesh.get(); }
    ToolMeshManager& toolMeshes() const { return *toolManager; }

    // Read and written directly by the preview widget.
    bool visible = true;
    std::string thumbnailBase64;

private:
    void rebuildFilteredGeometry();
    // The stock the drawn lines are split at: only when a burn passes it.
    const StockPlace* markedStock() const;
    void uploadToolpathGeometry(LineGeometry geometry);
    float recomputeEstimate();

    float progress = 1.0f;
    std::int32_t totalSegCount = 0;
    float totalDistance = 0.0f;
    std::uint8_t gcodeType = 0;
    std::unique_ptr<CNC> cnc;
    std::unique_ptr<cutsim::CNC> program;
    LineGeometry pendingGeometry;
    std::vector<TimeSegment> timeSegments;
    float estimatedTime = 0.0f;
    float fastMoveSpeed = 3000.0f;
    float maxFeedRate = 0.0f;
    float rotaryMoveSpeed = 1800.0f;
    bool debugCacheCuttingTime = false;
    std::vector<std::int32_t> lineAtSecond;
    std::unique_ptr<Mesh> mesh;
    std::map<std::int32_t, bool> toolVisibility;
    std::map<std::int32_t, bool> toolpathVisibility;
    std::unique_ptr<ToolMeshManager> toolManager;
    bool toolVisible = true;
    std::vector<SegmentRange> segmentRanges;
    std::atomic<bool> loading{false};
    std::vector<std::int32_t> definedTools;
    std::vector<ToolPathInfo> definedToolPaths;
    std::int32_t firstToolNumber = 0;
    bool showFastMove = true;
    CutBounds cutBox;
    std::optional<StockPlace> stock;
    PastStockMarks pastStock;
    BurningLines burning;
};

} // namespace Controller
