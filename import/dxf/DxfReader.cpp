#include "import/dxf/DxfReader.h"

#include "geometry/FileHelper.h"
#include "geometry/MathConstants.h"
#include "import/dxf/DxfBinaryText.h"
#include "import/dxf/DxfChildRead.h"
#include "import/dxf/DxfCurves.h"
#include "import/dxf/DxfDrawnContent.h"
#include "import/dxf/DxfJoin.h"
#include "import/dxf/DxfJoinDistance.h"
#include "import/dxf/DxfOcs.h"
#include "import/dxf/DxfRecordStream.h"
#include "import/dxf/DxfStatedCounts.h"
#include "import/dxf/DxfTextFont.h"
#include "import/dxf/DxfUnits.h"

#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/Arc.h>
#include <dime/entities/Block.h>
#include <dime/entities/Circle.h>
#include <dime/entities/Ellipse.h>
#include <dime/entities/Insert.h>
#include <dime/entities/LWPolyline.h>
#include <dime/entities/Line.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Solid.h>
#include <dime/entities/Spline.h>
#include <dime/entities/Text.h>
#include <dime/entities/Vertex.h>
#include <dime/records/Record.h>
#include <dime/sections/BlocksSection.h>
#include <dime/sections/EntitiesSection.h>
#include <dime/sections/HeaderSection.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <locale.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

using namespace dxfwrap;

namespace {

bool finite(const glm::vec2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// An entity whose plane stands upright to the top view draws nothing but a
// line there; cutting that line would be another drawing than the one
// written.
void refuseEdgeOn(const dimeVec3f& extrusion, const char* kind, const std::string& layer)
{
    if (dxfwrap::isEdgeOnExtrusion(extrusion))
        throw std::runtime_error(std::string("DXF drawing holds ") + kind + " (layer \"" + layer +
                                 "\") whose plane stands upright to the top view: it cannot "
                                 "be drawn in the plane");
}

void refuseTilted(const dimeVec3f& extrusion, const char* kind, const std::string& layer)
{
    if (dxfwrap::isTiltedExtrusion(extrusion))
        throw std::runtime_error(std::string("DXF drawing holds ") + kind + " (layer \"" + layer +
                                 "\") in a plane tilted to the top view: it cannot be drawn "
                                 "in the plane");
}

// The points of the arc of `radius` about `centre` from `a0` to `a1`
// (radians, object coordinates), seen from above: a circle in a tilted
// plane is an ellipse in the top view.
std::vector<glm::vec2> tiltedArcPoints(const dimeVec3f& extrusion, const dimeVec3f& centre,
                                       double radius, double a0, double a1, int chords)
{
    const dxfwrap::OcsBasis basis = dxfwrap::buildOcsBasis(extrusion);
    std::vector<glm::vec2> points;
    points.reserve(static_cast<std::size_t>(chords) + 1);
    for (int k = 0; k <= chords; ++k) {
        const double a = a0 + (a1 - a0) * k / chords;
        points.push_back(dxfwrap::ocsToWorld(basis, centre.x + radius * std::cos(a),
                                             centre.y + radius * std::sin(a), centre.z));
    }
    return points;
}

bool allFinite(const std::vector<glm::vec2>& points)
{
    for (const glm::vec2& p : points)
        if (!finite(p))
            return false;
    return true;
}

std::string layerOf(dimeEntity* entity)
{
    const char* name = entity->getLayerName();
    return name ? name : "";
}

// Runs dime's reading under the C numeric locale on this thread only
// (dime parses numbers with atof).
class CNumericLocale
{
public:
    CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr))))
    {
        if (c_)
            previous_ = uselocale(c_);
    }
    ~CNumericLocale()
    {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_ = nullptr;
};

// Degrees within [0, 360); NaN stays NaN.
double withinOneTurn(double degrees)
{
    const double turned = std::fmod(degrees, 360.0);
    return turned < 0.0 ? turned + 360.0 : turned;
}

template <typename Bytes> void refuseLongDigitRuns(const Bytes& bytes)
{
    std::size_t run = 0;
    for (char c : bytes) {
        run = (c >= '0' && c <= '9') ? run + 1 : 0;
        if (run > kMaxDxfDigitRun)
            throw std::runtime_error("DXF file holds a number too long to read");
    }
}

// dime reads a string or a binary chunk (a preview image's group 310 hex
// runs) as it stands; only numbers pass through its fixed buffer.
bool numericGroup(int code)
{
    const int type = dimeRecord::getRecordType(code);
    return type != dimeBase::dimeStringRecordType && type != dimeBase::dimeHexRecordType;
}

constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
// The sentinel, CR LF, 0x1A and a NUL: dime asserts (and so aborts the whole
// program) on a file that starts with the sentinel but not with all of this,
// or whose first group code (0 in its one- and two-byte forms alike) does
// not start with a zero byte.
constexpr std::string_view kBinaryHeader{"AutoCAD Binary DXF\r\n\x1a", 22};

bool binaryDxf(const std::string& bytes)
{
    if (bytes.compare(0, kBinarySentinel.size(), kBinarySentinel) != 0)
        return false;
    if (bytes.compare(0, kBinaryHeader.size(), kBinaryHeader) != 0 ||
        bytes.size() <= kBinaryHeader.size() || bytes[kBinaryHeader.size()] != '\0')
        throw std::runtime_error("DXF file has a damaged binary header");
    return true;
}

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

// The counts a SPLINE states (72 knots, 73 control points) against the
// values that follow them: dime keeps a stated count even when the values
// are missing or come first, and its accessors then read a null array.
class SplineCounts
{
public:
    void start()
    {
        *this = SplineCounts();
        open_ = true;
    }
    // False when the record breaks the rule.
    bool record(int code, std::string_view value)
    {
        if (!open_)
            return true;
        if (code == 72 || code == 73) {
            int& stated = code == 72 ? statedKnots_ : statedControls_;
            const int seen = code == 72 ? knots_ : controls_;
            int n = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (stated >= 0 || seen > 0 || ec != std::errc() || end != value.data() + value.size())
                return false;
            stated = n;
        } else if (code == 40) {
            ++knots_;
        } else if (code == 10) {
            ++controls_;
        }
        return true;
    }
    // Ends the entity (at the next code 0); false when a count disagrees.
    bool finish()
    {
        const bool ok = !open_ || (knots_ == std::max(statedKnots_, 0) &&
                                   controls_ == std::max(statedControls_, 0));
        open_ = false;
        return ok;
    }

private:
    bool open_ = false;
    int statedKnots_ = -1, statedControls_ = -1;
    int knots_ = 0, controls_ = 0;
};

