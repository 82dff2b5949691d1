// GcodeViewer: loading, filters and drawing; the display position and the
// estimate live in GcodeViewerPosition.cpp.
#include "render/gcodepreview/GcodeViewer.h"

#include "render/gcodepreview/GcodeSourceScan.h"
#include "render/gcodepreview/PreviewMesh.h"
#include "render/gcodepreview/ToolMeshManager.h"
#include "toolpath/gcode/BurnRule.h"

#include "cutsim/CNC.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Controller {

namespace {

// Joins the tools the program declares with those its moves use. The set drops duplicates and
// sorts: declared 3 and 1 with moves on 1 and 5 give 1, 3, 5. Numbers of 0 or below are left out.
std::vector<std::int32_t> definedToolNumbers(const cutsim::CNC& program)
{
    std::set<std::int32_t> numbers;
    for (const cutsim::CNCToolInfo& tool : program.tools)
        if (tool.number > 0)
            numbers.insert(tool.number);
    for (const cutsim::CNCMove& move : program.moves)
        if (move.toolNumber > 0)
            numbers.insert(move.toolNumber);
    return {numbers.begin(), numbers.end()};
}

} // namespace

GcodeViewer::GcodeViewer(bool publishesBounds)
    : cnc(std::make_unique<CNC>(publishesBounds)), program(std::make_unique<cutsim::CNC>()),
      toolManager(std::make_unique<ToolMeshManager>())
{
}

// Defaulted here because the header only forward-declares the types held by unique_ptr, and
// deleting them needs their full definitions.
GcodeViewer::~GcodeViewer() = default;

void GcodeViewer::load(const std::string& path)
{
    try {
        clearDisplay();
        prepareFromFile(path);
        finalizeLoading();
    } catch (const std::exception& error) {
        // The failed load may have filled some members already, so everything is cleared again.
        // The flag is lowered last, since the prepare step raised it and the getters return empty
        // values while it is set.
        std::cerr << "GcodeViewer::load failed: " << error.what() << std::endl;
        clearDisplay();
        loading = false;
    }
}

void GcodeViewer::loadContent(const std::string& text)
{
    clearDisplay();
    prepareFromContent(text);
    finalizeLoading();
}

void GcodeViewer::prepareFromFile(const std::string& path)
{
    // Binary mode keeps line ends as they are in the file; the source scan counts byte offsets
    // from line lengths and seeks to them.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("failed to open GCode file: " + path);
    prepareFromStream(file, path);
}

void GcodeViewer::prepareFromContent(const std::string& text)
{
    std::istringstream in(text);
    prepareFromStream(in, "<content>");
}

