#pragma once
// One DXF file read through dime and converted into flat records in world X
// and Y, in millimetres by the header's units: object coordinate systems
// resolved, BLOCK contents kept in a block table, top-level INSERTs
// expanded into moved copies, entities repeated over themselves read once,
// and records meeting end to end joined. The dime model lives only while
// the file is read.
// Includes no dime header; the conversion lives in DxfReader.cpp.

#include "import/dxf/DxfBlockCurve.h"
#include "import/dxf/DxfBudget.h"
#include "import/dxf/DxfGeometry2D.h"

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class dimeEntity;
class dimeModel;
class dimeText;

namespace dxfwrap {

struct TextEntity;

// An INSERT met inside a block, expanded when its block is.
struct InsertRecord
{
    std::string blockName;
    glm::vec2 basePoint{0.0f};
    // In world coordinates.
    glm::vec2 insertionPoint{0.0f};
    // Degrees, as in the file.
    float rotation = 0.0f;
    // Only its sign is used: negative mirrors the contents in X.
    float extrusionZ = 1.0f;
    // Groups 41 and 42, in the block's X and Y; negative mirrors.
    glm::vec2 scale{1.0f};
    // The INSERT's own layer: block entities on layer "0" take it.
    std::string layerName;
    // An array of placements (groups 70 and 71), columns along the
    // INSERT's turned X by `spacing.x` (44), rows along its Y by
    // `spacing.y` (45), in drawing units.
    int columns = 1, rows = 1;
    glm::vec2 spacing{0.0f};
};

using BlockItem = std::variant<std::unique_ptr<Geometry2D>, InsertRecord, BlockCurve>;

// Inserts nested deeper than this are skipped, so a block that inserts
// itself cannot expand forever.
constexpr int kMaxInsertDepth = 32;
// Blocks that insert each other twice over double their work at every
// level, records or not: the placements, records and points a drawing may
// make are bounded by the size of what it draws (DxfBudget.h).
// dime copies a number into a fixed buffer; longer digit runs are refused
// before it reads.
constexpr std::size_t kMaxDxfDigitRun = 150;

} // namespace dxfwrap

class dimeDXFReader
{
public:
    // Reads, converts and joins. Throws std::runtime_error ("DXF file could
    // not be read", "DXF drawing is too large", a curve it cannot draw:
    // a 3D polyline that climbs, a SPLINE of fit points alone) and keeps
    // nothing then.
    explicit dimeDXFReader(const std::wstring& path);
    ~dimeDXFReader();
    dimeDXFReader(const dimeDXFReader&) = delete;
    dimeDXFReader& operator=(const dimeDXFReader&) = delete;

    // Top-level records in file order, INSERT expansions where the INSERT
    // stood; joined-away records stay with type MergedType.
    std::vector<std::unique_ptr<dxfwrap::Geometry2D>> geometries;
    std::string currentBlockName;
    std::map<std::string, std::vector<dxfwrap::BlockItem>> blocks;

    // Converts the model of the file; false when dime cannot read it.
    bool readDXFFile(const std::wstring& path);

    // Puts a converted record where the entity stood (a block or the top).
    void addGeometry(std::unique_ptr<dxfwrap::Geometry2D> record, bool inBlock);
    // Files a block item under `currentBlockName`.
    void addGeoToBlock(dxfwrap::BlockItem item);

    // TEXT conversions the reader offers beside the one it uses: glyph
    // outlines smoothed into closed curves and thinned (anchored at the
    // first point, no justification, no object coordinate system), and
    // the closed box dime estimates for the text, turned by its rotation.
    void processTextWithFreetypeO(const dimeText* text, bool inBlock);
    void processText(dimeText* text, bool inBlock);

private:
    void processModelEntity(dimeModel* model);
    void dispatch(dimeEntity* entity, bool inBlock);
    void processLine(dimeEntity* entity, bool inBlock);
    void processArc(dimeEntity* entity, bool inBlock);
    void processCircle(dimeEntity* entity, bool inBlock);
    void processPolyline(dimeEntity* entity, bool inBlock);
    void processSolid(dimeEntity* entity, bool inBlock);
    void processInsert(dimeEntity* entity, bool inBlock);
    void processEllipse(dimeEntity* entity, bool inBlock);
    void processLWPolyline(dimeEntity* entity, bool inBlock);
    void processSpline(dimeEntity* entity, bool inBlock);
    // TEXT at the top level only: inserted blocks carry no lettering.
    void processTextWithFreetype(const dimeText* text, bool inBlock);
    // Appends moved copies of the block's records (DxfReaderInsert.cpp):
    // world = offset + linear * (block point), records on layer "0" moved
    // to `layer`.
    void expandInsert(const dxfwrap::InsertRecord& insert, const glm::mat2& linear,
                      const glm::vec2& offset, const std::string& layer, int depth);
    // One placement of a block's items: world = t + m * (block point).
    void placeBlock(const std::vector<dxfwrap::BlockItem>& items, const glm::mat2& m,
                    const glm::vec2& t, const std::string& layer, int depth);
    void appendRecord(std::unique_ptr<dxfwrap::Geometry2D> record);
    // One placement's copy of a block item, or null for nothing drawn.
    std::unique_ptr<dxfwrap::Geometry2D> placedCopy(const dxfwrap::Geometry2D& record,
                                                    const glm::mat2& m, const glm::vec2& t);
    std::unique_ptr<dxfwrap::Geometry2D> placedCurve(const dxfwrap::BlockCurve& curve,
                                                     const glm::mat2& m, const glm::vec2& t);
    // A curve's sampled points as a record where the entity stood; in a
    // block, the curve itself, drawn by each placement.
    void addCurve(dxfwrap::BlockCurve curve, bool inBlock);
    void joinRecords();

    // Millimetres a drawing unit by the header's $INSUNITS, applied to
    // every length as it is read.
    double unitScale = 1.0;
    // The digits and unit the file's text was written with, for the
    // distance within which ends meet.
    dxfwrap::WrittenPrecision writtenPrecision;
    // What the file being read may still make.
    dxfwrap::DxfBudget budget;
    // The most vertices the file being read could hold.
    std::size_t maxHeldVertices = 0;
    // The font TEXT is drawn with, looked up at the first TEXT entity.
    const std::string& textFontFile();
    void addTextContours(std::vector<std::vector<glm::vec2>> contours, const dimeText* text,
                         bool inBlock);
    using TextDrawing = std::vector<std::vector<glm::vec2>> (*)(const dxfwrap::TextEntity&,
                                                                const std::string&);
    // The entity's outlines drawn by `draw` in the reader's font, added as
    // records; nothing for an empty string or without a font.
    void addTextOutlines(const dimeText* text, bool inBlock, TextDrawing draw);
    std::string textFont;
    bool textFontResolved = false;
};