// Whether the text is a sequence of group-code and value lines, each code a
// whole number, up to an EOF record or the end, with every SPLINE's counts
// met. dime reads a malformed code line as a number's prefix and can then
// run off the end of its entity list (a null dereference inside dime), so
// such files never reach it. A number too long for dime's buffer throws.
// dime reads a number's longest prefix: "2.6.1" as 2.6, "1,5" as 1 and
// "0x10" as 0, and a coordinate the file did not write would be cut. A
// value must be one decimal number, within the range of a double; a real
// one (coordinates, sizes, angles) within the range of a float, the type
// dime keeps every real in (past it dime holds infinity, and the entity
// would be lost without a word).
void refuseMalformedNumber(std::string_view line, int code, std::size_t lineNumber)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (line.empty())
        return; // dime reads it as 0, as it always has
    std::string_view digits = line;
    if (digits.front() == '+' || digits.front() == '-')
        digits.remove_prefix(1);
    double value = 0.0;
    const auto [last, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool shaped = !digits.empty() &&
                        (std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.');
    const auto shown = [&] {
        return std::string(line.substr(0, 40)) + (line.size() > 40 ? "..." : "");
    };
    if (!shaped || ec == std::errc::invalid_argument || last != digits.data() + digits.size())
        throw std::runtime_error("DXF line " + std::to_string(lineNumber) + ": \"" + shown() +
                                 "\" is not a number (group code " + std::to_string(code) + ")");
    const int type = dimeRecord::getRecordType(code);
    const bool real =
        type == dimeBase::dimeFloatRecordType || type == dimeBase::dimeDoubleRecordType;
    const bool pastFloat =
        real && ec == std::errc() && std::fabs(value) > double(std::numeric_limits<float>::max());
    if (pastFloat ||
        (ec == std::errc::result_out_of_range && digits.find("e-") == std::string_view::npos &&
         digits.find("E-") == std::string_view::npos))
        throw std::runtime_error("DXF line " + std::to_string(lineNumber) + ": " + shown() +
                                 " is beyond the range of a number (group code " +
                                 std::to_string(code) + ")");
}

bool wellFormedGroupCodes(const std::string& bytes, WrittenPrecision& precision,
                          DxfDrawnContent& drawn)
{
    std::size_t lineNumber = 0;
    std::size_t codeLineBytes = 0;
    // dime ends a line's string at a NUL and can then compare a null name.
    if (bytes.find('\0') != std::string::npos)
        return false;
    std::size_t pos = 0;
    bool codeLine = true;
    int code = 0;
    SplineCounts spline;
    StatedVertexCounts vertices(bytes.size());
    // After "0 SECTION", the name record must follow with a name: dime
    // reads the line after an empty one as the name, runs past the end
    // and compares a null string there (a crash inside the library).
    bool sectionOpened = false;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string_view line = trimmed(std::string_view(bytes).substr(pos, end - pos));
        // dime skips the blanks before a value; meeting the end of the file
        // there, it reads no string and compares the null name it has. A
        // last value of blanks without a line end counts as missing.
        if (!codeLine && line.empty() && end == bytes.size())
            return false;
        // The budget is what the drawing draws, not the file's bytes.
        if (!codeLine)
            drawn.group(code, line, codeLineBytes + (end - pos) + 1);
        codeLineBytes = end - pos + 1;
        ++lineNumber;
        pos = end + 1;
        if (codeLine) {
            const auto [last, ec] = std::from_chars(line.data(), line.data() + line.size(), code);
            if (line.empty() || line.size() > 7 || ec != std::errc() ||
                last != line.data() + line.size())
                return false;
        } else if (std::exchange(sectionOpened, false) &&
                   (code != 2 || line.find_first_not_of(" \t\r\v\f") == std::string_view::npos)) {
            return false;
        } else if (numericGroup(code)) {
            refuseLongDigitRuns(line);
            refuseMalformedNumber(line, code, lineNumber);
            precision.group(code, line);
            vertices.record(code, line);
            if (!spline.record(code, line))
                return false;
        } else if (code == 0) {
            precision.group(code, line);
            vertices.entity(line);
            if (!spline.finish())
                return false;
            if (line == "EOF")
                return true;
            sectionOpened = line == "SECTION";
            if (line == "SPLINE")
                spline.start();
        } else {
            precision.group(code, line);
            if (!spline.record(code, line))
                return false;
        }
        codeLine = !codeLine;
    }
    vertices.finish();
    return codeLine && spline.finish();
}

} // namespace

dimeDXFReader::dimeDXFReader(const std::wstring& path)
{
    if (!readDXFFile(path))
        throw std::runtime_error("DXF file could not be read");
    joinRecords();
}

dimeDXFReader::~dimeDXFReader() = default;

bool dimeDXFReader::readDXFFile(const std::wstring& path)
{
    const std::string utf8 = Utility::wideToUtf8(path);
    const std::string bytes = Utility::FileHelper::readText(utf8);
    maxHeldVertices = maxVerticesHeld(bytes.size());
    // A binary file reaches dime as the text of its records.
    std::string binaryText;
    const bool binary = binaryDxf(bytes);
    if (binary && !binaryDxfAsText(bytes, binaryText))
        return false;
    writtenPrecision = WrittenPrecision();
    DxfDrawnContent drawn;
    const std::string& text = binary ? binaryText : bytes;
    if (!wellFormedGroupCodes(text, writtenPrecision, drawn))
        return false;
    // Bounded by what the drawing draws: comments, blocks no INSERT places,
    // tables and long names add none of its points.
    budget = DxfBudget(drawn.bytes());
    // The font is looked up here: fontconfig is not to be entered in a
    // child forked while another thread may hold its lock.
    if (!textFontResolved && bytes.find("TEXT") != std::string::npos) {
        textFont = dxfwrap::resolveTextFontFile();
        textFontResolved = true;
    }
    const std::size_t before = geometries.size();
    // dime loses memory on many of its paths and cannot be told to free
    // it: the model is read and converted in a child process, whose memory
    // goes back whole, and only the records come back.
    // Made here, not in the child: the child's thread starts under this
    // thread's locale, and making one takes a lock that another thread may
    // have held when the child was forked.
    const CNumericLocale numeric;
    const auto readAndConvert = [&]() -> std::optional<std::string> {
        dimeInput input;
        std::unique_ptr<FILE, int (*)(FILE*)> memory(
            binary ? fmemopen(binaryText.data(), binaryText.size(), "r") : nullptr, &std::fclose);
        if (binary ? !memory || !input.setFileHandle(memory.get()) : !input.setFile(utf8.c_str()))
            return std::nullopt;
        // Not on dime's own memory pool: it hands out blocks aligned to
        // four bytes only, too little for its entity objects.
        dimeModel model;
        if (!model.read(&input))
            return std::nullopt;
        processModelEntity(&model);
        const std::vector<std::unique_ptr<Geometry2D>> added(
            std::make_move_iterator(geometries.begin() + static_cast<std::ptrdiff_t>(before)),
            std::make_move_iterator(geometries.end()));
        return dxfwrap::packRecords(added);
    };
    std::vector<std::unique_ptr<Geometry2D>> records;
    const bool read = dxfwrap::runInChildProcess(
        readAndConvert, [&](std::string_view bytes) { records = dxfwrap::unpackRecords(bytes); });
    // What a read without a child added is in `records` already.
    geometries.resize(before);
    if (!read)
        return false;
    for (std::unique_ptr<Geometry2D>& record : records)
        geometries.push_back(std::move(record));
    return true;
}