// Reads the stream three times, for the moves, the source scan and the burns, so it must be
// seekable and start at position 0. The results stay in members and no mesh is touched;
// finalizeLoading does the upload.
void GcodeViewer::prepareFromStream(std::istream& in, const std::string& name)
{
    loading = true;
    definedToolPaths.clear();
    definedTools.clear();
    firstToolNumber = 0;
    cnc->init(std::string());

    program = std::make_unique<cutsim::CNC>();
    program->ParseStream(in, name, 1);
    // Reaching the end may set the fail bit together with eof, which is a normal finish; fail
    // without eof is an error.
    if (in.bad() || (in.fail() && !in.eof()))
        throw std::runtime_error("failed to read GCode source: " + name);

    // seekg does nothing while the fail bit is set, so the state left by the previous reading is
    // cleared first.
    in.clear();
    in.seekg(0);
    SourceScan scan = scanSource(in);
    maxFeedRate = scan.maxFeedRate;
    timeSegments = std::move(scan.timeSegments);
    thumbnailBase64 = std::move(scan.thumbnailBase64);
    stock = scan.stock;
    estimatedTime = calculateEstimatedTotalCuttingTime();
    // The laser's burns by the rule the export asks its question by.
    in.clear();
    in.seekg(0);
    // Must come before the drawable summary, the past-stock search and the geometry build, which
    // all take this result.
    burning = gcode::burningLines(in);

    const std::vector<cutsim::CNCMove>& moves = program->moves;
    // A new load drops the earlier filter choices: each tool and numbered toolpath it finds starts
    // out shown.
    toolVisibility.clear();
    for (std::int32_t tool : definedToolNumbers(*program))
        toolVisibility[tool] = true;
    toolpathVisibility.clear();
    for (const cutsim::CNCMove& move : moves)
        if (move.toolpathNumber > 0)
            toolpathVisibility[move.toolpathNumber] = true;

    totalSegCount = moves.empty() ? 0 : static_cast<std::int32_t>(moves.back().lineNumber);
    gcodeType = program->fourAxis ? 1 : 0;
    const DrawableSummary summary = summarizeDrawable(moves, burning);
    totalDistance = summary.totalDistance;
    cutBox = summary.cutBox;

    cnc->toolpaths.clear();
    for (const auto& [number, shown] : toolpathVisibility) {
        ToolPathInfo info;
        info.number = number;
        // The first move of the toolpath with a positive tool number decides its tool; later tool
        // changes within the toolpath are not recorded here.
        for (const cutsim::CNCMove& move : moves) {
            if (move.toolpathNumber == number && move.toolNumber > 0) {
                info.toolNumber = move.toolNumber;
                break;
            }
        }
        info.name = "toolpath" + std::to_string(number);
        cnc->toolpaths.push_back(info);
    }
    cnc->tools.clear();
    // The first tool in program order, not the lowest number: moves on 5 and then 2 give 5, though
    // the defined tools list 2 first. It stays 0 when no move names a tool.
    cnc->first_tool = 0;
    for (const cutsim::CNCMove& move : moves) {
        if (move.toolNumber > 0) {
            cnc->first_tool = move.toolNumber;
            break;
        }
    }
    if (cnc->publishesBounds())
        CNC::vars.setBounds(cutBox);
    // A rotary job's moves wrap round the bar: no block to pass.
    pastStock =
        stock && !program->fourAxis ? findPastStock(moves, burning, *stock) : PastStockMarks();
    // Built after `pastStock` is set, because markedStock() looks at those marks to decide whether
    // the lines are split at the stock.
    pendingGeometry = buildToolpathGeometry(moves, burning, toolVisibility, toolpathVisibility,
                                            segmentRanges, markedStock());
}

void GcodeViewer::finalizeLoading()
{
    // The pending geometry is handed over rather than copied, and the member is then reset to a
    // known empty state.
    LineGeometry geometry = std::move(pendingGeometry);
    pendingGeometry = LineGeometry();
    uploadToolpathGeometry(std::move(geometry));
    if (mesh) {
        // Moves the display to the end of its range, so a fresh load shows the whole job;
        // `progress` is set to 1 to match.
        mesh->setDisplayPos(mesh->getDisplayPos().second);
        progress = 1.0f;
        updateToolPosition();
    }
    if (toolManager && program) {
        toolManager->createFromParsedCNC(*program);
        // The cutter solids were just rebuilt from the new program, so the position is applied to
        // them once more.
        updateToolPosition();
    }
    if (program)
        definedTools = definedToolNumbers(*program);
    definedToolPaths = cnc->toolpaths;
    firstToolNumber = cnc->first_tool;
    // Lowered only after the lists above are filled, so the getters go from empty values straight
    // to the complete new ones.
    loading = false;
}