void dimeDXFReader::processModelEntity(dimeModel* model)
{
    unitScale = 1.0;
    for (int s = 0; s < model->getNumSections(); ++s) {
        dimeSection* section = model->getSection(s);
        if (!section || !section->isOfType(dimeBase::dimeHeaderSectionType))
            continue;
        int code = 0;
        dimeParam units;
        if (static_cast<dimeHeaderSection*>(section)->getVariable("$INSUNITS", &code, &units, 1) ==
                1 &&
            code == 70)
            unitScale = dxfwrap::millimetresPerUnit(units.int16_data);
    }
    for (int s = 0; s < model->getNumSections(); ++s) {
        dimeSection* section = model->getSection(s);
        if (!section)
            continue;
        if (section->isOfType(dimeBase::dimeBlocksSectionType)) {
            auto* blocksSection = static_cast<dimeBlocksSection*>(section);
            for (int b = 0; b < blocksSection->getNumBlocks(); ++b) {
                dimeBlock* block = blocksSection->getBlock(b);
                if (!block)
                    continue;
                currentBlockName = block->getName() ? block->getName() : "";
                for (int e = 0; e < block->getNumEntities(); ++e)
                    dispatch(block->getEntity(e), true);
            }
        } else if (section->isOfType(dimeBase::dimeEntitiesSectionType)) {
            auto* entities = static_cast<dimeEntitiesSection*>(section);
            for (int e = 0; e < entities->getNumEntities(); ++e)
                dispatch(entities->getEntity(e), false);
        }
    }
}

void dimeDXFReader::dispatch(dimeEntity* entity, bool inBlock)
{
    if (!entity)
        return;
    switch (entity->typeId()) {
    case dimeBase::dimeLineType:
        processLine(entity, inBlock);
        break;
    case dimeBase::dimeArcType:
        processArc(entity, inBlock);
        break;
    case dimeBase::dimeCircleType:
        processCircle(entity, inBlock);
        break;
    case dimeBase::dimePolylineType:
        processPolyline(entity, inBlock);
        break;
    case dimeBase::dimeSolidType:
        processSolid(entity, inBlock);
        break;
    case dimeBase::dimeInsertType:
        processInsert(entity, inBlock);
        break;
    case dimeBase::dimeEllipseType:
        processEllipse(entity, inBlock);
        break;
    case dimeBase::dimeLWPolylineType:
        processLWPolyline(entity, inBlock);
        break;
    case dimeBase::dimeSplineType:
        processSpline(entity, inBlock);
        break;
    case dimeBase::dimeTextType:
        if (!inBlock) {
            refuseEdgeOn(static_cast<const dimeText*>(entity)->getExtrusionDir(), "a TEXT",
                         layerOf(entity));
            processTextWithFreetype(static_cast<const dimeText*>(entity), inBlock);
        }
        break;
    default:
        break; // points, traces, faces and what dime does not know add nothing
    }
}

void dimeDXFReader::appendRecord(std::unique_ptr<Geometry2D> record)
{
    budget.addRecord();
    geometries.push_back(std::move(record));
}

void dimeDXFReader::addGeometry(std::unique_ptr<Geometry2D> record, bool inBlock)
{
    if (!inBlock) {
        appendRecord(std::move(record));
        return;
    }
    addGeoToBlock(std::move(record));
}

void dimeDXFReader::addGeoToBlock(BlockItem item)
{
    budget.addRecord();
    blocks[currentBlockName].push_back(std::move(item));
}

void dimeDXFReader::processLine(dimeEntity* entity, bool inBlock)
{
    auto* line = static_cast<dimeLine*>(entity);
    const dimeVec3f& a = line->getCoords(0);
    const dimeVec3f& b = line->getCoords(1);
    const double u = unitScale;
    std::vector<glm::vec2> points{{float(u * a.x), float(u * a.y)},
                                  {float(u * b.x), float(u * b.y)}};
    if (!allFinite(points))
        return;
    addGeometry(std::make_unique<LineList>(std::move(points), layerOf(entity)), inBlock);
}

void dimeDXFReader::processCircle(dimeEntity* entity, bool inBlock)
{
    auto* circle = static_cast<dimeCircle*>(entity);
    const dimeVec3f c = circle->getCenter() * unitScale;
    const dimeVec3f& extrusion = circle->getExtrusionDir();
    auto record = std::make_unique<Circle>();
    record->layerName = layerOf(entity);
    record->radius = static_cast<float>(circle->getRadius() * unitScale);
    record->counterClockwise = 1;
    record->center = isDefaultExtrusion(extrusion)
                         ? glm::vec2(float(c.x), float(c.y))
                         : ocsToWorld(buildOcsBasis(extrusion), c.x, c.y, c.z);
    if (!finite(record->center) || !std::isfinite(record->radius))
        return;
    if (!isDefaultExtrusion(extrusion)) {
        refuseEdgeOn(extrusion, "a CIRCLE", record->layerName);
        if (isTiltedExtrusion(extrusion)) {
            const int chords = std::max(arcChordCount(record->radius, Math::kTwoPiF), 3);
            budget.spendPoints(std::size_t(chords) + 1);
            std::vector<glm::vec2> points =
                tiltedArcPoints(extrusion, c, double(record->radius), 0.0, 2.0 * Math::kPi, chords);
            if (!allFinite(points))
                return;
            addGeometry(std::make_unique<LineList>(std::move(points), record->layerName), inBlock);
            return;
        }
    }
    // The program draws the circle's chords from its radius.
    budget.spendPoints(std::size_t(arcChordCount(record->radius, Math::kTwoPiF)) + 1);
    addGeometry(std::move(record), inBlock);
}

void dimeDXFReader::processArc(dimeEntity* entity, bool inBlock)
{
    auto* arc = static_cast<dimeArc*>(entity);
    const double r = arc->getRadius() * unitScale;
    if (!(r > 0.0) || !std::isfinite(r))
        return;
    dimeVec3f c;
    arc->getCenter(c);
    c = c * unitScale;
    const dimeVec3f& extrusion = arc->getExtrusionDir();
    // An arc runs counter-clockwise from its start angle to its end angle,
    // each taken within one turn: 1000 to 270 degrees is a 350-degree arc.
    const double startDegrees = withinOneTurn(arc->getStartAngle());
    double endDegrees = withinOneTurn(arc->getEndAngle());
    if (!std::isfinite(startDegrees) || !std::isfinite(endDegrees))
        return;
    if (endDegrees < startDegrees)
        endDegrees += 360.0;
    float a0 = static_cast<float>(Math::radiansOf(startDegrees));
    float a1 = static_cast<float>(Math::radiansOf(endDegrees));
    const float radius = static_cast<float>(r);
    if (!isDefaultExtrusion(extrusion)) {
        refuseEdgeOn(extrusion, "an ARC", layerOf(entity));
        if (isTiltedExtrusion(extrusion)) {
            const int chords = std::max(arcChordCount(radius, a1 - a0), 1);
            budget.spendPoints(std::size_t(chords) + 1);
            std::vector<glm::vec2> points = tiltedArcPoints(extrusion, c, r, a0, a1, chords);
            if (!allFinite(points))
                return;
            addGeometry(std::make_unique<LineList>(std::move(points), layerOf(entity)), inBlock);
            return;
        }
    }
    glm::vec2 centre(float(c.x), float(c.y));
    glm::vec2 s = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
    glm::vec2 e = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
    if (!isDefaultExtrusion(extrusion)) {
        const OcsBasis basis = buildOcsBasis(extrusion);
        centre = ocsToWorld(basis, c.x, c.y, c.z);
        s = ocsToWorld(basis, s.x, s.y, c.z);
        e = ocsToWorld(basis, e.x, e.y, c.z);
    }
    if (extrusion.z < 0) {
        std::swap(s, e);
        const double oldA0 = a0;
        a0 = static_cast<float>(Math::kPi - a1);
        a1 = static_cast<float>(Math::kPi - oldA0);
    }
    if (a1 < a0)
        a1 += static_cast<float>(2.0 * Math::kPi);
    if (!finite(centre) || !finite(s) || !finite(e))
        return;
    Circle circle;
    circle.center = centre;
    circle.radius = radius;
    circle.counterClockwise = extrusion.z > 0 ? 1 : 0;
    budget.spendPoints(std::size_t(arcChordCount(radius, a1 - a0)) + 1);
    addGeometry(std::make_unique<Arc>(circle, s, e, layerOf(entity), a0, a1), inBlock);
}