// Leaves `program` null, which makes render() skip the cutter and the filter setters return early
// until the next load.
void GcodeViewer::clearDisplay()
{
    pendingGeometry = LineGeometry();
    program.reset();
    cnc->toolpaths.clear();
    cnc->first_tool = 0;
    definedTools.clear();
    definedToolPaths.clear();
    firstToolNumber = 0;
    toolManager->clear();
    // Swapping with an empty temporary gives the memory back, whereas clear() would normally keep
    // the capacity of a large job.
    std::vector<SegmentRange>().swap(segmentRanges);
    std::vector<TimeSegment>().swap(timeSegments);
    std::string().swap(thumbnailBase64);
    stock.reset();
    pastStock = PastStockMarks();
    BurningLines().swap(burning);
    std::vector<std::int32_t>().swap(lineAtSecond);
    progress = 0.0f;
    totalSegCount = 0;
    totalDistance = 0.0f;
    gcodeType = 0;
    maxFeedRate = 0.0f;
    estimatedTime = 0.0f;
    // The mesh object is kept with empty geometry, and the next upload reuses it.
    if (mesh)
        mesh->setLineGeometry(LineGeometry());
}

const StockPlace* GcodeViewer::markedStock() const
{
    // The pointer refers to the member itself, so it holds only until `stock` is reset or
    // replaced.
    return stock && !pastStock.moves.empty() ? &*stock : nullptr;
}

void GcodeViewer::render(const glm::mat4& view, const glm::mat4& projection)
{
    if (!visible)
        return;
    if (mesh)
        mesh->draw(view, projection);
    if (toolVisible && toolManager && program)
        toolManager->drawAll(view, projection);
}

void GcodeViewer::releaseGL()
{
    // The mesh is first created by an upload and may still be null here; the tool manager exists
    // from construction.
    if (mesh)
        mesh->releaseGL();
    toolManager->releaseGL();
}

void GcodeViewer::uploadToolpathGeometry(LineGeometry geometry)
{
    if (mesh)
        mesh->setLineGeometry(std::move(geometry));
    else
        mesh = std::make_unique<Mesh>(std::move(geometry));
    // A newly created mesh does not know the setting, so the flag is applied after every upload.
    mesh->hideFastMoves = !showFastMove;
}

// Dereferences `program`, so callers check it first. A filter change rebuilds the lines from the
// parsed moves without reading the source again, and puts the display back at the end.
void GcodeViewer::rebuildFilteredGeometry()
{
    uploadToolpathGeometry(buildToolpathGeometry(program->moves, burning, toolVisibility,
                                                 toolpathVisibility, segmentRanges, markedStock()));
    if (mesh) {
        mesh->setDisplayPos(mesh->getDisplayPos().second);
        progress = 1.0f;
        updateToolPosition();
    }
}

void GcodeViewer::setDisplayTool(const std::vector<std::int32_t>& tools)
{
    if (loading || !program)
        return;
    // Only numbers found at load are switched: with tools 1, 2 and 5, the list {2, 7} shows 2
    // alone and ignores 7. An empty list hides every tool in the map.
    for (auto& [number, shown] : toolVisibility)
        shown = std::find(tools.begin(), tools.end(), number) != tools.end();
    rebuildFilteredGeometry();
}

void GcodeViewer::setDisplayToolPaths(const std::vector<std::int32_t>& toolpaths)
{
    if (loading || !program)
        return;
    for (auto& [number, shown] : toolpathVisibility)
        shown = std::find(toolpaths.begin(), toolpaths.end(), number) != toolpaths.end();
    rebuildFilteredGeometry();
}

void GcodeViewer::setShowFastMove(bool show)
{
    // Remembered even without a mesh, so a later upload picks it up. Only a drawing flag changes,
    // and the geometry is not rebuilt.
    showFastMove = show;
    if (mesh)
        mesh->hideFastMoves = !show;
}

void GcodeViewer::setToolVisible(bool shown)
{
    toolVisible = shown;
    toolManager->visible = shown;
}

std::vector<std::int32_t> GcodeViewer::getDefinedTools() const
{
    return loading ? std::vector<std::int32_t>() : definedTools;
}

std::vector<ToolPathInfo> GcodeViewer::getDefinedToolPaths() const
{
    return loading ? std::vector<ToolPathInfo>() : definedToolPaths;
}

std::int32_t GcodeViewer::getFirstToolNumber() const
{
    return loading ? 0 : firstToolNumber;
}

} // namespace Controller