void dimeDXFReader::processPolyline(dimeEntity* entity, bool inBlock)
{
    auto* polyline = static_cast<dimePolyline*>(entity);
    const int flags = polyline->getFlags();
    // A polygon mesh (16) or polyface mesh (64) is a surface, as a 3DFACE
    // is: its vertices in file order are no outline.
    if (flags & (16 | 64))
        return;
    // A 3D polyline holds world points; one lying flat is an outline like
    // any other and is read in X and Y. One that climbs cannot be drawn
    // in the plane, and leaving it out would lose a contour unseen.
    const bool threeD = (flags & 8) != 0;
    const dimeVec3f& extrusion = polyline->getExtrusionDir();
    const bool ocs = !threeD && !isDefaultExtrusion(extrusion);
    const OcsBasis basis = ocs ? buildOcsBasis(extrusion) : OcsBasis{};
    if (ocs)
        refuseEdgeOn(extrusion, "a POLYLINE", layerOf(entity));
    // Bulges are stated in the object system: its mirror turns them.
    const double sign = !threeD && extrusion.z < 0 ? -1.0 : 1.0;
    std::vector<glm::dvec3> vertices;
    bool bulged = false;
    for (int i = 0; i < polyline->getNumCoordVertices(); ++i) {
        const dimeVertex* vertex = polyline->getCoordVertex(i);
        if (!vertex)
            continue;
        const dimeVec3f v = vertex->getCoords() * unitScale;
        if (threeD && !vertices.empty() &&
            std::abs(v.z - polyline->getCoordVertex(0)->getCoords().z * unitScale) > 1e-6)
            throw std::runtime_error("DXF drawing holds a 3D polyline that does not lie flat "
                                     "(layer \"" +
                                     layerOf(entity) + "\"): it cannot be drawn in the plane");
        const glm::vec2 p =
            ocs ? ocsToWorld(basis, v.x, v.y, 0.0) : glm::vec2(float(v.x), float(v.y));
        dimeParam bulge;
        const double b = !threeD && vertex->getRecord(42, bulge) ? sign * bulge.double_data : 0.0;
        if (!finite(p) || !std::isfinite(b))
            return;
        if (b != 0.0 && ocs)
            refuseTilted(extrusion, "a POLYLINE with arcs", layerOf(entity));
        bulged = bulged || b != 0.0;
        vertices.emplace_back(p.x, p.y, b);
    }
    if (vertices.empty())
        return;
    if (bulged) {
        BlockCurve curve;
        curve.vertices = std::move(vertices);
        curve.closed = (flags & 1) != 0;
        curve.layerName = layerOf(entity);
        addCurve(std::move(curve), inBlock);
        return;
    }
    std::vector<glm::vec2> points;
    for (const glm::dvec3& v : vertices)
        points.emplace_back(float(v.x), float(v.y));
    if ((flags & 1) && (points.back().x != points.front().x || points.back().y != points.front().y))
        points.push_back(points.front());
    if (points.empty() || !allFinite(points))
        return;
    addGeometry(std::make_unique<LineList>(std::move(points), layerOf(entity)), inBlock);
}

void dimeDXFReader::processSolid(dimeEntity* entity, bool inBlock)
{
    auto* solid = static_cast<dimeSolid*>(entity);
    dimeVec3f c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = solid->getVertex(k) * unitScale;
    // A solid's corners are object coordinates: seen from below (-Z) its X
    // is mirrored, in a tilted plane it is foreshortened.
    dimeVec3f extrusion(0, 0, 1);
    solid->getExtrusionDir(extrusion);
    const bool ocs = !isDefaultExtrusion(extrusion);
    if (ocs)
        refuseEdgeOn(extrusion, "a SOLID", layerOf(entity));
    const OcsBasis basis = ocs ? buildOcsBasis(extrusion) : OcsBasis{};
    auto p = [&](int k) {
        return ocs ? ocsToWorld(basis, c[k].x, c[k].y, c[k].z)
                   : glm::vec2(float(c[k].x), float(c[k].y));
    };
    std::vector<glm::vec2> points;
    if (c[2].x == c[3].x && c[2].y == c[3].y && c[2].z == c[3].z)
        points = {p(0), p(1), p(2), p(0)};
    else
        points = {p(0), p(1), p(3), p(2), p(0)};
    if (!allFinite(points))
        return;
    addGeometry(std::make_unique<LineList>(std::move(points), layerOf(entity)), inBlock);
}

void dimeDXFReader::processEllipse(dimeEntity* entity, bool inBlock)
{
    auto* ellipse = static_cast<dimeEllipse*>(entity);
    const dimeVec3f c = ellipse->getCenter() * unitScale;
    const dimeVec3f major = ellipse->getMajorAxisEndpoint() * unitScale;
    BlockCurve curve;
    curve.kind = BlockCurve::Kind::Ellipse;
    curve.centre = {c.x, c.y};
    curve.major = {float(major.x), float(major.y)};
    curve.ratio = ellipse->getMinorMajorRatio();
    curve.start = ellipse->getStartParam();
    curve.end = ellipse->getEndParam();
    // The axes are world vectors; in a plane leaning against the top view
    // the minor axis climbs out of it.
    refuseEdgeOn(ellipse->getExtrusionDir(), "an ELLIPSE", layerOf(entity));
    refuseTilted(ellipse->getExtrusionDir(), "an ELLIPSE", layerOf(entity));
    curve.negativeZ = ellipse->getExtrusionDir().z < 0;
    curve.layerName = layerOf(entity);
    addCurve(std::move(curve), inBlock);
}

void dimeDXFReader::addCurve(BlockCurve curve, bool inBlock)
{
    if (inBlock) {
        addGeoToBlock(std::move(curve));
        return;
    }
    // Bulges are counted before they are drawn; a spline's or ellipse's
    // points are bounded by its own entity and counted once made.
    const std::size_t known = curve.knownPointCount(kArcChordError);
    budget.spendPoints(known);
    std::vector<glm::vec2> points = curve.sample(kArcChordError);
    if (known == 0)
        budget.spendPoints(points.size());
    if (points.empty() || !allFinite(points))
        return;
    appendRecord(std::make_unique<LineList>(std::move(points), curve.layerName));
}

void dimeDXFReader::processLWPolyline(dimeEntity* entity, bool inBlock)
{
    auto* polyline = static_cast<dimeLWPolyline*>(entity);
    const int n = polyline->getNumVertices();
    const int flags = polyline->getFlags();
    if (n <= 0 || (flags & 8))
        return;
    const dxfdouble* xs = polyline->getXCoords();
    const dxfdouble* ys = polyline->getYCoords();
    const dxfdouble* bulges = polyline->getBulges();
    if (!xs || !ys)
        return;
    const dimeVec3f& extrusion = polyline->getExtrusionDir();
    const double elevation = polyline->getElevation() * unitScale;
    const bool ocs = !isDefaultExtrusion(extrusion) || !(std::abs(elevation) < 1e-12);
    if (!isDefaultExtrusion(extrusion))
        refuseEdgeOn(extrusion, "an LWPOLYLINE", layerOf(entity));
    const OcsBasis basis = ocs ? buildOcsBasis(extrusion) : OcsBasis{};
    const double sign = extrusion.z < 0 ? -1.0 : 1.0;
    std::vector<glm::dvec3> vertices;
    // The pre-scan bounds the stated count by the file's size; the reserve
    // never trusts it further than that.
    vertices.reserve(std::min(static_cast<std::size_t>(n), maxHeldVertices));
    for (int i = 0; i < n; ++i) {
        const double x = xs[i] * unitScale, y = ys[i] * unitScale;
        const glm::vec2 p =
            ocs ? ocsToWorld(basis, x, y, elevation) : glm::vec2(float(x), float(y));
        const double bulge = bulges ? sign * bulges[i] : 0.0;
        if (!finite(p) || !std::isfinite(bulge))
            return;
        if (bulge != 0.0)
            refuseTilted(extrusion, "an LWPOLYLINE with arcs", layerOf(entity));
        vertices.emplace_back(p.x, p.y, bulge);
    }
    BlockCurve curve;
    curve.vertices = std::move(vertices);
    curve.closed = (flags & 1) != 0;
    curve.layerName = layerOf(entity);
    addCurve(std::move(curve), inBlock);
}

void dimeDXFReader::processSpline(dimeEntity* entity, bool inBlock)
{
    auto* spline = static_cast<dimeSpline*>(entity);
    std::vector<glm::dvec2> controls;
    for (int i = 0; i < spline->getNumControlPoints(); ++i) {
        const dimeVec3f& p = spline->getControlPoint(i);
        controls.emplace_back(p.x * unitScale, p.y * unitScale);
    }
    // Fit points alone describe a curve through them whose shape depends
    // on the program that fitted it: drawn as a polyline through them it
    // would cut a contour that is not the drawing's.
    if (controls.empty() && spline->getNumFitPoints() > 0)
        throw std::runtime_error("DXF drawing holds a SPLINE given by fit points alone (layer \"" +
                                 layerOf(entity) +
                                 "\"): only splines with control points can be drawn");
    std::vector<double> weights;
    if (spline->hasWeights())
        for (int i = 0; i < spline->getNumControlPoints(); ++i)
            weights.push_back(spline->getWeight(i));
    std::vector<double> knots;
    for (int i = 0; i < spline->getNumKnots(); ++i)
        knots.push_back(spline->getKnotValue(i));
    BlockCurve curve;
    curve.kind = BlockCurve::Kind::Spline;
    curve.controls = std::move(controls);
    curve.knots = std::move(knots);
    curve.degree = spline->getDegree();
    curve.weights = std::move(weights);
    curve.layerName = layerOf(entity);
    addCurve(std::move(curve), inBlock);
}

void dimeDXFReader::processInsert(dimeEntity* entity, bool inBlock)
{
    auto* insert = static_cast<dimeInsert*>(entity);
    dimeBlock* block = insert->getBlock();
    if (!block || !block->getName())
        return; // dime did not resolve the block
    dimeVec3f extrusion(0, 0, 1);
    dimeParam param;
    if (insert->getRecord(210, param))
        extrusion.x = param.double_data;
    if (insert->getRecord(220, param))
        extrusion.y = param.double_data;
    if (insert->getRecord(230, param))
        extrusion.z = param.double_data;
    // The block is placed flat, mirrored when seen from below; one in a
    // leaning plane would be drawn unforeshortened.
    refuseEdgeOn(extrusion, "an INSERT", layerOf(entity));
    refuseTilted(extrusion, "an INSERT", layerOf(entity));
    const dimeVec3f at = insert->getInsertionPoint() * unitScale;
    InsertRecord record;
    record.blockName = block->getName();
    record.basePoint = {float(block->getBasePoint().x * unitScale),
                        float(block->getBasePoint().y * unitScale)};
    record.insertionPoint = isDefaultExtrusion(extrusion)
                                ? glm::vec2(float(at.x), float(at.y))
                                : ocsToWorld(buildOcsBasis(extrusion), at.x, at.y, at.z);
    record.rotation = static_cast<float>(insert->getRotAngle());
    record.extrusionZ = static_cast<float>(extrusion.z);
    record.scale = {float(insert->getScale().x), float(insert->getScale().y)};
    record.layerName = layerOf(entity);
    if (insert->getRecord(70, param))
        record.columns = std::max<int>(1, param.int16_data);
    if (insert->getRecord(71, param))
        record.rows = std::max<int>(1, param.int16_data);
    if (insert->getRecord(44, param))
        record.spacing.x = static_cast<float>(param.double_data * unitScale);
    if (insert->getRecord(45, param))
        record.spacing.y = static_cast<float>(param.double_data * unitScale);
    // A zero scale collapses the block to nothing worth drawing.
    if (!finite(record.basePoint) || !finite(record.insertionPoint) ||
        !std::isfinite(record.rotation) || !std::isfinite(record.extrusionZ) ||
        !finite(record.scale) || record.scale.x == 0.0f || record.scale.y == 0.0f ||
        !finite(record.spacing))
        return;
    if (inBlock) {
        addGeoToBlock(std::move(record));
        return;
    }
    if (blocks.count(record.blockName))
        expandInsert(record, glm::mat2(1.0f), glm::vec2(0.0f), record.layerName, 0);
}

void dimeDXFReader::joinRecords()
{
    const float distance =
        dxfwrap::joinDistance(writtenPrecision, dxfwrap::drawingExtent(geometries));
    dxfwrap::dropRepeatedRecords(geometries, distance);
    dxfwrap::joinRecords(geometries, distance);
}
